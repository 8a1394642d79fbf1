/*
 * Tests the asset lookup on a small table compressed in memory, and the built-in configuration
 * against fixed values, the web package's version and the updater's key. The tests do not depend
 * on one another, and the configuration ones each build a value of their own.
 */
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include "host/contexto/ativos.hpp"
#include "host/contexto/configuracao.hpp"
#include "host/seguranca/segredos.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

namespace lumeno::contexto {
namespace {

// tam goes in as the room available and comes back as the bytes written, so the resize cuts the
// buffer to the real stream.
std::vector<unsigned char> comprimir(const std::string& s) {
    size_t tam = BrotliEncoderMaxCompressedSize(s.size()) + 16;
    std::vector<unsigned char> out(tam);
    BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, s.size(), reinterpret_cast<const uint8_t*>(s.data()), &tam,
                          out.data());
    out.resize(tam);
    return out;
}

TEST(Ativos, BuscaEmQuatroPassosETiposMime) {
    // The table keeps only pointers into these vectors, so they must stay alive and unchanged
    // until the last lookup.
    auto idx = comprimir("<html>app</html>");
    auto css = comprimir("body{}");
    auto sobre = comprimir("<p>sobre</p>");
    auto docs = comprimir("<p>docs</p>");
    // Must stay sorted by path, since the lookup is a binary search; a new row goes in its place,
    // not at the end.
    const Ativo itens[] = {
        {"/assets/index-s29DAT7c.css", css.data(), css.size()},
        {"/docs/index.html", docs.data(), docs.size()},
        {"/index.html", idx.data(), idx.size()},
        {"/sobre.html", sobre.data(), sobre.size()},
    };
    TabelaDeAtivos t{itens, 4};
    struct Caso { const char* pedido; const char* chave; const char* mime; const char* corpo; };
    // The cases reach each step of the lookup: the stylesheet matches exactly, "/sobre" needs
    // ".html", "/docs" needs "/index.html", and the first three fall through to the start page.
    // "/checkout?x=1#y" is cut to "/checkout" before the search.
    const Caso casos[] = {
        {"/", "/index.html", "text/html", "<html>app</html>"},
        {"/pessoas/12", "/index.html", "text/html", "<html>app</html>"},
        {"/checkout?x=1#y", "/index.html", "text/html", "<html>app</html>"},
        {"/assets/index-s29DAT7c.css", "/assets/index-s29DAT7c.css", "text/css", "body{}"},
        {"/assets/index-s29DAT7c.css?v=2", "/assets/index-s29DAT7c.css", "text/css", "body{}"},
        {"/sobre", "/sobre.html", "text/html", "<p>sobre</p>"},
        {"/docs", "/docs/index.html", "text/html", "<p>docs</p>"},
    };
    for (const auto& c : casos) {
        auto s = servir_ativo(t, c.pedido);
        // ASSERT leaves the test here, because the lines below read through the optional and it
        // must not be empty.
        ASSERT_TRUE(s) << c.pedido;
        EXPECT_EQ(s->caminho, c.chave) << c.pedido;
        EXPECT_EQ(s->mime, c.mime) << c.pedido;
        EXPECT_EQ(std::string(s->corpo.begin(), s->corpo.end()), c.corpo) << c.pedido;
    }
    const std::pair<const char*, const char*> mimes[] = {
        {"/a.js", "text/javascript"}, {"/a.svg", "image/svg+xml"}, {"/a.png", "image/png"}, {"/a.webp", "image/webp"}};
    for (auto [p, m] : mimes) EXPECT_EQ(tipo_mime(p), m);
}

TEST(Configuracao, PermissoesDoShell) {
    auto p = comandos_do_shell_permitidos();
    // The sum of the groups in table order: 8+4+5+22+8+1+1+4+12+4+5+35. It catches an added or
    // dropped name that neither list below mentions.
    EXPECT_EQ(p.size(), 109u);
    for (const char* c : {"window|set_size", "window|set_resizable", "window|center", "window|maximize",
                          "window|unmaximize", "window|destroy", "sql|load", "updater|check", "process|restart"})
        EXPECT_EQ(p.count(c), 1u) << c;
    // Close relatives of granted names: "window|is_minimized" is granted while "window|minimize"
    // is not, so a grant to read a state must not bring the action with it.
    for (const char* c : {"window|minimize", "window|set_focus", "window|show", "window|hide", "window|set_fullscreen",
                          "process|exit"})
        EXPECT_EQ(p.count(c), 0u) << c;
}

TEST(Configuracao, JanelaEIdentidade) {
    auto c = contexto_gerado();
    // A literal, so it has to change with each new version, unlike the comparison with the package
    // file in the next test.
    EXPECT_EQ(c.identidade.versao, "1.26.818-beta.1");
    EXPECT_EQ(c.identidade.identificador, "com.zelvor.pdv");
    EXPECT_EQ(c.janela.rotulo, "main");
    EXPECT_EQ(c.janela.titulo, "Zelvor Orbe");
    EXPECT_EQ(c.janela.largura, 1280);
    EXPECT_EQ(c.janela.altura, 800);
    EXPECT_TRUE(c.janela.centralizada);
    EXPECT_EQ(c.atualizador.modo_instalacao, "passive");
    EXPECT_NE(c.atualizador.endpoint.find("/beta/latest.json"), std::string::npos);
}

TEST(Configuracao, UmaVersaoEUmaChaveDoAtualizador) {
    const auto c = contexto_gerado();
    // The host's version is the web application's, read from the same file.
    std::ifstream f(LUMENO_PACOTE_WEB);
    // A file that is missing or is not JSON makes parse throw, and a missing "version" makes at
    // throw; either one fails the test.
    const auto pacote = nlohmann::json::parse(f);
    EXPECT_EQ(c.identidade.versao, pacote.at("version").get<std::string>());
    // The copy of the updater's key in the built-in configuration is the key it checks with.
    EXPECT_FALSE(c.atualizador.chave_publica.empty());
    // Two empty strings would be equal as well, which is why emptiness is ruled out first.
    EXPECT_EQ(c.atualizador.chave_publica, seguranca::chave_publica_atualizacao());
}

}  // namespace
}  // namespace lumeno::contexto
