// The Windows side of cliente_http.hpp, over WinHTTP. Redirects are followed here, one
// request per hop, so that every https hop has its certificate checked against the given
// roots before its status, its Location or its body is looked at; WinHTTP's own check is
// kept for the name and the dates, and only its verdict on the root is replaced by ours
// (the machine's certificate store is never trusted).
#include "host/imagens/cliente_http.hpp"

#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace lumeno::imagens {

namespace {

using Relogio = std::chrono::steady_clock;

std::wstring largo(std::string_view s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string estreito(std::wstring_view w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// WinHTTP's text for its error code, or the code itself.
std::string texto_do_erro(DWORD codigo) {
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             GetModuleHandleW(L"winhttp.dll"), codigo, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::string texto;
    if (n > 0 && buf) texto = estreito(std::wstring_view(buf, n));
    if (buf) LocalFree(buf);
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r' || texto.back() == ' ')) texto.pop_back();
    if (texto.empty()) texto = "erro do WinHTTP";
    return texto + " (" + std::to_string(codigo) + ")";
}

struct FechaHandle {
    void operator()(void* h) const { WinHttpCloseHandle(h); }
};
using Handle = std::unique_ptr<void, FechaHandle>;

struct FechaLoja {
    void operator()(void* h) const { CertCloseStore(static_cast<HCERTSTORE>(h), 0); }
};

// The PEM roots as a memory store; empty when none parses.
std::unique_ptr<void, FechaLoja> loja_das_raizes(std::string_view pem) {
    HCERTSTORE loja = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
    if (!loja) return nullptr;
    std::unique_ptr<void, FechaLoja> guarda(loja);
    constexpr std::string_view inicio = "-----BEGIN CERTIFICATE-----", fim = "-----END CERTIFICATE-----";
    int aceitas = 0;
    for (std::size_t p = pem.find(inicio); p != std::string::npos; p = pem.find(inicio, p)) {
        std::size_t q = pem.find(fim, p);
        if (q == std::string::npos) break;
        q += fim.size();
        DWORD n = 0;
        const char* bloco = pem.data() + p;
        const DWORD tam = static_cast<DWORD>(q - p);
        if (CryptStringToBinaryA(bloco, tam, CRYPT_STRING_BASE64HEADER, nullptr, &n, nullptr, nullptr)) {
            std::vector<BYTE> der(n);
            if (CryptStringToBinaryA(bloco, tam, CRYPT_STRING_BASE64HEADER, der.data(), &n, nullptr, nullptr) &&
                CertAddEncodedCertificateToStore(loja, X509_ASN_ENCODING, der.data(), n, CERT_STORE_ADD_USE_EXISTING,
                                                 nullptr))
                ++aceitas;
        }
        p = q;
    }
    if (aceitas == 0) return nullptr;
    return guarda;
}

// The server's certificate chains up to one of the given roots, and names the host.
bool certificado_confere(HINTERNET pedido, const std::wstring& host, HCERTSTORE raizes) {
    PCCERT_CONTEXT servidor = nullptr;
    DWORD tam = sizeof servidor;
    if (!WinHttpQueryOption(pedido, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &servidor, &tam) || !servidor) return false;
    std::unique_ptr<const CERT_CONTEXT, decltype(&CertFreeCertificateContext)> guarda(servidor,
                                                                                       &CertFreeCertificateContext);
    // The chain is built with the given roots and the intermediates the server sent.
    HCERTSTORE colecao = CertOpenStore(CERT_STORE_PROV_COLLECTION, 0, 0, 0, nullptr);
    if (!colecao) return false;
    std::unique_ptr<void, FechaLoja> guarda_colecao(colecao);
    CertAddStoreToCollection(colecao, raizes, 0, 0);
    if (servidor->hCertStore) CertAddStoreToCollection(colecao, servidor->hCertStore, 0, 0);

    CERT_CHAIN_PARA para{};
    para.cbSize = sizeof para;
    PCCERT_CHAIN_CONTEXT cadeia = nullptr;
    if (!CertGetCertificateChain(nullptr, servidor, nullptr, colecao, &para, 0, nullptr, &cadeia) || !cadeia)
        return false;
    std::unique_ptr<const CERT_CHAIN_CONTEXT, decltype(&CertFreeCertificateChain)> guarda_cadeia(
        cadeia, &CertFreeCertificateChain);
    if (cadeia->cChain < 1 || cadeia->rgpChain[0]->cElement < 1) return false;
    // Any fault but "the root is not in the machine's store" refuses it.
    const DWORD erros = cadeia->TrustStatus.dwErrorStatus & ~DWORD(CERT_TRUST_IS_UNTRUSTED_ROOT);
    if (erros != CERT_TRUST_NO_ERROR) return false;
    const CERT_SIMPLE_CHAIN* simples = cadeia->rgpChain[0];
    PCCERT_CONTEXT topo = simples->rgpElement[simples->cElement - 1]->pCertContext;
    PCCERT_CONTEXT achada = CertFindCertificateInStore(raizes, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, topo, nullptr);
    if (!achada) return false;  // it ends at a root of the machine's, not at one of ours
    CertFreeCertificateContext(achada);

    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = const_cast<wchar_t*>(host.c_str());
    CERT_CHAIN_POLICY_PARA politica{};
    politica.cbSize = sizeof politica;
    politica.dwFlags = CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG;
    politica.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    return CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, cadeia, &politica, &status) && status.dwError == 0;
}

std::optional<std::wstring> cabecalho(HINTERNET pedido, DWORD qual) {
    DWORD tam = 0;
    WinHttpQueryHeaders(pedido, qual, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &tam,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || tam == 0) return std::nullopt;
    std::wstring v(tam / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(pedido, qual, WINHTTP_HEADER_NAME_BY_INDEX, v.data(), &tam, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    v.resize(tam / sizeof(wchar_t));
    return v;
}

// The address a Location value names, seen from the request's own address.
std::wstring resolver(const std::wstring& atual, const URL_COMPONENTS& partes, const std::wstring& local) {
    if (local.find(L"://") != std::wstring::npos) return local;
    const std::wstring esquema(partes.lpszScheme, partes.dwSchemeLength);
    if (local.rfind(L"//", 0) == 0) return esquema + L":" + local;
    const std::wstring origem =
        esquema + L"://" + std::wstring(partes.lpszHostName, partes.dwHostNameLength) + L":" + std::to_wstring(partes.nPort);
    if (!local.empty() && local[0] == L'/') return origem + local;
    std::wstring caminho(partes.lpszUrlPath, partes.dwUrlPathLength);
    auto barra = caminho.rfind(L'/');
    caminho = barra == std::wstring::npos ? L"/" : caminho.substr(0, barra + 1);
    (void)atual;
    return origem + caminho + local;
}

// A WinHTTP session with the roots it was last given, read into a store once.
struct Sessao {
    Handle sessao;
    bool lida = false;
    std::string pem;
    std::unique_ptr<void, FechaLoja> raizes;  // empty when none of pem parses
};

// Sessions kept between downloads for the roots each has read into a store, as each Linux
// download thread keeps its libcurl handle; a download's connection and cookies are still
// its own (obter). A session serves one download at a time, and one is opened whenever
// every kept one is busy, so a stalled download holds only its own; there are never more
// than downloads at once.
class SessoesGuardadas {
public:
    std::size_t abertas() {
        std::lock_guard<std::mutex> l(m_);
        return abertas_;
    }
    std::unique_ptr<Sessao> tomar() {
        {
            std::lock_guard<std::mutex> l(m_);
            if (!livres_.empty()) {
                auto s = std::move(livres_.back());
                livres_.pop_back();
                return s;
            }
        }
        auto s = std::make_unique<Sessao>();
        s->sessao.reset(WinHttpOpen(L"lumeno", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
        if (!s->sessao) return nullptr;
        std::lock_guard<std::mutex> l(m_);
        ++abertas_;
        return s;
    }
    void devolver(std::unique_ptr<Sessao> s) {
        std::lock_guard<std::mutex> l(m_);
        livres_.push_back(std::move(s));
    }

private:
    std::mutex m_;
    std::vector<std::unique_ptr<Sessao>> livres_;
    std::size_t abertas_ = 0;
};

SessoesGuardadas& sessoes() {
    static SessoesGuardadas s;
    return s;
}

// Holds a kept session for one download and gives it back at the end, whatever the outcome.
struct SessaoEmUso {
    std::unique_ptr<Sessao> s = sessoes().tomar();
    ~SessaoEmUso() {
        if (s) sessoes().devolver(std::move(s));
    }
};

}  // namespace

std::size_t sessoes_abertas() { return sessoes().abertas(); }

Resultado<std::vector<std::uint8_t>> obter(const PedidoHttp& pedido) {
    const auto prazo = Relogio::now() + pedido.limite;
    auto restante = [&]() -> int {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Relogio::now()).count();
        return ms <= 0 ? 0 : static_cast<int>(std::min<long long>(ms, 0x7FFFFFFF));
    };

    SessaoEmUso em_uso;
    if (!em_uso.s) return erro("rede: não foi possível iniciar o cliente HTTP: " + texto_do_erro(GetLastError()));
    Sessao& guardada = *em_uso.s;
    const Handle& sessao = guardada.sessao;

    std::wstring url = largo(pedido.url);
    for (int salto = 0;; ++salto) {
        if (salto > 10) return erro("rede: redirecionamentos demais");
        URL_COMPONENTS partes{};
        partes.dwStructSize = sizeof partes;
        partes.dwSchemeLength = partes.dwHostNameLength = partes.dwUrlPathLength = partes.dwExtraInfoLength = DWORD(-1);
        if (url.empty() || !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &partes))
            return erro("rede: endereço não é http nem https: " + pedido.url);
        if (partes.nScheme != INTERNET_SCHEME_HTTP && partes.nScheme != INTERNET_SCHEME_HTTPS)
            return erro("rede: endereço não é http nem https: " + estreito(url));
        const bool seguro = partes.nScheme == INTERNET_SCHEME_HTTPS;
        const std::wstring host(partes.lpszHostName, partes.dwHostNameLength);
        const std::wstring caminho = std::wstring(partes.lpszUrlPath, partes.dwUrlPathLength) +
                                     std::wstring(partes.lpszExtraInfo, partes.dwExtraInfoLength);

        const int ms = restante();
        if (ms == 0) return erro("rede: tempo esgotado");
        WinHttpSetTimeouts(sessao.get(), ms, ms, ms, ms);
        Handle conexao(WinHttpConnect(sessao.get(), host.c_str(), partes.nPort, 0));
        if (!conexao) return erro("rede: " + texto_do_erro(GetLastError()));
        Handle req(WinHttpOpenRequest(conexao.get(), L"GET", caminho.empty() ? L"/" : caminho.c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      seguro ? WINHTTP_FLAG_SECURE : 0));
        if (!req) return erro("rede: " + texto_do_erro(GetLastError()));
        // Each download is independent: its connection is closed after it and no cookie
        // is kept, although the session serves the next one.
        DWORD recursos = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_KEEP_ALIVE | WINHTTP_DISABLE_COOKIES;
        WinHttpSetOption(req.get(), WINHTTP_OPTION_DISABLE_FEATURE, &recursos, sizeof recursos);
        if (seguro) {
            // Read again only when the roots changed since this session last read them.
            if (!guardada.lida || guardada.pem != pedido.raizes) {
                guardada.lida = true;
                guardada.pem = pedido.raizes;
                guardada.raizes = loja_das_raizes(pedido.raizes);
            }
            if (!guardada.raizes) return erro("rede: nenhum certificado raiz configurado");
            // The root is judged below against the given ones; name and dates stay WinHTTP's.
            DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
            WinHttpSetOption(req.get(), WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
        }
        if (!WinHttpSendRequest(req.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
            !WinHttpReceiveResponse(req.get(), nullptr))
            return erro("rede: " + texto_do_erro(GetLastError()));
        if (seguro && !certificado_confere(req.get(), host, static_cast<HCERTSTORE>(guardada.raizes.get())))
            return erro("rede: certificado do servidor não confere com as raízes confiáveis");

        DWORD status = 0, tam = sizeof status;
        if (!WinHttpQueryHeaders(req.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &status, &tam, WINHTTP_NO_HEADER_INDEX))
            return erro("rede: " + texto_do_erro(GetLastError()));
        if (status / 100 == 3) {
            if (auto local = cabecalho(req.get(), WINHTTP_QUERY_LOCATION)) {
                url = resolver(url, partes, *local);
                continue;
            }
        }
        if (status < 200 || status > 299) return erro("HTTP " + std::to_string(status));

        // An announced length above the limit is refused before the body.
        std::optional<unsigned long long> anunciado;
        if (auto v = cabecalho(req.get(), WINHTTP_QUERY_CONTENT_LENGTH)) {
            try {
                anunciado = std::stoull(estreito(*v));
            } catch (...) {
                return erro("corpo: Content-Length inválido");
            }
        }
        const std::string grande = "corpo: resposta maior que " + std::to_string(pedido.maximo_corpo) + " bytes";
        if (anunciado && *anunciado > pedido.maximo_corpo) return erro(grande);

        std::vector<std::uint8_t> corpo;
        for (;;) {
            const int resta = restante();
            if (resta == 0) return erro("corpo: tempo esgotado");
            DWORD limite = static_cast<DWORD>(resta);
            WinHttpSetOption(req.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &limite, sizeof limite);
            std::uint8_t buf[16384];
            DWORD lidos = 0;
            if (!WinHttpReadData(req.get(), buf, sizeof buf, &lidos)) return erro("corpo: " + texto_do_erro(GetLastError()));
            if (lidos == 0) break;
            // An endless or oversized body stops here, before it fills the memory.
            if (lidos > pedido.maximo_corpo - corpo.size()) return erro(grande);
            corpo.insert(corpo.end(), buf, buf + lidos);
        }
        if (anunciado && corpo.size() != *anunciado)
            return erro("corpo: a conexão terminou com " + std::to_string(corpo.size()) + " de " +
                        std::to_string(*anunciado) + " bytes");
        return corpo;
    }
}

}  // namespace lumeno::imagens
