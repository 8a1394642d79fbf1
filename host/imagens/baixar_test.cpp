// The two downloads against loopback servers: the order of checks, the texts of each
// failure, what is stored, and overlapping downloads of one file.
#include "host/imagens/baixar_teste.hpp"

#include <future>

namespace lumeno::imagens::teste_downloads {
namespace {

// One server answer and what each of the two commands makes of it; their texts differ because only
// img_baixar reports the first bytes.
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
    // The 204 answer is not an HTTP failure to the client: its empty body reaches the image check
    // and fails there, with no bytes to list. The "rede: " cases fail before a body is being read
    // and the "corpo: " cases while it is. The bytes shown for /gif11 and /riff are how a GIF and
    // a WebP begin, so four familiar bytes do not make an image.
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
        // Cleared for each case, since the check that img does not exist would otherwise find what
        // an earlier success stored.
        fs::remove_all(base() / "img");
        // Only the stalled cases are meant to reach the time limit, so only they get the short
        // one; elsewhere it could turn a slow machine into a false failure.
        ajustes->limite_imagem = ajustes->limite_logo = c.parado ? limite_curto : limite_largo;
        auto r = baixar(7, "001_foto.png", servidor.url(c.caminho));
        auto l = baixar_logo(servidor.url(c.caminho));
        if (c.prefixo) {
            EXPECT_TRUE(!r.ok() && r.texto_erro().starts_with(c.imagem)) << texto(r);
            EXPECT_TRUE(!l.ok() && l.texto_erro().starts_with(c.logo)) << texto(l);
            // Strictly longer than the prefix, so a bare "rede: " with no reason after it fails.
            EXPECT_GT(r.texto_erro().size(), c.imagem.size()) << "the client's description follows";
        } else {
            EXPECT_EQ(r.ok() ? "" : r.texto_erro(), c.imagem);
            EXPECT_EQ(l.ok() ? "" : l.texto_erro(), c.logo);
        }
        const fs::path arquivo = produto("00000007") / "001_foto.png";
        const fs::path logo = base() / "img" / "empresa" / "logo";
        if (c.imagem.empty()) {
            // Only /webp12 has a body of its own; the other successes, the redirect included, must
            // end in the same PNG bytes.
            EXPECT_EQ(conteudo(arquivo), c.caminho == std::string("/webp12") ? bytes("RIFF\x04\x00\x00\x00WEBP") : png);
            EXPECT_EQ(conteudo(logo), conteudo(arquivo));
        } else {
            // A refused download stores nothing, not even a folder or a partial file.
            EXPECT_FALSE(fs::exists(base() / "img"));
        }
        // Checked after success too: the rename must have taken the partial file away.
        EXPECT_FALSE(fs::exists(produto("00000007") / "001_foto.png.parcial"));
        EXPECT_FALSE(fs::exists(base() / "img" / "empresa" / "logo.parcial"));
    }
}

TEST_F(Downloads, EnderecosQueNaoSaoHttpNemHttps) {
    // Schemes the client does not serve, and text that is no address, take the same "rede: " form
    // as a failed connection.
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x.png", "gopher://127.0.0.1/", "nada disso"}) {
        auto r = baixar(7, "a.png", url);
        EXPECT_TRUE(!r.ok() && r.texto_erro().starts_with("rede: ")) << url << ": " << texto(r);
    }
    // Counts on nothing listening on port 1 of the loopback address, so the connection itself
    // fails.
    auto fechada = baixar(7, "a.png", "http://127.0.0.1:1/x.png");
    EXPECT_TRUE(!fechada.ok() && fechada.texto_erro().starts_with("rede: ")) << texto(fechada);
    EXPECT_FALSE(fs::exists(base() / "img"));
}

TEST_F(Downloads, ONomeAntesDaUrlVazia) {
    // Name and address are both bad here, and the name's message must win. The next line adds a
    // bad id, which still goes unmentioned.
    EXPECT_EQ(texto(baixar(7, "../x.png", "")), R"(nome de arquivo recusado: "../x.png")");
    EXPECT_EQ(texto(baixar(0, "  ", "  ")), R"(nome de arquivo recusado: "  ")");
    EXPECT_EQ(texto(baixar(7, "a.png", "")), "url vazia");
    // The id 0 is not reported, because the blank address ends the call before the product folder
    // is worked out. Tabs are trimmed like blanks.
    EXPECT_EQ(texto(baixar(0, "a.png", " \t ")), "url vazia");
    EXPECT_EQ(texto(baixar_logo("")), "url vazia");
    EXPECT_EQ(texto(baixar_logo("   ")), "url vazia");
}

TEST_F(Downloads, ProdutoZeroRecusadoDepoisDoDownload) {
    teste::ServidorTeste servidor;
    rotas_de_teste(servidor);
    EXPECT_EQ(texto(baixar(0, "a.png", servidor.url("/png"))), "produto_id inválido: 0");
    // The one request shows that the id is judged after the download; a check moved ahead of it
    // would leave this count at 0.
    EXPECT_EQ(servidor.pedidos("/png"), 1);
    EXPECT_FALSE(fs::exists(base() / "img"));
}

TEST_F(Downloads, NomeComEspacosGuardaOAparadoELogoSubstituiOAnterior) {
    teste::ServidorTeste servidor;
    rotas_de_teste(servidor);
    // The name is trimmed before use, so the file is 001_x.png without the blanks.
    ASSERT_EQ(texto(baixar(42, "  001_x.png ", servidor.url("/png"))), "(sucesso)");
    EXPECT_EQ(conteudo(produto("00000042") / "001_x.png"), png);

    fs::create_directories(base() / "img" / "empresa");
    escrever(base() / "img" / "empresa" / "logo", "logo antigo");
    // A leftover under the partial name makes the first exclusive creation fail with EEXIST, so
    // this download goes through the branch of gravar_por_parcial that removes it and creates the
    // file again.
    escrever(base() / "img" / "empresa" / "logo.parcial", "restos");
    ASSERT_EQ(texto(baixar_logo(" " + servidor.url("/png") + " ")), "(sucesso)");
    EXPECT_EQ(conteudo(base() / "img" / "empresa" / "logo"), png);
    EXPECT_FALSE(fs::exists(base() / "img" / "empresa" / "logo.parcial"));
}

TEST_F(Downloads, CorpoSemFimOuGrandeDemaisPara) {
    // A body that never ends (no length, chunk after chunk) and one announced too long
    // both fail in the body's own form once past the limit, and nothing is stored.
    ajustes->maximo_corpo = 1 << 20;
    teste::ServidorTeste servidor;
    // The body starts as a valid PNG, so the image check could not be what refuses it.
    std::vector<Pedaco> sem_fim{{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + png, 0ms}};
    // 400 pieces of 64 KB are 25 MB, far past the 1 MB limit yet finite, so the server's script
    // ends even if the client fails to stop.
    for (int i = 0; i < 400; ++i) sem_fim.push_back({std::string(64 * 1024, 'x'), 0ms});
    servidor.rota("/sem-fim", sem_fim);
    // Only the few PNG bytes follow the header, so the size error has to come from the announced
    // length, which is also too big for 32 bits.
    servidor.rota("/anunciado", {{"HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\nConnection: close\r\n\r\n" + png, 0ms}});
    // Exactly 1048576 bytes with the PNG start counted in: the limit itself is still accepted.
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

TEST_F(Downloads, DoisDownloadsSimultaneosDoMesmoArquivoDeixamUmArquivoInteiro) {
    teste::ServidorTeste servidor;
    // Two different, large, valid bodies sent in slices so the two transfers overlap.
    auto corpo = [](char marca) {
        // Filled with a single letter, so a file mixed from both bodies, or a cut one, equals
        // neither. Each is 8 + 3145728 bytes.
        std::string c = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3 << 20, marca);
        return c;
    };
    const std::string a = corpo('a'), b = corpo('b');
    auto em_fatias = [](const std::string& c) {
        std::vector<Pedaco> p{{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(c.size()) +
                                   "\r\nConnection: close\r\n\r\n",
                               0ms}};
        // 3145736 bytes in slices of 262144 make 12 full ones and a last one of 8 bytes.
        for (std::size_t i = 0; i < c.size(); i += 256 << 10) p.push_back({c.substr(i, 256 << 10), 5ms});
        return p;
    };
    servidor.rota("/a", em_fatias(a));
    servidor.rota("/b", em_fatias(b));

    for (int rodada = 0; rodada < 3; ++rodada) {
        std::vector<std::future<Resultado<json>>> fs_;
        // Six downloads a round, three of each body. std::launch::async matters: the default
        // policy may put a call off until get(), and the downloads would then run one after
        // another without overlapping.
        for (int i = 0; i < 6; ++i)
            fs_.push_back(std::async(std::launch::async, [&, i] {
                return baixar(15, "mesmo.png", servidor.url(i % 2 ? "/a" : "/b"));
            }));
        // Every download must succeed, even one whose file another replaces a moment later.
        // Waiting for all of them also means that nobody is writing when the file is read below.
        for (auto& f : fs_) EXPECT_EQ(texto(f.get()), "(sucesso)");
        auto final = conteudo(produto("00000015") / "mesmo.png");
        // Which writer comes last is not fixed, so either body is right as long as it is whole.
        EXPECT_TRUE(final == a || final == b) << "size " << final.size();
        EXPECT_FALSE(fs::exists(produto("00000015") / "mesmo.png.parcial"));
    }
}

}  // namespace
}  // namespace lumeno::imagens::teste_downloads
