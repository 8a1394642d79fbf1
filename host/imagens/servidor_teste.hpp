// Test-only: a loopback HTTP or HTTPS server whose answers are scripted per path as
// raw bytes with pauses between pieces, so a test can send a slow body, a head without
// a body, or a connection cut short. Also mints a throw-away certificate authority and
// server certificates at test time. Never linked into the program.
#pragma once

#ifndef _WIN32
#include <openssl/ssl.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumeno::imagens::teste {

struct Pedaco {
    std::string bytes;
    std::chrono::milliseconds pausa_depois{0};
    bool fechar = false;  // the connection closes after this piece, whatever the head said
};

// A whole answer with Content-Length and Connection: close.
std::vector<Pedaco> resposta(int status, const std::string& corpo, const std::string& cabecalhos_extra = "");
// The same with Connection: keep-alive: the server then reads the next request on the
// same connection.
std::vector<Pedaco> resposta_viva(int status, const std::string& corpo, const std::string& cabecalhos_extra = "");

// A certificate and its key, as PEM text.
struct Identidade {
    std::string certificado;
    std::string chave;
};

#ifndef _WIN32
// A self-signed root that can sign server certificates (OpenSSL: the Linux build only).
class Autoridade {
public:
    explicit Autoridade(const std::string& nome);
    ~Autoridade();
    const std::string& certificado() const { return pem_; }
    // A server certificate for 127.0.0.1 and localhost, signed by this root.
    Identidade emitir_servidor() const;

private:
    EVP_PKEY* chave_ = nullptr;
    X509* cert_ = nullptr;
    std::string pem_;
};
#endif

class ServidorTeste {
public:
    // Plain HTTP without an identity, HTTPS with one (the Windows build serves plain HTTP only).
    explicit ServidorTeste(const Identidade* tls = nullptr);
    ~ServidorTeste();

    void rota(const std::string& caminho, std::vector<Pedaco> pedacos);
    std::string url(const std::string& caminho) const;
    int porta() const { return porta_; }
    int pedidos(const std::string& caminho);
    // Connections accepted so far.
    int conexoes();
    // After n answered requests on one connection, the next request read on it is dropped
    // unanswered and the connection closed: a server ending a kept-alive connection just
    // as the client sends on it.
    void atender_por_conexao(int n);

private:
    void aceitar();
#ifdef _WIN32
    using Soquete = std::uintptr_t;
#else
    using Soquete = int;
#endif
    void atender(Soquete fd);
    // Reads one request through the platform's connection, counts it and sends its route's
    // pieces; `atendidos` requests were answered on this connection before. Answers whether
    // the connection stays open for another request.
    bool responder(const std::function<int(char*, int)>& ler, const std::function<bool(const std::string&)>& escrever,
                   int atendidos);
    // Sleeps unless the server is stopping; answers false when it is.
    bool esperar(std::chrono::milliseconds ms);

    Soquete ouvinte_ = Soquete(-1);
    int porta_ = 0;
#ifndef _WIN32
    SSL_CTX* ctx_ = nullptr;
#endif
    std::atomic<bool> parar_{false};
    std::mutex m_;
    std::condition_variable cv_;
    std::map<std::string, std::vector<Pedaco>> rotas_;
    std::map<std::string, int> contagem_;
    int conexoes_aceitas_ = 0;
    int por_conexao_ = -1;  // no limit
    std::thread aceitador_;
    std::vector<std::thread> conexoes_;
};

// A fresh folder under the system's temporary folder, removed with the object.
class PastaTemporaria {
public:
    PastaTemporaria();
    ~PastaTemporaria();
    const std::filesystem::path& caminho() const { return caminho_; }

private:
    std::filesystem::path caminho_;
};

}  // namespace lumeno::imagens::teste
