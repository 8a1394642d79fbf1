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
#include <cstring>
#include <thread>

#include "host/core/erro_so.hpp"
#include "host/plataforma/instancia_unica_comum.hpp"

namespace lumeno::plataforma {

namespace {

using instancia::Entrega;

// Both the listener and the connecting side use this address, so they must pass the same
// identifier. The length is part of an abstract name: for user 1000 and identifier "abc" the name
// "lumeno/1000/abc" has 15 bytes, giving 2 for the family, 1 for the zero byte and 15, or 18 in
// total.
sockaddr_un endereco(const std::string& identificador, socklen_t* tamanho) {
    sockaddr_un e{};
    e.sun_family = AF_UNIX;
    const std::string nome = "lumeno/" + std::to_string(::getuid()) + "/" + identificador;
    // Names longer than the space after the leading zero byte are cut.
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
        // MSG_NOSIGNAL turns a peer that has gone away into an error return instead of a SIGPIPE.
        ssize_t n = ::send(fd, dados.data() + enviado, dados.size() - enviado, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        enviado += std::size_t(n);
    }
    return true;
}

// Owns the listening socket and the thread that serves it. Deliveries are handled one after
// another, and the callback runs on that thread, so a slow callback delays the next delivery.
class GuardaLinux final : public GuardaDeInstancia {
public:
    GuardaLinux(int fd, std::function<void(SegundaInstancia)> cb) : fd_(fd), cb_(std::move(cb)) {
        thread_ = std::thread([this] { servir(); });
    }
    ~GuardaLinux() override { liberar(); }

    void liberar() override {
        // The first call does the work; later ones, such as the destructor after an explicit
        // release, return at once.
        if (liberada_.exchange(true)) return;
        ::shutdown(fd_, SHUT_RDWR);  // wakes accept()
        if (thread_.joinable()) {
            // A callback may call liberar on the serving thread itself, and a thread cannot join
            // itself. In the other case the join comes before the close, so accept never runs on a
            // descriptor number that has been reused.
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
                // A client that gave up before being accepted must not end the service.
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // released
            }
            atender(c);
            ::close(c);
        }
    }

    void atender(int c) {
        if (!mesmo_usuario(c)) return;
        // The limit holds for each recv, so a silent client cannot block the thread for ever.
        timeval limite{5, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
        std::string dados;
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return;
            // The sender shuts down its writing side after the message, which is how the end is
            // recognised.
            if (n == 0) break;
            dados.append(buf, std::size_t(n));
            // Returning without the reply byte makes the sender report a failed delivery.
            if (dados.size() > instancia::limite_da_entrega) return;
        }
        SegundaInstancia s = instancia::ler_entrega(dados);
        // The reply goes out before the callback runs, so the second process does not wait for the
        // callback's work.
        enviar_tudo(c, "1");
        if (cb_) cb_(std::move(s));
    }

    int fd_;
    std::function<void(SegundaInstancia)> cb_;
    std::atomic<bool> liberada_{false};
    std::thread thread_;
};

// Connects to the holder, sends the message, half-closes the socket and waits for the single byte
// '1' that atender sends back.
Resultado<Entrega> entregar(const sockaddr_un& e, socklen_t tamanho, const std::string& mensagem) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return erro(texto_erro_so(errno));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&e), tamanho) != 0) {
        int c = errno;
        ::close(fd);
        // The holder may have released the name since bind failed, or may not be listening yet.
        // This is told apart from a real error so that the caller can act on it.
        if (c == ECONNREFUSED || c == ENOENT) return Entrega::ninguem_ouve;
        return erro(texto_erro_so(c));
    }
    if (!mesmo_usuario(fd)) {
        ::close(fd);
        return erro(texto_erro_so(EACCES));
    }
    bool ok = enviar_tudo(fd, mensagem);
    ::shutdown(fd, SHUT_WR);
    char resposta = 0;
    // Longer than the 5 seconds atender allows for each read.
    timeval limite{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    ok = ok && ::recv(fd, &resposta, 1, 0) == 1 && resposta == '1';
    ::close(fd);
    if (!ok) return erro(texto_erro_so(EPIPE));
    return Entrega::entregue;
}

}  // namespace

Resultado<Tomada> tomar_instancia(const std::string& identificador, const std::vector<std::string>& argumentos,
                                  const std::string& pasta_de_trabalho,
                                  std::function<void(SegundaInstancia)> ao_segunda_instancia) {
    socklen_t tamanho;
    const sockaddr_un e = endereco(identificador, &tamanho);
    const std::string mensagem = instancia::mensagem_da_entrega(argumentos, pasta_de_trabalho);
    // Has three outcomes: a guard when the name was free, a null pointer when someone else holds
    // it, and an error for everything else.
    auto tomar = [&]() -> Resultado<std::unique_ptr<GuardaDeInstancia>> {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return erro(texto_erro_so(errno));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&e), tamanho) == 0) {
            if (::listen(fd, 16) != 0) {
                int c = errno;
                ::close(fd);
                return erro(texto_erro_so(c));
            }
            // The callback is moved only once bind and listen have succeeded, so an attempt that
            // finds the name taken leaves it intact for another one.
            return std::unique_ptr<GuardaDeInstancia>(std::make_unique<GuardaLinux>(fd, std::move(ao_segunda_instancia)));
        }
        int c = errno;
        ::close(fd);
        if (c != EADDRINUSE) return erro(texto_erro_so(c));
        return std::unique_ptr<GuardaDeInstancia>();
    };
    return instancia::tomar_ou_entregar(tomar, [&] { return entregar(e, tamanho, mensagem); },
                                        texto_erro_so(EADDRINUSE));
}

}  // namespace lumeno::plataforma
