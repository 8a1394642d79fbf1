// Windows child processes without a window (CREATE_NO_WINDOW), standard input from
// the null device, outputs into pipes that the parent drains while it waits, so a
// child that prints a lot never stalls on a full pipe. The limited run puts the
// child in a job of its own before it runs a single instruction: whatever it starts
// lands in the same job, and the job is what gets killed when the time is up.
#include "host/plataforma/processos.hpp"

#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

namespace {

using Relogio = std::chrono::steady_clock;
using windows::Alca;

// Reads what is there without waiting; false once every writer closed the pipe.
bool drenar(HANDLE h, std::string& destino) {
    for (;;) {
        DWORD disponivel = 0;
        if (!::PeekNamedPipe(h, nullptr, 0, nullptr, &disponivel, nullptr)) return false;
        if (disponivel == 0) return true;
        char buf[16384];
        DWORD n = 0;
        if (!::ReadFile(h, buf, std::min<DWORD>(disponivel, sizeof buf), &n, nullptr)) return false;
        destino.append(buf, n);
    }
}

std::vector<std::wstring> largos(const std::string& primeiro, const std::vector<std::string>& resto) {
    std::vector<std::wstring> v{windows::largo(primeiro)};
    for (const auto& a : resto) v.push_back(windows::largo(a));
    return v;
}

class ProcessosWindows final : public Processos {
public:
    std::optional<std::string> saida_com_limite(const std::vector<std::string>& comando,
                                                std::chrono::milliseconds limite) override {
        if (comando.empty()) return std::nullopt;
        Alca leitura, escrita;
        if (!windows::criar_cano(leitura, escrita, false)) return std::nullopt;
        Alca entrada(windows::abrir_nulo_herdavel(false)), erros(windows::abrir_nulo_herdavel(true));
        Alca trabalho(::CreateJobObjectW(nullptr, nullptr));
        const auto inicio = Relogio::now();
        windows::Filho f = windows::iniciar_filho(
            {}, windows::linha_de_comando(largos(comando[0], {comando.begin() + 1, comando.end()})), entrada.get(),
            escrita.get(), erros.get(), CREATE_NO_WINDOW | CREATE_SUSPENDED);
        escrita.fechar();
        if (!f.processo) return std::nullopt;
        const bool no_trabalho = trabalho && ::AssignProcessToJobObject(trabalho.get(), f.processo.get());
        ::ResumeThread(f.linha.get());
        f.linha.fechar();

        std::string saida;
        bool aberto = true;  // someone still holds the write end
        bool terminou = false;
        for (;;) {
            if (!terminou) {
                DWORD r = ::WaitForSingleObject(f.processo.get(), 0);
                if (r == WAIT_OBJECT_0) terminou = true;
                // The child's state cannot be read: it is left to itself.
                else if (r == WAIT_FAILED) return std::nullopt;
            }
            if (aberto) aberto = drenar(leitura.get(), saida);
            if (terminou && !aberto) return saida;
            const auto passado = Relogio::now() - inicio;
            if (passado >= limite) {
                // The whole job, so that a grandchild holding the pipe goes too.
                if (no_trabalho) ::TerminateJobObject(trabalho.get(), 1);
                if (!terminou) {
                    ::TerminateProcess(f.processo.get(), 1);
                    ::WaitForSingleObject(f.processo.get(), INFINITE);
                }
                return std::nullopt;
            }
            auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - passado);
            DWORD espera = DWORD(std::min<std::chrono::milliseconds::rep>(50, resta.count() + 1));
            if (!terminou) ::WaitForSingleObject(f.processo.get(), espera);
            else ::Sleep(espera);
        }
    }

    Resultado<ProcessoTerminado> executar(const std::filesystem::path& programa,
                                          const std::vector<std::string>& argumentos) override {
        Alca saida_pai, saida_filho, erros_pai, erros_filho;
        if (!windows::criar_cano(saida_pai, saida_filho, false) || !windows::criar_cano(erros_pai, erros_filho, false))
            return erro(windows::texto_erro_win(::GetLastError()));
        Alca entrada(windows::abrir_nulo_herdavel(false));
        std::vector<std::wstring> linha{programa.native()};
        for (const auto& a : argumentos) linha.push_back(windows::largo(a));
        windows::Filho f = windows::iniciar_filho(programa.native(), windows::linha_de_comando(linha), entrada.get(),
                                                  saida_filho.get(), erros_filho.get(), CREATE_NO_WINDOW);
        saida_filho.fechar();
        erros_filho.fechar();
        if (!f.processo) return erro(windows::texto_erro_win(f.erro));
        f.linha.fechar();

        ProcessoTerminado t;
        bool saida_aberta = true, erros_aberto = true;
        for (;;) {
            if (saida_aberta) saida_aberta = drenar(saida_pai.get(), t.saida);
            if (erros_aberto) erros_aberto = drenar(erros_pai.get(), t.erros);
            DWORD r = ::WaitForSingleObject(f.processo.get(), 50);
            if (r == WAIT_OBJECT_0) break;
            if (r == WAIT_FAILED) return erro(windows::texto_erro_win(::GetLastError()));
        }
        // What the program wrote before it ended is in the pipes; a helper it left
        // running does not hold the answer back.
        if (saida_aberta) drenar(saida_pai.get(), t.saida);
        if (erros_aberto) drenar(erros_pai.get(), t.erros);
        DWORD codigo = 0;
        if (!::GetExitCodeProcess(f.processo.get(), &codigo)) return erro(windows::texto_erro_win(::GetLastError()));
        t.codigo = int(codigo);
        return t;
    }
};

}  // namespace

std::shared_ptr<Processos> processos_do_sistema() { return std::make_shared<ProcessosWindows>(); }

}  // namespace lumeno::plataforma
