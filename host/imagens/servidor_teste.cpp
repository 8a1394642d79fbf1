/*
 * Runs the POSIX side of the loopback test server, with OpenSSL where HTTPS is asked for. One
 * thread accepts connections and starts a thread for each, which wraps its socket in a read and a
 * write callback and lets responder do the HTTP part, so plain and TLS connections share that
 * path. Stopping goes through parar_, which the loops look at between polls of 50 ms. Autoridade
 * makes the root and signs the identity that the server constructor loads from PEM text;
 * PastaTemporaria stands apart from both.
 */
#include "host/imagens/servidor_teste.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <stdexcept>

namespace lumeno::imagens::teste {

namespace {

std::string pem_de(X509* x) {
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, x);
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    // The pointer leads into the BIO's own buffer, so the text is copied out before the BIO is
    // freed.
    std::string r(p, static_cast<std::size_t>(n));
    BIO_free(b);
    return r;
}

std::string pem_de(EVP_PKEY* k) {
    BIO* b = BIO_new(BIO_s_mem());
    // No cipher and no passphrase: the key is written unencrypted, which lets the server
    // constructor read it back without a password callback.
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    std::string r(p, static_cast<std::size_t>(n));
    BIO_free(b);
    return r;
}

// Adds one extension from OpenSSL's textual form. The context names issuer and subject because
// values such as "hash" and "keyid:always" are computed from those certificates; for the root both
// are the same one.
void extensao(X509* cert, X509* emissor, int nid, const char* valor) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emissor, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    if (!ext) throw std::runtime_error("extensão X509");
    // Position -1 appends. The certificate takes a copy, so the extension made here is still
    // freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Gives back an unsigned certificate owned by the caller, who must still set the issuer, add the
// extensions and sign.
X509* novo_certificado(EVP_PKEY* chave, const std::string& cn, long serie) {
    X509* x = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serie);
    // Validity starts an hour in the past, so a slightly late clock doesn't reject it, and ends 24
    // hours from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24);
    X509_set_pubkey(x, chave);
    X509_NAME* nome = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    return x;
}

}  // namespace

Autoridade::Autoridade(const std::string& nome) {
    chave_ = EVP_EC_gen("P-256");
    cert_ = novo_certificado(chave_, nome, 1);
    // Issuer equals subject, which makes this a self-signed root.
    X509_set_issuer_name(cert_, X509_get_subject_name(cert_));
    extensao(cert_, cert_, NID_basic_constraints, "critical,CA:TRUE");
    extensao(cert_, cert_, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Hashes the public key already set in novo_certificado; emitir_servidor needs this identifier
    // on the root to fill in its authority key identifier.
    extensao(cert_, cert_, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the issuer and the extensions; a later
    // change would invalidate it.
    X509_sign(cert_, chave_, EVP_sha256());
    pem_ = pem_de(cert_);
}

Autoridade::~Autoridade() {
    X509_free(cert_);
    EVP_PKEY_free(chave_);
}

Identidade Autoridade::emitir_servidor() const {
    EVP_PKEY* chave = EVP_EC_gen("P-256");
    X509* x = novo_certificado(chave, "127.0.0.1", 2);
    X509_set_issuer_name(x, X509_get_subject_name(cert_));
    extensao(x, cert_, NID_basic_constraints, "critical,CA:FALSE");
    extensao(x, cert_, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    extensao(x, cert_, NID_ext_key_usage, "serverAuth");
    extensao(x, cert_, NID_authority_key_identifier, "keyid:always");
    X509_sign(x, chave_, EVP_sha256());
    Identidade r{pem_de(x), pem_de(chave)};
    X509_free(x);
    EVP_PKEY_free(chave);
    return r;
}

// Without an identity ctx_ stays null, and that null is what url, atender and the destructor read
// as plain HTTP.
ServidorTeste::ServidorTeste(const Identidade* tls) {
    if (tls) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        BIO* bc = BIO_new_mem_buf(tls->certificado.data(), static_cast<int>(tls->certificado.size()));
        X509* cert = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
        BIO* bk = BIO_new_mem_buf(tls->chave.data(), static_cast<int>(tls->chave.size()));
        EVP_PKEY* chave = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
        if (!cert || !chave || SSL_CTX_use_certificate(ctx_, cert) != 1 || SSL_CTX_use_PrivateKey(ctx_, chave) != 1)
            throw std::runtime_error("identidade TLS do servidor de teste");
        // The context holds its own references to certificate and key, so the local ones are
        // released.
        X509_free(cert);
        EVP_PKEY_free(chave);
        BIO_free(bc);
        BIO_free(bk);
    }
    ouvinte_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    ::setsockopt(ouvinte_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers running side by side don't collide;
    // getsockname then reads the choice back into the same structure.
    a.sin_port = 0;
    if (::bind(ouvinte_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ouvinte_, 64) != 0)
        throw std::runtime_error("servidor de teste: bind/listen");
    socklen_t n = sizeof a;
    ::getsockname(ouvinte_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    // Started last: the thread uses the listener and ctx_ without a lock, so both must be set by
    // now.
    aceitador_ = std::thread([this] { aceitar(); });
}

ServidorTeste::~ServidorTeste() {
    {
        // esperar tests parar_ under this mutex. Setting it under the same mutex keeps the wake-up
        // from falling between that test and the wait.
        std::lock_guard<std::mutex> l(m_);
        parar_ = true;
    }
    cv_.notify_all();
    if (aceitador_.joinable()) aceitador_.join();
    // With the accept thread joined nobody appends to the list any more, so it is walked without
    // m_. Holding m_ here would deadlock with connection threads that need it in responder.
    for (auto& t : conexoes_) t.join();
    ::close(ouvinte_);
    if (ctx_) SSL_CTX_free(ctx_);
}

std::string ServidorTeste::url(const std::string& caminho) const {
    return std::string(ctx_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(porta_) + caminho;
}

void ServidorTeste::aceitar() {
    while (!parar_) {
        pollfd p{ouvinte_, POLLIN, 0};
        // The timeout bounds how long a stop request goes unnoticed; a blocking accept would not
        // see parar_ at all.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(ouvinte_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> l(m_);
        // Counted before any handshake, so a connection whose TLS setup fails still shows in
        // conexoes().
        ++conexoes_aceitas_;
        conexoes_.emplace_back([this, fd] { atender(fd); });
    }
}

void ServidorTeste::atender(int fd) {
    // Generous: a TLS handshake against the whole built-in root set takes seconds on a
    // loaded machine or in the sanitizer build, and a cut handshake fails the case.
    timeval limite{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
    SSL* ssl = nullptr;
    if (ctx_) {
        ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            ::close(fd);
            return;
        }
    }
    auto ler = [&](char* b, int n) { return ssl ? SSL_read(ssl, b, n) : static_cast<int>(::recv(fd, b, static_cast<std::size_t>(n), 0)); };
    auto escrever = [&](const std::string& s) {
        std::size_t feito = 0;
        while (feito < s.size()) {
            // A write may take part of the text, so the next one starts where it ended.
            // MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE
            // that would end the test process.
            int n = ssl ? SSL_write(ssl, s.data() + feito, static_cast<int>(s.size() - feito))
                        : static_cast<int>(::send(fd, s.data() + feito, s.size() - feito, MSG_NOSIGNAL));
            if (n <= 0) return false;
            feito += static_cast<std::size_t>(n);
        }
        return true;
    };
    // A kept connection waits for its next request only while the server runs: the client
    // may hold it open, idle, for as long as it lives.
    auto proximo_pedido = [&] {
        while (!parar_) {
            // Bytes that OpenSSL has already decrypted are no longer in the socket, so poll would
            // not report them.
            if (ssl && SSL_pending(ssl) > 0) return true;
            pollfd p{fd, POLLIN, 0};
            // A poll error also answers true: the read in responder then meets the error and ends
            // the connection.
            if (::poll(&p, 1, 50) != 0) return true;
        }
        return false;
    };
    for (int atendidos = 0; responder(ler, escrever, atendidos); ++atendidos)
        if (!proximo_pedido()) break;
    if (ssl) {
        // Sends the TLS closing alert, which lets the client tell a finished stream from one cut
        // short.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    ::close(fd);
}

PastaTemporaria::PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "lumeno-imagens-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself and creates the folder, so the path is taken
    // from the string afterwards.
    if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp");
    caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(caminho_, ec);
}

}  // namespace lumeno::imagens::teste
