// Windows: CreateProcessW with two pipes, the host's standard error handed down as it
// is and the default creation flags. Writing into a pipe whose reader went away
// fails with a code (there is no signal to ignore).
#include "host/plataforma/processo_com_tubos.hpp"

#include <cstring>
#include <cwctype>

#include "host/core/utf8.hpp"
#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

namespace {

using windows::Alca;

class ProcessoWindows final : public ProcessoComTubos {
public:
    ProcessoWindows(Alca processo, Alca entrada, Alca saida)
        : processo_(std::move(processo)), entrada_(std::move(entrada)), saida_(std::move(saida)) {}
    // Nothing to reap on Windows: closing the handles lets the system free the child.
    bool tem_entrada() const override { return bool(entrada_); }
    bool tem_saida() const override { return bool(saida_); }

    Status escrever(const std::string& dados) override {
        if (DWORD e = windows::escrever_tudo(entrada_.get(), dados.data(), dados.size()))
            return erro(windows::texto_erro_win(e));
        return sucesso();
    }

    void fechar_entrada() override { entrada_.fechar(); }

    Resultado<std::optional<std::string>> ler_linha() override {
        std::string linha;
        char buf[8192];
        bool fim_de_linha = false;
        while (!fim_de_linha) {
            DWORD n = 0;
            if (!::ReadFile(saida_.get(), buf, sizeof buf, &n, nullptr)) {
                DWORD e = ::GetLastError();
                if (e == ERROR_BROKEN_PIPE) break;  // every writer closed it: the end
                return erro(windows::texto_erro_win(e));
            }
            if (n == 0) break;
            const char* lf = static_cast<const char*>(std::memchr(buf, '\n', n));
            linha.append(buf, lf ? size_t(lf - buf) + 1 : size_t(n));
            fim_de_linha = lf != nullptr;
        }
        if (linha.empty()) return std::optional<std::string>{};
        if (!utf8_valido(linha)) return erro("stream did not contain valid UTF-8");
        if (linha.back() == '\n') linha.pop_back();
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        return std::optional<std::string>(std::move(linha));
    }

    void fechar_saida() override { saida_.fechar(); }

    void esperar() override { ::WaitForSingleObject(processo_.get(), INFINITE); }

private:
    Alca processo_;
    Alca entrada_;
    Alca saida_;
};

bool mesmo_nome(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && ::CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) ==
                                       CSTR_EQUAL;
}

// The host's environment with the given variables set over it; names are compared
// without case, as the system does.
std::wstring bloco_de_ambiente(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::pair<std::wstring, std::wstring>> novos;
    for (const auto& [k, v] : extra) novos.emplace_back(windows::largo(k), windows::largo(v));
    std::wstring bloco;
    if (wchar_t* atual = ::GetEnvironmentStringsW()) {
        for (const wchar_t* p = atual; *p; p += std::wcslen(p) + 1) {
            std::wstring_view entrada(p);
            // Entries such as "=C:=C:\\x" start with "=": their name is not empty.
            const size_t igual = entrada.find(L'=', 1);
            const std::wstring_view nome = entrada.substr(0, igual);
            bool substituido = false;
            for (const auto& [k, _] : novos) substituido = substituido || mesmo_nome(nome, k);
            if (substituido) continue;
            bloco.append(entrada);
            bloco += L'\0';
        }
        ::FreeEnvironmentStringsW(atual);
    }
    for (const auto& [k, v] : novos) {
        bloco += k + L"=" + v;
        bloco += L'\0';
    }
    bloco += L'\0';
    return bloco;
}

}  // namespace

Resultado<std::unique_ptr<ProcessoComTubos>> iniciar_com_tubos(
    const std::filesystem::path& programa, const std::vector<std::pair<std::string, std::string>>& ambiente_extra) {
    Alca entrada_pai, entrada_filho, saida_pai, saida_filho;
    if (!windows::criar_cano(entrada_pai, entrada_filho, true) || !windows::criar_cano(saida_pai, saida_filho, false))
        return erro(windows::texto_erro_win(::GetLastError()));
    // Standard error goes down as it is: an inheritable copy of the host's own (none
    // when the host has none, as a program without a console).
    Alca erros;
    HANDLE nosso = ::GetStdHandle(STD_ERROR_HANDLE);
    HANDLE copia = nullptr;
    if (nosso && nosso != INVALID_HANDLE_VALUE &&
        ::DuplicateHandle(::GetCurrentProcess(), nosso, ::GetCurrentProcess(), &copia, 0, TRUE, DUPLICATE_SAME_ACCESS))
        erros.assumir(copia);
    windows::Filho f = windows::iniciar_filho(programa.native(), windows::linha_de_comando({programa.native()}),
                                              entrada_filho.get(), saida_filho.get(), erros.get(), 0,
                                              bloco_de_ambiente(ambiente_extra));
    if (!f.processo) return erro(windows::texto_erro_win(f.erro));
    return std::unique_ptr<ProcessoComTubos>(
        std::make_unique<ProcessoWindows>(std::move(f.processo), std::move(entrada_pai), std::move(saida_pai)));
}

}  // namespace lumeno::plataforma
