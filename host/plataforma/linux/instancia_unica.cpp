// Linux single-instance guard: a listening Unix socket in the abstract namespace,
// named from the user id and the installation identifier. The kernel frees the name
// when the holder closes it or dies, so no stale lock file can survive a crash. Both
// sides check the peer's user id, since abstract names carry no permissions.
#include "host/plataforma/instancia_unica.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

namespace {

constexpr std::size_t limite_da_entrega = 1 << 20;

sockaddr_un endereco(const std::string& identificador, socklen_t* tamanho) {
    sockaddr_un e{};
    e.sun_family = AF_UNIX;
    const std::string nome = "lumeno/" + std::to_string(::getuid()) + "/" + identificador;
    const std::size_t n = std::min(nome.size(), sizeof(e.sun_path) - 1);
    std::memcpy(e.sun_path + 1, nome.data(), n);  // sun_path[0] == 0: abstract namespace
    *tamanho = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return e;
}

bool mesmo_usuario(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

bool enviar_tudo(int fd, const std::string& dados) {
    std::size_t enviado = 0;
    while (enviado < dados.size()) {
        ssize_t n = ::send(fd, dados.data() + enviado, dados.size() - enviado, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        enviado += std::size_t(n);
    }
    return true;
}

class GuardaLinux final : public GuardaDeInstancia {
public:
    GuardaLinux(int fd, std::function<void(SegundaInstancia)> cb) : fd_(fd), cb_(std::move(cb)) {
        thread_ = std::thread([this] { servir(); });
    }
    ~GuardaLinux() override { liberar(); }

    void liberar() override {
        if (liberada_.exchange(true)) return;
        ::shutdown(fd_, SHUT_RDWR);  // wakes accept()
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
            else thread_.join();
        }
        ::close(fd_);
    }

private:
    void servir() {
        for (;;) {
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // released
            }
            atender(c);
            ::close(c);
        }
    }

    void atender(int c) {
        if (!mesmo_usuario(c)) return;
        timeval limite{5, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
        std::string dados;
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return;
            if (n == 0) break;
            dados.append(buf, std::size_t(n));
            if (dados.size() > limite_da_entrega) return;
        }
        auto msg = nlohmann::json::parse(dados, nullptr, false);
        SegundaInstancia s;
        if (msg.is_object()) {
            if (msg.contains("argumentos") && msg["argumentos"].is_array())
                for (const auto& a : msg["argumentos"])
                    if (a.is_string()) s.argumentos.push_back(a.get<std::string>());
            if (msg.contains("pasta") && msg["pasta"].is_string()) s.pasta_de_trabalho = msg["pasta"].get<std::string>();
        }
        enviar_tudo(c, "1");
        if (cb_) cb_(std::move(s));
    }

    int fd_;
    std::function<void(SegundaInstancia)> cb_;
    std::atomic<bool> liberada_{false};
    std::thread thread_;
};

// 1: handed over; 0: nobody listens; -1 with errno-like code in *codigo: failure.
int entregar(const sockaddr_un& e, socklen_t tamanho, const std::string& mensagem, int* codigo) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *codigo = errno;
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&e), tamanho) != 0) {
        int c = errno;
        ::close(fd);
        if (c == ECONNREFUSED || c == ENOENT) return 0;
        *codigo = c;
        return -1;
    }
    if (!mesmo_usuario(fd)) {
        ::close(fd);
        *codigo = EACCES;
        return -1;
    }
    bool ok = enviar_tudo(fd, mensagem);
    ::shutdown(fd, SHUT_WR);
    char resposta = 0;
    timeval limite{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    ok = ok && ::recv(fd, &resposta, 1, 0) == 1 && resposta == '1';
    ::close(fd);
    if (!ok) {
        *codigo = EPIPE;
        return -1;
    }
    return 1;
}

}  // namespace

Resultado<Tomada> tomar_instancia(const std::string& identificador, const std::vector<std::string>& argumentos,
                                  const std::string& pasta_de_trabalho,
                                  std::function<void(SegundaInstancia)> ao_segunda_instancia) {
    socklen_t tamanho;
    const sockaddr_un e = endereco(identificador, &tamanho);
    const std::string mensagem = nlohmann::json({{"argumentos", argumentos}, {"pasta", pasta_de_trabalho}})
                                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The holder may be closing while we start: try again a few times.
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return erro(texto_erro_so(errno));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&e), tamanho) == 0) {
            if (::listen(fd, 16) != 0) {
                int c = errno;
                ::close(fd);
                return erro(texto_erro_so(c));
            }
            Tomada t;
            t.guarda = std::make_unique<GuardaLinux>(fd, std::move(ao_segunda_instancia));
            return t;
        }
        int c = errno;
        ::close(fd);
        if (c != EADDRINUSE) return erro(texto_erro_so(c));
        int codigo = 0;
        int r = entregar(e, tamanho, mensagem, &codigo);
        if (r == 1) {
            Tomada t;
            t.entregue = true;
            return t;
        }
        if (r < 0) return erro(texto_erro_so(codigo));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return erro(texto_erro_so(EADDRINUSE));
}

}  // namespace lumeno::plataforma
