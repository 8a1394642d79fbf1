#include "host/imagens/cliente_http.hpp"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cctype>
#include <mutex>
#include <string>
#include <string_view>

namespace lumeno::imagens {

namespace {

struct Troca {
    std::vector<std::uint8_t> corpo;
    bool viu_location = false;     // in the head being read now
    bool cabecalho_final = false;  // the head of the response that carries the body
    bool recusado_por_status = false;
    bool grande_demais = false;
    std::size_t maximo_corpo = 0;
    long status = 0;
    CURL* curl = nullptr;
};

bool comeca_sem_caixa(std::string_view linha, std::string_view prefixo) {
    if (linha.size() < prefixo.size()) return false;
    for (std::size_t i = 0; i < prefixo.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(linha[i])) != prefixo[i]) return false;
    return true;
}

// Sees each head line; at the blank line that closes a head it decides whether this is
// an interim answer (1xx), a redirect libcurl is about to follow, or the final head,
// whose status is checked before any body byte is taken.
size_t ao_cabecalho(char* dados, size_t tam, size_t n, void* usuario) {
    auto& t = *static_cast<Troca*>(usuario);
    std::string_view linha(dados, tam * n);
    if (linha == "\r\n" || linha == "\n") {
        long codigo = 0;
        curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &codigo);
        if (codigo / 100 == 1) return tam * n;
        if (codigo / 100 == 3 && t.viu_location) {
            t.viu_location = false;
            return tam * n;
        }
        t.cabecalho_final = true;
        t.status = codigo;
        if (codigo < 200 || codigo > 299) {
            t.recusado_por_status = true;
            return 0;  // stops the transfer: the body is not wanted
        }
        return tam * n;
    }
    if (comeca_sem_caixa(linha, "http/")) t.viu_location = false;
    else if (comeca_sem_caixa(linha, "location:")) t.viu_location = true;
    return tam * n;
}

size_t ao_corpo(char* dados, size_t tam, size_t n, void* usuario) {
    auto& t = *static_cast<Troca*>(usuario);
    t.cabecalho_final = true;
    if (tam * n > t.maximo_corpo - t.corpo.size()) {
        t.grande_demais = true;
        return 0;  // an endless or oversized body stops here, before it fills the memory
    }
    t.corpo.insert(t.corpo.end(), dados, dados + tam * n);
    return tam * n;
}

void iniciar_biblioteca() {
    static std::once_flag uma_vez;
    std::call_once(uma_vez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A download thread's handle, kept for the trusted roots it has read; each download is
// still a client of its own (obter).
struct Guardado {
    CURL* curl = nullptr;
    // The roots this handle trusts, as text and read once into a store when a TLS
    // connection first needs them. Handed to each TLS connection as it is set up
    // (ao_contexto_tls), not as a blob option: libcurl copies a blob into every transfer's
    // settings, 200 KB of roots per picture even over plain HTTP.
    std::string raizes;
    std::uint64_t versao_raizes = 0;
    X509_STORE* loja = nullptr;
    void soltar_loja() {
        if (loja) X509_STORE_free(loja);
        loja = nullptr;
    }
    ~Guardado() {
        if (curl) curl_easy_cleanup(curl);
        soltar_loja();
    }
};

// The PEM roots as a store; a text with no certificate in it gives an empty store, which
// verifies nothing.
X509_STORE* ler_raizes(const std::string& pem) {
    X509_STORE* loja = X509_STORE_new();
    if (!loja) return nullptr;
    if (BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()))) {
        while (X509* certificado = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
            X509_STORE_add_cert(loja, certificado);
            X509_free(certificado);
        }
        BIO_free(bio);
    }
    ERR_clear_error();  // the end of the text reads as an error
    // As libcurl sets the store it fills from a blob.
    X509_STORE_set_flags(loja, X509_V_FLAG_PARTIAL_CHAIN);
    return loja;
}

// Called by libcurl as it sets up each TLS connection of this handle: the connection
// trusts the handle's roots and nothing else.
CURLcode ao_contexto_tls(CURL*, void* contexto, void* usuario) {
    auto& cliente = *static_cast<Guardado*>(usuario);
    if (!cliente.loja) cliente.loja = ler_raizes(cliente.raizes);
    if (!cliente.loja || X509_STORE_up_ref(cliente.loja) != 1) return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(contexto), cliente.loja);
    return CURLE_OK;
}

Guardado& cliente_da_thread() {
    thread_local Guardado guardado;
    if (!guardado.curl) guardado.curl = curl_easy_init();
    // Every option is set afresh by each download and cleared after it.
    return guardado;
}

}  // namespace

Resultado<std::vector<std::uint8_t>> obter(const PedidoHttp& pedido) {
    iniciar_biblioteca();
    Guardado& cliente = cliente_da_thread();
    if (cliente.curl && cliente.versao_raizes != pedido.versao_raizes) {
        // Other roots: no connection checked against the old ones may serve this handle
        // again, so the handle goes with its connections and TLS sessions.
        curl_easy_cleanup(cliente.curl);
        cliente.curl = curl_easy_init();
        cliente.raizes = pedido.raizes;
        cliente.versao_raizes = pedido.versao_raizes;
        cliente.soltar_loja();
    }
    CURL* c = cliente.curl;
    if (!c) return erro("rede: não foi possível iniciar o cliente HTTP");

    Troca t;
    t.curl = c;
    t.maximo_corpo = pedido.maximo_corpo;
    char descricao[CURL_ERROR_SIZE] = {};
    // Each download is independent: its own connection, made for it and closed after it,
    // with no name, TLS session or cookie learnt by another (the handle never reads or
    // keeps cookies).
    curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(c, CURLOPT_URL, pedido.url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, descricao);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(pedido.limite.count()));
    // Only the given roots: neither the system's file nor its folder of certificates.
    curl_easy_setopt(c, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, ao_contexto_tls);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &cliente);
    // An announced length above the limit is refused before the body.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(pedido.maximo_corpo));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, ao_cabecalho);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, ao_corpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);

    CURLcode rc = curl_easy_perform(c);
    long codigo = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigo);
    // The handle outlives this call: none of its options may point into this frame.
    curl_easy_reset(c);
    if (t.recusado_por_status) return erro("HTTP " + std::to_string(t.status));
    if (t.grande_demais || rc == CURLE_FILESIZE_EXCEEDED)
        return erro("corpo: resposta maior que " + std::to_string(pedido.maximo_corpo) + " bytes");
    if (rc != CURLE_OK) {
        std::string texto = descricao[0] ? descricao : curl_easy_strerror(rc);
        return erro((t.cabecalho_final ? "corpo: " : "rede: ") + texto);
    }
    // A redirect answer that was not followed after all still ends here as a status.
    if (codigo < 200 || codigo > 299) return erro("HTTP " + std::to_string(codigo));
    return std::move(t.corpo);
}

}  // namespace lumeno::imagens
