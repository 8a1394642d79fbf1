// Windows single-instance guard: a named mutex says who holds the installation, a
// named pipe beside it takes the later starts' hand-over. Both names carry the user's
// security identifier and the installation identifier; the system frees them when the
// holder closes them or dies, so no stale lock survives a crash. Only the user may
// open them, and a later start hands over only to a pipe that user owns.
#include "host/plataforma/instancia_unica.hpp"

#include "host/plataforma/windows/sistema.hpp"
#include <aclapi.h>
#include <sddl.h>

#include <atomic>
#include <thread>

#include "host/plataforma/instancia_unica_comum.hpp"

namespace lumeno::plataforma {

namespace {

using instancia::Entrega;
using windows::Alca;

// "<user SID>-<identifier>": the part both names share. A kernel object name allows
// any character but the backslash.
std::wstring chave_da_instalacao(const windows::Usuario& u, const std::string& identificador) {
    std::wstring id = windows::largo(identificador);
    for (auto& c : id)
        if (c == L'\\') c = L'_';
    return u.texto + L"-" + id;
}

// The pipe was created by this user: its owner is the user, or the owner this user's
// objects get.
bool dono_e(HANDLE cano, const windows::Usuario& u) {
    PSID dono = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetSecurityInfo(cano, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &dono, nullptr, nullptr, nullptr,
                          &sd) != ERROR_SUCCESS)
        return false;
    bool igual = dono && (::EqualSid(dono, const_cast<std::uint8_t*>(u.sid.data())) ||
                          (!u.dono_padrao.empty() && ::EqualSid(dono, const_cast<std::uint8_t*>(u.dono_padrao.data()))));
    ::LocalFree(sd);
    return igual;
}

// One read or write on the server's overlapped handle, given up after `limite` ms
// (a start that connects and then sends nothing must not hold the guard).
bool operar(HANDLE h, bool ler, void* dados, DWORD n, DWORD* feito, DWORD limite) {
    OVERLAPPED ov{};
    Alca evento(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ov.hEvent = evento.get();
    BOOL ok = ler ? ::ReadFile(h, dados, n, nullptr, &ov) : ::WriteFile(h, dados, n, nullptr, &ov);
    if (!ok && ::GetLastError() != ERROR_IO_PENDING) return false;
    if (::WaitForSingleObject(ov.hEvent, limite) != WAIT_OBJECT_0) {
        ::CancelIoEx(h, &ov);
        ::GetOverlappedResult(h, &ov, feito, TRUE);
        return false;
    }
    return ::GetOverlappedResult(h, &ov, feito, FALSE) != FALSE;
}

bool ler_exato_servidor(HANDLE h, void* destino, DWORD n) {
    auto* p = static_cast<char*>(destino);
    while (n > 0) {
        DWORD lido = 0;
        if (!operar(h, true, p, n, &lido, 5000) || lido == 0) return false;
        p += lido;
        n -= lido;
    }
    return true;
}

class GuardaWindows final : public GuardaDeInstancia {
public:
    GuardaWindows(Alca dono, HANDLE primeiro, std::wstring nome, std::wstring sddl,
                  std::function<void(SegundaInstancia)> cb)
        : dono_(std::move(dono)), atual_(primeiro), nome_(std::move(nome)), sddl_(std::move(sddl)), cb_(std::move(cb)) {
        thread_ = std::thread([this] { servir(); });
    }
    ~GuardaWindows() override { liberar(); }

    void liberar() override {
        if (liberada_.exchange(true)) return;
        // Wakes the server's ConnectNamedPipe; the pipe instance closes with it.
        HANDLE h = atual_.load();
        if (h) ::CancelIoEx(h, nullptr);
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
            else thread_.join();
        }
        dono_.fechar();
    }

private:
    void servir() {
        HANDLE h = atual_.load();
        while (!liberada_.load()) {
            OVERLAPPED ov{};
            Alca evento(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
            ov.hEvent = evento.get();
            bool ligado = ::ConnectNamedPipe(h, &ov) != FALSE;
            DWORD e = ligado ? 0 : ::GetLastError();
            if (e == ERROR_IO_PENDING) {
                DWORD n = 0;
                ligado = ::GetOverlappedResult(h, &ov, &n, TRUE) != FALSE;
            } else if (e == ERROR_PIPE_CONNECTED) {
                ligado = true;
            }
            if (liberada_.load()) break;
            if (ligado) atender(h);
            // Each start gets a fresh instance; the name stays ours while the next one
            // exists before this one is closed.
            HANDLE proximo = criar_instancia(nome_, sddl_, false);
            ::DisconnectNamedPipe(h);
            ::CloseHandle(h);
            atual_.store(proximo);
            h = proximo;
            if (!h) return;
        }
        ::CloseHandle(h);
        atual_.store(nullptr);
    }

    void atender(HANDLE c) {
        std::string dados;
        if (!ler_mensagem(c, dados)) return;
        SegundaInstancia s = instancia::ler_entrega(dados);
        DWORD n = 0;
        char um = '1';
        const bool respondida = operar(c, false, &um, 1, &n, 5000);
        if (cb_) cb_(std::move(s));
        // Disconnecting drops what the sender has not read yet: wait (a moment at most)
        // until it has read the answer and closed its end.
        char fim = 0;
        if (respondida) operar(c, true, &fim, 1, &n, 5000);
    }

    // The message ends where the sender's length prefix says.
    static bool ler_mensagem(HANDLE c, std::string& dados) {
        std::uint32_t tamanho = 0;
        if (!ler_exato_servidor(c, &tamanho, sizeof tamanho) || tamanho > instancia::limite_da_entrega) return false;
        dados.resize(tamanho);
        return ler_exato_servidor(c, dados.data(), tamanho);
    }

public:
    static bool ler_exato(HANDLE h, void* destino, DWORD n) {
        auto* p = static_cast<char*>(destino);
        while (n > 0) {
            DWORD lido = 0;
            if (!::ReadFile(h, p, n, &lido, nullptr) || lido == 0) return false;
            p += lido;
            n -= lido;
        }
        return true;
    }

    static HANDLE criar_instancia(const std::wstring& nome, const std::wstring& sddl, bool primeira) {
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
            return nullptr;
        SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
        HANDLE h = ::CreateNamedPipeW(
            nome.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (primeira ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, PIPE_UNLIMITED_INSTANCES,
            4096, 4096, 0, &sa);
        DWORD e = ::GetLastError();
        ::LocalFree(sd);
        ::SetLastError(e);
        return h == INVALID_HANDLE_VALUE ? nullptr : h;
    }

private:
    Alca dono_;
    std::atomic<HANDLE> atual_;
    std::wstring nome_, sddl_;
    std::function<void(SegundaInstancia)> cb_;
    std::atomic<bool> liberada_{false};
    std::thread thread_;
};

Resultado<Entrega> entregar(const std::wstring& nome, const windows::Usuario& u, const std::string& mensagem) {
    // The holder may be between two instances: wait a moment for the next one.
    if (!::WaitNamedPipeW(nome.c_str(), 2000)) {
        DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND) return Entrega::ninguem_ouve;
        if (e == ERROR_SEM_TIMEOUT) return erro(windows::texto_erro_win(e));
    }
    Alca h(::CreateFileW(nome.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!h) {
        DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PIPE_BUSY) return Entrega::ninguem_ouve;
        return erro(windows::texto_erro_win(e));
    }
    if (!dono_e(h.get(), u)) return erro(windows::texto_erro_win(ERROR_ACCESS_DENIED));
    const std::uint32_t tamanho = std::uint32_t(mensagem.size());
    bool ok = windows::escrever_tudo(h.get(), &tamanho, sizeof tamanho) == 0 &&
              windows::escrever_tudo(h.get(), mensagem.data(), mensagem.size()) == 0;
    char resposta = 0;
    ok = ok && GuardaWindows::ler_exato(h.get(), &resposta, 1) && resposta == '1';
    if (!ok) return erro(windows::texto_erro_win(ERROR_BROKEN_PIPE));
    return Entrega::entregue;
}

}  // namespace

Resultado<Tomada> tomar_instancia(const std::string& identificador, const std::vector<std::string>& argumentos,
                                  const std::string& pasta_de_trabalho,
                                  std::function<void(SegundaInstancia)> ao_segunda_instancia) {
    auto u = windows::usuario_atual();
    if (!u) return erro(windows::texto_erro_win(::GetLastError()));
    const std::wstring chave = chave_da_instalacao(*u, identificador);
    const std::wstring nome = L"\\\\.\\pipe\\lumeno-" + chave;
    const std::wstring nome_do_dono = L"Local\\lumeno-" + chave;
    // Protected access list: the user alone, full access.
    const std::wstring sddl = L"D:P(A;;GA;;;" + u->texto + L")";
    const std::string mensagem = instancia::mensagem_da_entrega(argumentos, pasta_de_trabalho);
    auto tomar = [&]() -> Resultado<std::unique_ptr<GuardaDeInstancia>> {
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
            return erro(windows::texto_erro_win(::GetLastError()));
        SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
        Alca dono(::CreateMutexW(&sa, FALSE, nome_do_dono.c_str()));
        const DWORD ao_criar = ::GetLastError();
        ::LocalFree(sd);
        if (!dono) return erro(windows::texto_erro_win(ao_criar));
        if (ao_criar == ERROR_ALREADY_EXISTS) return std::unique_ptr<GuardaDeInstancia>();
        HANDLE h = GuardaWindows::criar_instancia(nome, sddl, true);
        if (!h) return erro(windows::texto_erro_win(::GetLastError()));
        return std::unique_ptr<GuardaDeInstancia>(
            std::make_unique<GuardaWindows>(std::move(dono), h, nome, sddl, std::move(ao_segunda_instancia)));
    };
    return instancia::tomar_ou_entregar(tomar, [&] { return entregar(nome, *u, mensagem); },
                                        windows::texto_erro_win(ERROR_PIPE_BUSY));
}

}  // namespace lumeno::plataforma
