// The downloads' test fixture: a fresh base folder, wide limits, and the loopback
// server's answers by path.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "host/imagens/ajustes.hpp"
#include "host/imagens/comandos.hpp"
#include "host/imagens/servidor_teste.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::imagens::teste_downloads {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using teste::Pedaco;
using teste::resposta;

// The program waits 120 s for an image and 60 s for the logo. Here a stalling server is
// given up on after a short limit, and everything else gets a wide one so a loaded
// machine does not fail a transfer that is merely slow.
constexpr auto limite_curto = 1500ms;
constexpr auto limite_largo = 30s;

inline const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR-corpo-do-teste";
inline const std::string html = "<!DOCTYPE html><html><body>erro</body></html>";

inline std::string conteudo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

inline void escrever(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// A literal with its NUL bytes kept.
template <std::size_t N>
std::string bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

class Downloads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A proxy in the environment of the machine must not come between us and loopback.
#ifdef _WIN32
        _putenv_s("NO_PROXY", "*");
        _putenv_s("no_proxy", "*");
#else
        setenv("NO_PROXY", "*", 1);
        setenv("no_proxy", "*", 1);
#endif
    }
    void SetUp() override {
        servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(base(), base(), base()));
        ajustes = std::make_shared<AjustesDownload>();
        ajustes->limite_imagem = limite_largo;
        ajustes->limite_logo = limite_largo;
        ajustes->raizes = "";
        servicos.gerir<AjustesDownload>(ajustes);
    }
    const fs::path& base() const { return pasta.caminho(); }
    fs::path produto(const std::string& nome) const { return base() / "img" / nome; }

    Resultado<json> baixar(std::int64_t id, const std::string& arquivo, const std::string& url) {
        Argumentos a;
        a.por_inteiro("produtoId", id);
        a.por_texto("arquivo", arquivo);
        a.por_texto("url", url);
        return img_baixar(a, servicos);
    }
    Resultado<json> baixar_logo(const std::string& url) {
        Argumentos a;
        a.por_texto("url", url);
        return logo_baixar(a, servicos);
    }
    static std::string texto(const Resultado<json>& r) { return r.ok() ? "(sucesso)" : r.texto_erro(); }

    teste::PastaTemporaria pasta;
    Servicos servicos;
    std::shared_ptr<AjustesDownload> ajustes;
};

// The server's answers by path, shared by the product-image and logo cases.
inline void rotas_de_teste(teste::ServidorTeste& s) {
    s.rota("/png", resposta(200, png, "Content-Type: image/png\r\n"));
    s.rota("/404", resposta(404, "sumiu"));
    s.rota("/204", resposta(204, ""));
    s.rota("/html", resposta(200, html, "Content-Type: text/html\r\n"));
    s.rota("/gif11", resposta(200, bytes("GIF89a\x01\x00\x01\x00\x80")));
    s.rota("/riff", resposta(200, bytes("RIFF\x24\x00\x00\x00WAVEfmt ")));
    s.rota("/webp12", resposta(200, bytes("RIFF\x04\x00\x00\x00WEBP")));
    s.rota("/redireciona", resposta(302, "", "Location: /png\r\n"));
    s.rota("/para-file", resposta(302, "", "Location: file:///etc/hostname\r\n"));
    // The head and the first bytes at once, then nothing until long after the limit.
    s.rota("/lento", {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + png, 20s}});
    // Accepted, but no head ever comes.
    s.rota("/mudo", {{"", 20s}});
    // A body cut short: fewer bytes than announced, then the connection closes.
    s.rota("/cortado", {{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + png, 0ms}});
}

}  // namespace lumeno::imagens::teste_downloads
