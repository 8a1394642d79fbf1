// The loopback test server of servidor_teste.hpp over Winsock, plain HTTP only.
#include "host/imagens/servidor_teste.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <random>
#include <stdexcept>

namespace lumeno::imagens::teste {

namespace {

// The static local runs WSAStartup once per process even when several threads arrive together, and
// keeps the outcome: after a failure, later calls throw too without trying again.
void iniciar_winsock() {
    static const bool pronto = [] {
        WSADATA d;
        return WSAStartup(MAKEWORD(2, 2), &d) == 0;
    }();
    if (!pronto) throw std::runtime_error("servidor de teste: WSAStartup");
}

}  // namespace

ServidorTeste::ServidorTeste(const Identidade* tls) {
    // Refused up front, so a test asking for HTTPS fails clearly instead of being served plain
    // HTTP.
    if (tls) throw std::runtime_error("servidor de teste: sem TLS no Windows");
    iniciar_winsock();
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) throw std::runtime_error("servidor de teste: socket");
    // Stored as the integer type Soquete, which spares the shared header the Winsock includes;
    // later uses cast it back to SOCKET.
    ouvinte_ = s;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The system picks a free port, and getsockname below reads it into the same structure for
    // porta_.
    a.sin_port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 64) != 0)
        throw std::runtime_error("servidor de teste: bind/listen");
    int n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    // Last step, since the new thread reads ouvinte_ without taking the lock.
    aceitador_ = std::thread([this] { aceitar(); });
}

ServidorTeste::~ServidorTeste() {
    {
        // Taken so that a thread in esperar can't miss the notification between checking parar_
        // and going to sleep.
        std::lock_guard<std::mutex> l(m_);
        parar_ = true;
    }
    cv_.notify_all();
    if (aceitador_.joinable()) aceitador_.join();
    // Runs after the accept thread is joined, so the list can't grow, and without m_, which the
    // connection threads may still need to finish.
    for (auto& t : conexoes_) t.join();
    ::closesocket(static_cast<SOCKET>(ouvinte_));
}

std::string ServidorTeste::url(const std::string& caminho) const {
    return "http://127.0.0.1:" + std::to_string(porta_) + caminho;
}

void ServidorTeste::aceitar() {
    const SOCKET ouvinte = static_cast<SOCKET>(ouvinte_);
    while (!parar_) {
        WSAPOLLFD p{ouvinte, POLLRDNORM, 0};
        // Wakes at least every 50 ms to look at parar_; timeouts and poll errors both just go
        // round again.
        if (WSAPoll(&p, 1, 50) <= 0) continue;
        SOCKET fd = ::accept(ouvinte, nullptr, nullptr);
        if (fd == INVALID_SOCKET) continue;
        // Guards the counter and the thread list. The new thread may start at once and waits in
        // responder if it needs the mutex before this scope ends.
        std::lock_guard<std::mutex> l(m_);
        ++conexoes_aceitas_;
        conexoes_.emplace_back([this, fd] { atender(fd); });
    }
}

void ServidorTeste::atender(Soquete soquete) {
    const SOCKET fd = static_cast<SOCKET>(soquete);
    // Winsock takes these timeouts as a DWORD in milliseconds, not as a timeval, so this is 30
    // seconds.
    DWORD limite = 30000;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limite), sizeof limite);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&limite), sizeof limite);
    auto escrever = [&](const std::string& s) {
        std::size_t feito = 0;
        while (feito < s.size()) {
            int n = ::send(fd, s.data() + feito, static_cast<int>(s.size() - feito), 0);
            if (n <= 0) return false;
            // Moves past what send accepted: if 4 of 10 bytes went out, the next call offers the
            // remaining 6.
            feito += static_cast<std::size_t>(n);
        }
        return true;
    };
    auto ler = [&](char* b, int n) { return ::recv(fd, b, n, 0); };
    // A kept connection waits for its next request only while the server runs: the client
    // may hold it open, idle, for as long as it lives.
    auto proximo_pedido = [&] {
        while (!parar_) {
            WSAPOLLFD p{fd, POLLRDNORM, 0};
            // Data, a closed peer and a poll error all lead back to responder, whose read tells
            // them apart.
            if (WSAPoll(&p, 1, 50) != 0) return true;
        }
        return false;
    };
    // The count goes up after a reply that keeps the connection open, so responder sees 0 for the
    // first request and can apply the limit of atender_por_conexao.
    for (int atendidos = 0; responder(ler, escrever, atendidos); ++atendidos)
        if (!proximo_pedido()) break;
    ::shutdown(fd, SD_SEND);
    ::closesocket(fd);
}

PastaTemporaria::PastaTemporaria() {
    // No mkdtemp: a random name, taken only if create_directory made it now.
    std::random_device r;
    for (int i = 0; i < 100; ++i) {
        auto p = std::filesystem::temp_directory_path() / ("lumeno-imagens-" + std::to_string(r()));
        // Answers false when the folder already exists, so a name in use leads to another draw
        // instead of sharing someone's folder, up to 100 tries.
        if (std::filesystem::create_directory(p)) {
            caminho_ = p;
            return;
        }
    }
    throw std::runtime_error("pasta temporária");
}

PastaTemporaria::~PastaTemporaria() {
    std::error_code ec;
    // Errors land in ec and are dropped, because a destructor must not throw.
    std::filesystem::remove_all(caminho_, ec);
}

}  // namespace lumeno::imagens::teste
