/*
 * Checks the raw queue job and the printing commands against a recording fake, a CUPS server run
 * for the tests, and setups with no reachable server or no registered services. The fake pins the
 * exact calls made for each failing step, while the server shows that bytes arrive unaltered and
 * that an empty job does not linger. The server's tests share one instance, started before the
 * first of them and deleted after the last.
 */
#include <gtest/gtest.h>

#include "host/impressao/comandos.hpp"
#include "host/impressao/falsos_teste.hpp"
#include "host/plataforma/teste/servidor_cups.hpp"

namespace lumeno::impressao {
namespace {

using teste::bytes_de_teste;
using teste::SpoolerFalso;
using L = std::vector<std::string>;

TEST(ImprimirFilaRaw, CadaFalhaEncerraSoOQueFoiIniciado) {
    // Once the write is reached, the calls are the same whether it fails, falls short or succeeds,
    // so four of the cases expect this full list.
    const L tudo{"abrir Elgin", "documento", "pagina", "escrever", "fim da pagina", "fim do documento", "fechar"};
    struct Caso {
        std::string falha_em;
        size_t aceita;
        std::string texto;  // empty: success
        L chamadas;
    } casos[] = {
        {"abrir", SIZE_MAX, "abrir a fila \"Elgin\": O nome da impressora é inválido.", L{"abrir Elgin"}},
        {"documento", SIZE_MAX, "iniciar o documento: O nome da impressora é inválido.",
         L{"abrir Elgin", "documento", "fechar"}},
        {"pagina", SIZE_MAX, "iniciar a página: O nome da impressora é inválido.",
         L{"abrir Elgin", "documento", "pagina", "fim do documento", "fechar"}},
        {"escrever", SIZE_MAX, "enviar os bytes: O nome da impressora é inválido.", tudo},
        {"", 100, "o spooler aceitou 100 de 600 bytes", tudo},
        {"", 0, "o spooler aceitou 0 de 600 bytes", tudo},
        {"", SIZE_MAX, "", tudo},
    };
    // Each case gets a new fake, so its record starts empty and the comparison covers that job's
    // calls alone.
    for (const auto& c : casos) {
        SpoolerFalso spooler;
        spooler.falha_em = c.falha_em;
        spooler.aceita = c.aceita;
        spooler.mensagem = "O nome da impressora é inválido.";
        auto r = imprimir_fila_raw("Elgin", bytes_de_teste(600), spooler);
        if (c.texto.empty()) {
            EXPECT_TRUE(r.ok()) << r.texto_erro();
        } else {
            ASSERT_FALSE(r.ok()) << c.falha_em;
            EXPECT_EQ(r.texto_erro(), c.texto);
        }
        EXPECT_EQ(spooler.registro.chamadas, c.chamadas) << c.falha_em << " " << c.aceita;
    }
}

// A real CUPS server with a raw queue that delivers to a listener of the test.
class FilaCups : public ::testing::Test {
protected:
    // `release()` hands the server to a raw static pointer, which TearDownTestSuite deletes. If
    // the start fails, the pointer stays null and the reason is kept for SetUp to report.
    static void SetUpTestSuite() {
        std::string motivo;
        servidor_ = teste::ServidorCups::iniciar(motivo).release();
        if (!servidor_) motivo_ = motivo;
    }
    static void TearDownTestSuite() {
        delete servidor_;
        servidor_ = nullptr;
    }
    // A fatal failure here makes the test framework skip the test body, so no test dereferences a
    // null server.
    void SetUp() override { ASSERT_NE(servidor_, nullptr) << "servidor CUPS de teste: " << motivo_; }

    // Runs a command as the table would, with services built anew for each call. The paths are
    // managed separately because `registrar` adds only the spooler, the ports and the processes.
    static Resultado<json> chamar(Resultado<json> (*comando)(const Argumentos&, Servicos&), std::string impressora,
                                  std::vector<std::uint8_t> bytes) {
        Servicos servicos;
        servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(std::nullopt, std::nullopt, "/tmp"));
        registrar(servicos);
        Argumentos args;
        args.por_texto("impressora", std::move(impressora));
        args.por_bytes("bytes", std::move(bytes));
        return comando(args, servicos);
    }

    static inline teste::ServidorCups* servidor_ = nullptr;
    static inline std::string motivo_;
};

TEST_F(FilaCups, TrabalhoRawChegaSemMudanca) {
    std::vector<std::uint8_t> bytes;
    for (int volta = 0; volta < 3; ++volta)
        for (int b = 0; b < 256; ++b) bytes.push_back(std::uint8_t(b));  // 0x00, 0x0A, 0x0D, 0x1B among them
    // The job totals 774 bytes: three rounds of all 256 values plus these six.
    bytes.insert(bytes.end(), {0x0A, 0x00, 0x0A, 0x1D, 0x56, 0x00});
    // The queue name carries leading spaces and a trailing tab, and the job must still reach the
    // queue.
    auto r = chamar(imprimir_bytes, std::string("  ") + teste::ServidorCups::fila + "\t", bytes);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_TRUE(r.valor().is_null());
    auto recebido = servidor_->proximo_trabalho();
    ASSERT_TRUE(recebido.has_value());
    EXPECT_EQ(*recebido, std::string(bytes.begin(), bytes.end()));
}

TEST_F(FilaCups, FilaDesconhecidaRespondeAbrirAFila) {
    auto r = chamar(imprimir_bytes, "fila_que_nao_existe", bytes_de_teste(10));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "abrir a fila \"fila_que_nao_existe\": The printer or class does not exist.");
}

TEST_F(FilaCups, DocumentoSemDadosNaoFicaNaFila) {
    // A job whose data never arrives is cancelled when the document ends.
    auto spooler = plataforma::spooler_do_sistema();
    auto aberta = spooler->abrir(teste::ServidorCups::fila);
    ASSERT_TRUE(aberta.ok()) << aberta.texto_erro();
    auto& fila = *aberta.valor();
    ASSERT_TRUE(fila.iniciar_documento("Zelvor PDV - cupom", plataforma::FormatoDoDocumento::Bruto).ok());
    // Seeing one pending job first proves that it existed, so the zero below comes from ending the
    // document and not from a job that was never created.
    EXPECT_EQ(servidor_->trabalhos_pendentes(), 1);
    fila.terminar_documento();
    fila.fechar();
    EXPECT_EQ(servidor_->trabalhos_pendentes(), 0);
}

}  // namespace
}  // namespace lumeno::impressao

namespace lumeno::impressao {
namespace {

// The variable stays set for the rest of the process, so anything that contacts CUPS later would
// see this address too.
TEST(FilaSemServidor, RespondeAbrirAFilaComAMensagemDoSpooler) {
    ::setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // nothing listens there
    auto spooler = plataforma::spooler_do_sistema();
    auto r = imprimir_fila_raw("EPSON", teste::bytes_de_teste(10), *spooler);
    ASSERT_FALSE(r.ok());
    const std::string prefixo = "abrir a fila \"EPSON\": ";
    EXPECT_EQ(r.texto_erro().substr(0, prefixo.size()), prefixo);
    // Only the prefix is compared exactly; what follows is the spooler's own message, which merely
    // has to be present.
    EXPECT_GT(r.texto_erro().size(), prefixo.size());
}

TEST(Comandos, TrabalhoQueTerminaMalRespondeOTextoDaImpressao) {
    Servicos vazio;  // no platform services: the work throws
    Argumentos args;
    args.por_texto("impressora", "EPSON");
    args.por_bytes("bytes", {1, 2, 3});
    for (auto comando : {imprimir_bytes, imprimir_pdf}) {
        auto r = comando(args, vazio);
        ASSERT_FALSE(r.ok());
        // `rfind` from position 0 returning 0 means that the text starts with this prefix; the
        // exception's wording after it is left open.
        EXPECT_EQ(r.texto_erro().rfind("a impressão não pôde ser executada: ", 0), 0u) << r.texto_erro();
    }
    // The listing commands turn the same exception into a successful empty array, unlike the
    // printing commands above.
    for (auto comando : {list_printers, list_ports}) {
        auto r = comando(Argumentos{}, vazio);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.valor(), json::array());
    }
}

}  // namespace
}  // namespace lumeno::impressao
