// The downloads over TLS: only the configured roots are trusted, and an https page may
// send the client on to http.
#include "host/imagens/baixar_teste.hpp"

namespace lumeno::imagens::teste_downloads {
namespace {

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

    // The same server, once its root is gone from the set, is refused too, even over
    // the connection it kept open after a picture checked against the old set.
    aceito.rota("/viva", teste::resposta_viva(200, png));
    ASSERT_EQ(texto(baixar(3, "vivo.png", aceito.url("/viva"))), "(sucesso)");
    ajustes->raizes = estranha.certificado();
    auto sem_raiz = baixar(3, "ok2.png", aceito.url("/png"));
    EXPECT_TRUE(!sem_raiz.ok() && sem_raiz.texto_erro().starts_with("rede: ")) << texto(sem_raiz);
    auto sem_raiz_viva = baixar(3, "ok3.png", aceito.url("/viva"));
    EXPECT_TRUE(!sem_raiz_viva.ok() && sem_raiz_viva.texto_erro().starts_with("rede: ")) << texto(sem_raiz_viva);
    EXPECT_EQ(aceito.pedidos("/viva"), 1);
    EXPECT_EQ(fs::exists(produto("00000003") / "ok2.png"), false);
    EXPECT_EQ(fs::exists(produto("00000003") / "ok3.png"), false);
}

TEST_F(Downloads, TlsDeCadaImagemEhSoDela) {
    // Over https too each picture has its own connection: no TLS session carried over.
    teste::Autoridade raiz("Raiz de teste");
    auto id = raiz.emitir_servidor();
    teste::ServidorTeste seguro(&id);
    seguro.rota("/viva", teste::resposta_viva(200, png));
    ajustes->raizes = raiz.certificado();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(texto(baixar(5, "t" + std::to_string(i) + ".png", seguro.url("/viva"))), "(sucesso)") << i;
    EXPECT_EQ(seguro.conexoes(), 10);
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

}  // namespace
}  // namespace lumeno::imagens::teste_downloads
