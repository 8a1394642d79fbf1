/*
 * Decides whether a frame may show an address by reducing it to scheme, host and port and
 * comparing the three with the stored origins. ler_origem does the reduction on both sides: the
 * constructor and permitir_video_local use its strict form to store an origin, and pode_mostrar
 * its loose form on the address asked about. Letter case and a spelled-out default port therefore
 * make no difference. An address that can't be read matches no stored origin.
 */
#include "host/shell/politica_de_quadros.hpp"

#include <cctype>

#include "host/shell/esquema.hpp"

namespace lumeno::shell {

namespace {

std::string minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool letra_ou_digito(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A DNS name or a dotted address in the plain form WebKit hands over: letters, digits,
// hyphens and single dots, neither first nor last. No percent escapes, no brackets, no
// trailing dot: a name that needs any of them is not the configured host.
bool nome_simples(std::string_view h) {
    if (h.empty() || h.front() == '.' || h.back() == '.' || h.front() == '-') return false;
    char antes = 0;
    for (char c : h) {
        if (!letra_ou_digito(c) && c != '-' && c != '.') return false;
        if (c == '.' && antes == '.') return false;
        antes = c;
    }
    return true;
}

}  // namespace

std::optional<PoliticaDeQuadros::Origem> PoliticaDeQuadros::ler_origem(std::string_view endereco, bool so_a_origem) {
    const auto separador = endereco.find("://");
    if (separador == std::string_view::npos) return std::nullopt;
    Origem o;
    o.esquema = minusculas(endereco.substr(0, separador));
    if (o.esquema != "https" && o.esquema != "http") return std::nullopt;
    const std::string_view resto = endereco.substr(separador + 3);
    const auto fim = resto.find_first_of("/?#");
    const std::string_view autoridade = resto.substr(0, fim);
    if (so_a_origem && fim != std::string_view::npos && resto.substr(fim) != "/") return std::nullopt;
    // A user part ("video.host@outro.com") names another host than the one it shows.
    if (autoridade.find_first_of("@\\%[]") != std::string_view::npos) return std::nullopt;
    std::string_view host = autoridade;
    o.porta = o.esquema == "https" ? 443 : 80;
    if (const auto dois_pontos = autoridade.find(':'); dois_pontos != std::string_view::npos) {
        host = autoridade.substr(0, dois_pontos);
        const std::string_view porta = autoridade.substr(dois_pontos + 1);
        // Five digits keep n at 99999 or less, so the sum below can't overflow before the range
        // check.
        if (porta.empty() || porta.size() > 5) return std::nullopt;
        int n = 0;
        for (char c : porta) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 65535) return std::nullopt;
        o.porta = n;
    }
    if (!nome_simples(host)) return std::nullopt;
    o.host = minusculas(host);
    return o;
}

bool PoliticaDeQuadros::mesma(const Origem& a, const Origem& b) {
    return a.esquema == b.esquema && a.host == b.host && a.porta == b.porta;
}

PoliticaDeQuadros::PoliticaDeQuadros(std::string_view origem_de_video) {
    auto o = ler_origem(origem_de_video, true);
    if (o && o->esquema == "https") video_ = std::move(o);
}

Status PoliticaDeQuadros::permitir_video_local(std::string_view origem) {
    auto o = ler_origem(origem, true);
    // The host is compared as text, so "localhost" is refused too. Returning before the assignment
    // keeps an origin accepted earlier.
    if (!o || o->esquema != "http" || o->host != "127.0.0.1")
        return erro("origem de vídeo local inválida (só http://127.0.0.1:porta): " + std::string(origem));
    video_local_ = std::move(o);
    return sucesso();
}

bool PoliticaDeQuadros::pode_mostrar(Quadro quadro, std::string_view endereco) const {
    // These addresses are open to both kinds of frame, so they are tested before the main frame is
    // turned away from the video origins.
    if (da_origem_do_app(endereco) || endereco.substr(0, 6) == "about:") return true;
    if (quadro == Quadro::principal) return false;
    const auto o = ler_origem(endereco, false);
    if (!o) return false;
    return (video_ && mesma(*o, *video_)) || (video_local_ && mesma(*o, *video_local_));
}

}  // namespace lumeno::shell
