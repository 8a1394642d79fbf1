/*
 * Downloads a URL into memory, taking redirects one at a time in a loop. For each hop buscar
 * checks the address, makes a new handle and an empty answer, and runs the transfer, during which
 * ao_escrever fills the answer through an Estado on buscar's stack. A 3xx answer supplies the next
 * address; any other status, 404 included, is returned as a result, so callers must look at status
 * themselves.
 */
#include "host/shell/baixador_https.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace lumeno::atualizador {

namespace {

// The loop counts from 0 to 5 inclusive, so at most six requests go out: the first and five
// redirects.
constexpr int kMaxRedirecionamentos = 5;

void iniciar_curl() {
    static std::once_flag uma_vez;
    std::call_once(uma_vez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct LiberaUrl {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(char* p) const { curl_free(p); }
};

// An absent or unreadable part gives an empty string, which matches neither scheme in
// endereco_permitido, so failure means refusal.
std::string parte(CURLU* u, CURLUPart p) {
    char* v = nullptr;
    if (curl_url_get(u, p, &v, 0) != CURLUE_OK || v == nullptr) return {};
    std::unique_ptr<char, LiberaUrl> guarda(v);
    // The std::string is built from v before guarda releases libcurl's buffer.
    return v;
}

bool host_local(std::string h) {
    for (char& c : h)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    // 127.a.b.c in dotted decimal only
    if (h.rfind("127.", 0) != 0) return false;
    int pontos = 0;
    for (char c : h) {
        if (c == '.') ++pontos;
        else if (c < '0' || c > '9') return false;
    }
    return pontos == 3;
}

// buscar fills the first four fields by position, so their order matters. The pointers borrow from
// its current iteration.
struct Estado {
    CURL* curl = nullptr;
    RespostaHttp* resposta = nullptr;
    const Recepcao* recepcao = nullptr;
    std::size_t limite = 0;
    bool iniciado = false;
    bool excedeu = false;
    bool final = false;  // whether this hop's answer is the one kept (not a redirect)
};

// Returning n tells libcurl the piece was taken; any other count aborts the transfer.
size_t ao_escrever(char* p, size_t, size_t n, void* u) {
    auto* e = static_cast<Estado*>(u);
    long codigo = 0;
    curl_easy_getinfo(e->curl, CURLINFO_RESPONSE_CODE, &codigo);
    if (codigo >= 300 && codigo < 400) return n;  // body of a redirect: dropped
    if (!e->iniciado) {
        e->iniciado = true;
        curl_off_t tam = -1;
        curl_easy_getinfo(e->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tam);
        if (e->recepcao->ao_iniciar)
            e->recepcao->ao_iniciar(tam >= 0 ? std::optional<std::uint64_t>(std::uint64_t(tam)) : std::nullopt);
    }
    // Checked before copying: with limite 100 and 90 bytes held, a piece of 10 fits, while one of
    // 20 is refused whole.
    if (e->resposta->corpo.size() + n > e->limite) {
        e->excedeu = true;
        return 0;
    }
    e->resposta->corpo.insert(e->resposta->corpo.end(), p, p + n);
    if (e->recepcao->ao_receber) e->recepcao->ao_receber(n);
    return n;
}

}  // namespace

Status endereco_permitido(const std::string& url, bool http_local) {
    std::unique_ptr<CURLU, LiberaUrl> u(curl_url());
    // With flags 0 libcurl guesses no scheme, so an address without one is refused here.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return erro("endereço inválido: " + url);
    const std::string esquema = parte(u.get(), CURLUPART_SCHEME);
    if (esquema == "https") return sucesso();
    if (esquema == "http" && http_local && host_local(parte(u.get(), CURLUPART_HOST))) return sucesso();
    return erro("endereço recusado (só https): " + url);
}

Resultado<RespostaHttp> buscar(const std::string& url_inicial, bool http_local, std::size_t limite,
                               long segundos_maximos, const Recepcao& recepcao) {
    iniciar_curl();
    std::string url = url_inicial;
    for (int salto = 0; salto <= kMaxRedirecionamentos; ++salto) {
        auto permitido = endereco_permitido(url, http_local);
        if (!permitido.ok()) return permitido.erro();
        std::unique_ptr<CURL, LiberaUrl> c(curl_easy_init());
        if (!c) return erro("falha ao iniciar o cliente HTTP");
        RespostaHttp resposta;
        Estado e{c.get(), &resposta, &recepcao, limite};
        char detalhe[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, http_local ? "http,https" : "https");
        // libcurl must not follow by itself, or the next address would skip endereco_permitido.
        curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for timeouts, which is unsafe with several threads.
        curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 15L);
        // Applies to one hop, so a redirected download can take longer in total.
        curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, segundos_maximos);
        curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(c.get(), CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(c.get(), CURLOPT_USERAGENT, "lumeno-atualizador");
        curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, detalhe);
        curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, ao_escrever);
        curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &e);
        CURLcode r = curl_easy_perform(c.get());
        // Must precede the test of r: the abort also sets r, and its generic write error would
        // hide the real cause.
        if (e.excedeu) return erro("resposta grande demais: " + url);
        if (r != CURLE_OK) return erro(std::string(detalhe[0] ? detalhe : curl_easy_strerror(r)));
        curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &resposta.status);
        if (resposta.status >= 300 && resposta.status < 400) {
            char* destino = nullptr;
            curl_easy_getinfo(c.get(), CURLINFO_REDIRECT_URL, &destino);
            if (destino == nullptr) return erro("redirecionamento sem destino: " + url);
            // destino belongs to the handle, which dies with this iteration, so the text is copied
            // first.
            url = destino;
            continue;
        }
        // Without a body ao_escrever never ran, so the start is announced here with length 0.
        if (!e.iniciado && recepcao.ao_iniciar) recepcao.ao_iniciar(std::optional<std::uint64_t>(0));
        return resposta;
    }
    return erro("redirecionamentos demais: " + url_inicial);
}

}  // namespace lumeno::atualizador
