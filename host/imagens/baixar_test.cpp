// The two downloads against loopback servers: the order of checks, the texts of each
// failure, what is stored, TLS roots, and overlapping downloads of one file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>

#include "host/imagens/ajustes.hpp"
#include "host/imagens/comandos.hpp"
#include "host/imagens/servidor_teste.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::imagens {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using teste::Pedaco;
using teste::resposta;

// The program waits 120 s for an image and 60 s for the logo. Here a stalling server is
// given up on after a short limit, and everything else gets a wide one so a loaded
// machine does not fail a transfer that is merely slow.
constexpr auto limite_curto = 1500ms;
constexpr auto limite_largo = 30s;

const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR-corpo-do-teste";
const std::string html = "<!DOCTYPE html><html><body>erro</body></html>";

std::string conteudo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void escrever(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// A literal with its NUL bytes kept.
template <std::size_t N>
std::string bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

class Downloads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A proxy in the environment of the machine must not come between us and loopback.
        setenv("NO_PROXY", "*", 1);
        setenv("no_proxy", "*", 1);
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
void rotas_de_teste(teste::ServidorTeste& s) {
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

struct CasoBaixar {
    const char* caminho;
    std::string imagem;  // expected text for img_baixar; "" = success
    std::string logo;    // expected text for logo_baixar; "" = success
    bool prefixo;        // the texts are prefixes (the client's own wording follows)
    bool parado = false; // the server stalls: use the short limit
};

TEST_F(Downloads, CadaRespostaDoServidor) {
    teste::ServidorTeste servidor;
    rotas_de_teste(servidor);
    const CasoBaixar casos[] = {
        {"/png", "", "", false},
        {"/redireciona", "", "", false},
        {"/webp12", "", "", false},
        {"/404", "HTTP 404", "HTTP 404", false},
        {"/204", "resposta não é imagem (primeiros bytes: )", "a resposta não é imagem", false},
        {"/html", "resposta não é imagem (primeiros bytes: 3c 21 44 4f)", "a resposta não é imagem", false},
        {"/gif11", "resposta não é imagem (primeiros bytes: 47 49 46 38)", "a resposta não é imagem", false},
        {"/riff", "resposta não é imagem (primeiros bytes: 52 49 46 46)", "a resposta não é imagem", false},
        {"/para-file", "rede: ", "rede: ", true},
        {"/mudo", "rede: ", "rede: ", true, true},
        {"/lento", "corpo: ", "corpo: ", true, true},
        {"/cortado", "corpo: ", "corpo: ", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        fs::remove_all(base() / "img");
        ajustes->limite_imagem = ajustes->limite_logo = c.parado ? limite_curto : limite_largo;
        auto r = baixar(7, "001_foto.png", servidor.url(c.caminho));
        auto l = baixar_logo(servidor.url(c.caminho));
        if (c.prefixo) {
            EXPECT_TRUE(!r.ok() && r.texto_erro().starts_with(c.imagem)) << texto(r);
            EXPECT_TRUE(!l.ok() && l.texto_erro().starts_with(c.logo)) << texto(l);
            EXPECT_GT(r.texto_erro().size(), c.imagem.size()) << "the client's description follows";
        } else {
            EXPECT_EQ(r.ok() ? "" : r.texto_erro(), c.imagem);
            EXPECT_EQ(l.ok() ? "" : l.texto_erro(), c.logo);
        }
        const fs::path arquivo = produto("00000007") / "001_foto.png";
        const fs::path logo = base() / "img" / "empresa" / "logo";
        if (c.imagem.empty()) {
            EXPECT_EQ(conteudo(arquivo), c.caminho == std::string("/webp12") ? bytes("RIFF\x04\x00\x00\x00WEBP") : png);
            EXPECT_EQ(conteudo(logo), conteudo(arquivo));
        } else {
            // A refused download stores nothing, not even a folder or a partial file.
            EXPECT_FALSE(fs::exists(base() / "img"));
        }
        EXPECT_FALSE(fs::exists(produto("00000007") / "001_foto.png.parcial"));
        EXPECT_FALSE(fs::exists(base() / "img" / "empresa" / "logo.parcial"));
    }
}

TEST_F(Downloads, EnderecosQueNaoSaoHttpNemHttps) {
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x.png", "gopher://127.0.0.1/", "nada disso"}) {
        auto r = baixar(7, "a.png", url);
        EXPECT_TRUE(!r.ok() && r.texto_erro().starts_with("rede: ")) << url << ": " << texto(r);
    }
    auto fechada = baixar(7, "a.png", "http://127.0.0.1:1/x.png");
    EXPECT_TRUE(!fechada.ok() && fechada.texto_erro().starts_with("rede: ")) << texto(fechada);
    EXPECT_FALSE(fs::exists(base() / "img"));
}

TEST_F(Downloads, ONomeAntesDaUrlVazia) {
    EXPECT_EQ(texto(baixar(7, "../x.png", "")), R"(nome de arquivo recusado: "../x.png")");
    EXPECT_EQ(texto(baixar(0, "  ", "  ")), R"(nome de arquivo recusado: "  ")");
    EXPECT_EQ(texto(baixar(7, "a.png", "")), "url vazia");
    EXPECT_EQ(texto(baixar(0, "a.png", " \t ")), "url vazia");
    EXPECT_EQ(texto(baixar_logo("")), "url vazia");
    EXPECT_EQ(texto(baixar_logo("   ")), "url vazia");
}

TEST_F(Downloads, ProdutoZeroRecusadoDepoisDoDownload) {
    teste::ServidorTeste servidor;
    rotas_de_teste(servidor);
    EXPECT_EQ(texto(baixar(0, "a.png", servidor.url("/png"))), "produto_id inválido: 0");
    EXPECT_EQ(servidor.pedidos("/png"), 1);
    EXPECT_FALSE(fs::exists(base() / "img"));
}

TEST_F(Downloads, NomeComEspacosGuardaOAparadoELogoSubstituiOAnterior) {
    teste::ServidorTeste servidor;
    rotas_de_teste(servidor);
    ASSERT_EQ(texto(baixar(42, "  001_x.png ", servidor.url("/png"))), "(sucesso)");
    EXPECT_EQ(conteudo(produto("00000042") / "001_x.png"), png);

    fs::create_directories(base() / "img" / "empresa");
    escrever(base() / "img" / "empresa" / "logo", "logo antigo");
    escrever(base() / "img" / "empresa" / "logo.parcial", "restos");
    ASSERT_EQ(texto(baixar_logo(" " + servidor.url("/png") + " ")), "(sucesso)");
    EXPECT_EQ(conteudo(base() / "img" / "empresa" / "logo"), png);
    EXPECT_FALSE(fs::exists(base() / "img" / "empresa" / "logo.parcial"));
}

TEST_F(Downloads, TlsSoComRaizConfigurada) {
    teste::Autoridade conhecida("Raiz de teste conhecida");
    teste::Autoridade estranha("Raiz de teste estranha");
    // The configured set: the built-in public roots plus the known test root.
    std::string conjunto = std::string(raizes_embutidas()) + conhecida.certificado();
    ajustes->raizes = conjunto;

    auto boa = conhecida.emitir_servidor();
    auto ruim = estranha.emitir_servidor();
    teste::ServidorTeste aceito(&boa);
    teste::ServidorTeste recusado(&ruim);
    aceito.rota("/png", resposta(200, png));
    recusado.rota("/png", resposta(200, png));

    EXPECT_EQ(texto(baixar(3, "ok.png", aceito.url("/png"))), "(sucesso)");
    EXPECT_EQ(conteudo(produto("00000003") / "ok.png"), png);
    EXPECT_EQ(texto(baixar_logo(aceito.url("/png"))), "(sucesso)");

    auto r = baixar(3, "nao.png", recusado.url("/png"));
    EXPECT_TRUE(!r.ok() && r.texto_erro().starts_with("rede: ")) << texto(r);
    EXPECT_EQ(recusado.pedidos("/png"), 0) << "no request goes out over an unverified connection";
    auto l = baixar_logo(recusado.url("/png"));
    EXPECT_TRUE(!l.ok() && l.texto_erro().starts_with("rede: ")) << texto(l);

    // The same server, once its root is gone from the set, is refused too.
    ajustes->raizes = estranha.certificado();
    auto sem_raiz = baixar(3, "ok2.png", aceito.url("/png"));
    EXPECT_TRUE(!sem_raiz.ok() && sem_raiz.texto_erro().starts_with("rede: ")) << texto(sem_raiz);
    EXPECT_EQ(fs::exists(produto("00000003") / "ok2.png"), false);
}

TEST_F(Downloads, SoAsRaizesEmbutidasValem) {
    // The program's own set is the build input, taken in whole: the public roots.
    const std::string embutidas(raizes_embutidas());
    EXPECT_EQ(embutidas, conteudo(LUMENO_RAIZES_PEM));
    std::size_t n = 0;
    for (auto p = embutidas.find("-----BEGIN CERTIFICATE-----"); p != std::string::npos;
         p = embutidas.find("-----BEGIN CERTIFICATE-----", p + 1))
        ++n;
    EXPECT_GT(n, 50u);
    EXPECT_EQ(AjustesDownload{}.raizes, embutidas);

    teste::Autoridade do_sistema("Raiz posta no sistema");
    auto id = do_sistema.emitir_servidor();
    teste::ServidorTeste servidor(&id);
    servidor.rota("/png", resposta(200, png));
    // The machine's store (as OpenSSL finds it) trusts the root, the program does not.
    const fs::path loja = base() / "loja-do-sistema.pem";
    escrever(loja, do_sistema.certificado());
    setenv("SSL_CERT_FILE", loja.c_str(), 1);
    setenv("SSL_CERT_DIR", base().c_str(), 1);
    ajustes->raizes = embutidas;
    auto recusado = baixar(6, "s.png", servidor.url("/png"));
    EXPECT_TRUE(!recusado.ok() && recusado.texto_erro().starts_with("rede: ")) << texto(recusado);
    EXPECT_EQ(servidor.pedidos("/png"), 0);

    // No file of certificates anywhere on disk: the built-in set is all that is needed.
    setenv("SSL_CERT_FILE", (base() / "nao-existe.pem").c_str(), 1);
    setenv("SSL_CERT_DIR", (base() / "nao-existe").c_str(), 1);
    ajustes->raizes = embutidas + do_sistema.certificado();
    EXPECT_EQ(texto(baixar(6, "s.png", servidor.url("/png"))), "(sucesso)");
    EXPECT_EQ(conteudo(produto("00000006") / "s.png"), png);
    unsetenv("SSL_CERT_FILE");
    unsetenv("SSL_CERT_DIR");
}

TEST_F(Downloads, CorpoSemFimOuGrandeDemaisPara) {
    // A body that never ends (no length, chunk after chunk) and one announced too long
    // both fail in the body's own form once past the limit, and nothing is stored.
    ajustes->maximo_corpo = 1 << 20;
    teste::ServidorTeste servidor;
    std::vector<Pedaco> sem_fim{{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + png, 0ms}};
    for (int i = 0; i < 400; ++i) sem_fim.push_back({std::string(64 * 1024, 'x'), 0ms});
    servidor.rota("/sem-fim", sem_fim);
    servidor.rota("/anunciado", {{"HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\nConnection: close\r\n\r\n" + png, 0ms}});
    servidor.rota("/no-limite", resposta(200, png + std::string((1 << 20) - png.size(), 'x')));
    const std::string excedido = "corpo: resposta maior que 1048576 bytes";
    for (const char* caminho : {"/sem-fim", "/anunciado"}) {
        EXPECT_EQ(texto(baixar(7, "g.png", servidor.url(caminho))), excedido) << caminho;
        EXPECT_EQ(texto(baixar_logo(servidor.url(caminho))), excedido) << caminho;
    }
    EXPECT_FALSE(fs::exists(produto("00000007") / "g.png"));
    EXPECT_EQ(texto(baixar(7, "g.png", servidor.url("/no-limite"))), "(sucesso)");
    EXPECT_EQ(fs::file_size(produto("00000007") / "g.png"), 1u << 20);
}

TEST_F(Downloads, RedirecionamentoDeHttpsParaHttpEhSeguido) {
    teste::ServidorTeste simples;
    simples.rota("/png", resposta(200, png));
    teste::Autoridade raiz("Raiz de teste");
    auto id = raiz.emitir_servidor();
    teste::ServidorTeste seguro(&id);
    seguro.rota("/vai", resposta(301, "", "Location: " + simples.url("/png") + "\r\n"));
    ajustes->raizes = raiz.certificado();
    EXPECT_EQ(texto(baixar(4, "r.png", seguro.url("/vai"))), "(sucesso)");
    EXPECT_EQ(simples.pedidos("/png"), 1);
}

TEST_F(Downloads, DoisDownloadsSimultaneosDoMesmoArquivoDeixamUmArquivoInteiro) {
    teste::ServidorTeste servidor;
    // Two different, large, valid bodies sent in slices so the two transfers overlap.
    auto corpo = [](char marca) {
        std::string c = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3 << 20, marca);
        return c;
    };
    const std::string a = corpo('a'), b = corpo('b');
    auto em_fatias = [](const std::string& c) {
        std::vector<Pedaco> p{{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(c.size()) +
                                   "\r\nConnection: close\r\n\r\n",
                               0ms}};
        for (std::size_t i = 0; i < c.size(); i += 256 << 10) p.push_back({c.substr(i, 256 << 10), 5ms});
        return p;
    };
    servidor.rota("/a", em_fatias(a));
    servidor.rota("/b", em_fatias(b));

    for (int rodada = 0; rodada < 3; ++rodada) {
        std::vector<std::future<Resultado<json>>> fs_;
        for (int i = 0; i < 6; ++i)
            fs_.push_back(std::async(std::launch::async, [&, i] {
                return baixar(15, "mesmo.png", servidor.url(i % 2 ? "/a" : "/b"));
            }));
        for (auto& f : fs_) EXPECT_EQ(texto(f.get()), "(sucesso)");
        auto final = conteudo(produto("00000015") / "mesmo.png");
        EXPECT_TRUE(final == a || final == b) << "size " << final.size();
        EXPECT_FALSE(fs::exists(produto("00000015") / "mesmo.png.parcial"));
    }
}

}  // namespace
}  // namespace lumeno::imagens
