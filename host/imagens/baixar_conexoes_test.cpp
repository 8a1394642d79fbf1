// The clients' connections: each download has its own, so nothing one download meets on
// its connection reaches another.
#include "host/imagens/baixar_teste.hpp"

#ifdef _WIN32
#include <future>

#include "host/imagens/cliente_http.hpp"
#endif

namespace lumeno::imagens::teste_downloads {
namespace {

TEST_F(Downloads, CadaDownloadTemSuaPropriaConexao) {
    // Pictures and the logo from one server that would keep its connections: each
    // download opens its own and leaves none behind for the next.
    teste::ServidorTeste servidor;
    servidor.rota("/viva", teste::resposta_viva(200, png));
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(texto(baixar(9, "v" + std::to_string(i) + ".png", servidor.url("/viva"))), "(sucesso)") << i;
    EXPECT_EQ(texto(baixar_logo(servidor.url("/viva"))), "(sucesso)");
    EXPECT_EQ(servidor.pedidos("/viva"), 21);
    EXPECT_EQ(servidor.conexoes(), 21);
    EXPECT_EQ(conteudo(produto("00000009") / "v19.png"), png);
}

TEST_F(Downloads, ConexaoQueFalhaSoLevaSuaImagem) {
    // One cut in the middle of a body fails that picture alone; one that stalls ends at
    // the picture's own limit and is not sent again; the next picture is fine each time.
    teste::ServidorTeste servidor;
    servidor.rota("/viva", teste::resposta_viva(200, png));
    servidor.rota("/cortada", {{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: keep-alive\r\n\r\n" + png, 0ms, true}});
    servidor.rota("/muda", {{"", 20s}});
    struct Passo {
        const char* caminho;
        std::string esperado;  // "" = success; otherwise a prefix of the failure
    };
    const Passo passos[] = {
        {"/viva", ""}, {"/cortada", "corpo: "}, {"/viva", ""}, {"/muda", "rede: "}, {"/viva", ""},
    };
    int n = 0;
    for (const auto& p : passos) {
        SCOPED_TRACE(std::to_string(n) + " " + p.caminho);
        ajustes->limite_imagem = p.esperado == "rede: " ? limite_curto : limite_largo;
        auto r = baixar(11, "c" + std::to_string(n++) + ".png", servidor.url(p.caminho));
        if (p.esperado.empty()) EXPECT_EQ(texto(r), "(sucesso)");
        else EXPECT_TRUE(!r.ok() && r.texto_erro().starts_with(p.esperado)) << texto(r);
        EXPECT_EQ(servidor.conexoes(), n);
    }
    EXPECT_EQ(servidor.pedidos("/muda"), 1) << "a stalled request is not sent again";

    // A server that answers one request per connection serves every picture.
    teste::ServidorTeste avaro;
    avaro.rota("/viva", teste::resposta_viva(200, png));
    avaro.atender_por_conexao(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(texto(baixar(12, "a" + std::to_string(i) + ".png", avaro.url("/viva"))), "(sucesso)") << i;
    EXPECT_EQ(avaro.conexoes(), 5);
    EXPECT_EQ(avaro.pedidos("/viva"), 5);
}

#ifdef _WIN32
TEST_F(Downloads, SessoesGuardadasUmaPorDownloadAoMesmoTempo) {
    // The sessions outlive their downloads, and no more are opened than downloads run at
    // once (earlier cases may have left some).
    teste::ServidorTeste servidor;
    servidor.rota("/viva", teste::resposta_viva(200, png));
    const std::size_t antes = sessoes_abertas();
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(texto(baixar(13, "s" + std::to_string(i) + ".png", servidor.url("/viva"))), "(sucesso)") << i;
    EXPECT_LE(sessoes_abertas() - antes, 1u);
    for (int rodada = 0; rodada < 3; ++rodada) {
        std::vector<std::future<Resultado<json>>> juntos;
        for (int i = 0; i < 6; ++i)
            juntos.push_back(std::async(std::launch::async, [&, i] {
                return baixar(13, "j" + std::to_string(rodada * 6 + i) + ".png", servidor.url("/viva"));
            }));
        for (auto& j : juntos) EXPECT_EQ(texto(j.get()), "(sucesso)");
    }
    EXPECT_LE(sessoes_abertas() - antes, 6u);
    EXPECT_EQ(servidor.pedidos("/viva"), 38);
}
#endif

}  // namespace
}  // namespace lumeno::imagens::teste_downloads
