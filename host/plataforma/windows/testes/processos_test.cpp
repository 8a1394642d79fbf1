// Child processes on Windows: arguments that reach the child exactly as given, the
// outputs drained while it runs, exit codes, the companion's pipes and environment.
#include <gtest/gtest.h>

#include "host/plataforma/processo_com_tubos.hpp"
#include "host/plataforma/processos.hpp"
#include "host/plataforma/windows/testes/comum.hpp"

namespace lumeno::plataforma {
namespace {

using namespace teste;
using namespace std::chrono_literals;

// Blanks, quotes, backslashes before a quote and at the end, characters the command
// interpreter would act on, text that is not ASCII, an empty argument.
const std::vector<std::string> kArgumentosDificeis = {
    "simples", "com espaço", "\"entre aspas\"", "fim\\", "C:\\Pasta Com Espaço\\", "a\\\\\"b", "",
    "&|^%PATH%<>", "ção ☃ 😀", "\t",
};

// Builds the text that the child's "args" mode prints, each argument followed by one LF. An empty
// argument therefore shows as an empty line: {"a", "", "b"} gives "a\n\nb\n", and one that got
// lost or split on the way changes the text.
std::string uma_por_linha(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& a : v) s += a + "\n";
    return s;
}

// Sends the same list through both launchers, as each one has to turn it into a command line that
// the child splits back into the same pieces. saida_com_limite takes the program as the first
// element of the list.
TEST(Processos, ArgumentosChegamIntactos) {
    std::vector<std::string> comando{auxiliar().string(), "args"};
    comando.insert(comando.end(), kArgumentosDificeis.begin(), kArgumentosDificeis.end());
    EXPECT_EQ(processos_do_sistema()->saida_com_limite(comando, 8s), uma_por_linha(kArgumentosDificeis));

    // executar gets the program apart from the list, so here the list begins with the mode, not
    // with the executable.
    std::vector<std::string> argumentos{"args"};
    argumentos.insert(argumentos.end(), kArgumentosDificeis.begin(), kArgumentosDificeis.end());
    auto r = processos_do_sistema()->executar(auxiliar(), argumentos);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor().saida, uma_por_linha(kArgumentosDificeis));
}

TEST(Processos, SaidaComLimite) {
    auto p = processos_do_sistema();
    const std::string exe = auxiliar().string();
    // More than any pipe buffer: only a parent that drains while it waits gets it all.
    auto muito = p->saida_com_limite({exe, "muito", "1000000"}, 8s);
    // The optional is dereferenced on the next line, so an empty one has to stop the test here.
    ASSERT_TRUE(muito.has_value());
    EXPECT_EQ(muito->size(), 1000000u);
    // A failing child that printed still answers what it printed; its errors go nowhere.
    EXPECT_EQ(p->saida_com_limite({exe, "sai", "3", "nomes\r\n", "erro"}, 8s), "nomes\r\n");
    // No child can be started from a missing program or an empty command, and both answer nullopt.
    // The child above that ended with 3 still counted as an answer.
    EXPECT_EQ(p->saida_com_limite({"lumeno-programa-que-nao-existe", "x"}, 8s), std::nullopt);
    EXPECT_EQ(p->saida_com_limite({}, 8s), std::nullopt);
}

// A non-zero exit is still an ok() result: the child's 7 arrives in codigo. The result fails only
// in the second half, where there is no program to start.
TEST(Processos, ExecutarCapturaAsDuasSaidasEOCodigo) {
    auto p = processos_do_sistema();
    auto r = p->executar(auxiliar(), {"sai", "7", "impresso", "  sem papel  \r\n"});
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor().codigo, 7);
    EXPECT_EQ(r.valor().saida, "impresso");
    // The blanks and the CR LF around the text must survive: nothing is trimmed at this level.
    EXPECT_EQ(r.valor().erros, "  sem papel  \r\n");

    auto falta = p->executar(pasta_do_teste() / L"não-existe.exe", {});
    ASSERT_FALSE(falta.ok());
    // Only the ending is compared: 2 is the system's code for a file not found, and the text
    // before it may vary.
    EXPECT_TRUE(falta.texto_erro().ends_with(" (os error 2)")) << falta.texto_erro();
}

struct Tubos : ::testing::Test {
    // One test sets this variable in the test process itself. Removing it here, which also happens
    // after a failed assertion, keeps it from reaching children started by later tests.
    void TearDown() override { ::SetEnvironmentVariableW(L"LUMENO_TESTE_VAR", nullptr); }
    // Reports a failed start and returns null instead of stopping, since a fatal assertion cannot
    // be used in a function that returns a value. Callers must check the pointer before using it.
    std::unique_ptr<ProcessoComTubos> iniciar(std::vector<std::pair<std::string, std::string>> ambiente) {
        auto r = iniciar_com_tubos(auxiliar(), ambiente);
        EXPECT_TRUE(r.ok()) << r.texto_erro();
        return r.ok() ? std::move(r).valor() : nullptr;
    }
};

// The child echoes each line with its line end, so the first answer leaves it as "eco:{…}\r\n",
// and ler_linha must hand it over without the CR LF.
TEST_F(Tubos, UmaLinhaDeIdaEUmaDeVolta) {
    auto p = iniciar({{"AUXILIAR_MODO", "ecoa"}});
    ASSERT_TRUE(p && p->tem_entrada() && p->tem_saida());
    ASSERT_TRUE(p->escrever("{\"cmd\":\"versao\"}\r\ndepois\n").ok());
    // The end of its input is what makes the child leave its read loop and exit, which gives
    // esperar() below an end to wait for.
    p->fechar_entrada();
    auto linha = p->ler_linha();
    ASSERT_TRUE(linha.ok()) << linha.texto_erro();
    EXPECT_EQ(linha.valor(), "eco:{\"cmd\":\"versao\"}");
    p->esperar();
}

// Tells two outcomes apart: a child that ends without a byte gives an ok() result holding nullopt,
// while a line with the byte 0xFF, which never occurs in UTF-8, gives an error.
TEST_F(Tubos, FimSemRespostaEBytesQueNaoSaoTexto) {
    auto nada = iniciar({{"AUXILIAR_MODO", "nada"}});
    ASSERT_TRUE(nada);
    nada->fechar_entrada();
    auto r = nada->ler_linha();
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor(), std::nullopt);
    nada->esperar();

    auto invalido = iniciar({{"AUXILIAR_MODO", "invalido"}});
    ASSERT_TRUE(invalido);
    auto i = invalido->ler_linha();
    ASSERT_FALSE(i.ok());
    EXPECT_EQ(i.texto_erro(), "stream did not contain valid UTF-8");
}

// The two names differ only in case, which Windows ignores when it looks a variable up. The child
// asks for the upper-case name and must get the value given under the lower-case one.
TEST_F(Tubos, VariavelDadaSobrepoeADoHostSemDiferirMaiusculas) {
    ::SetEnvironmentVariableW(L"LUMENO_TESTE_VAR", L"do host");
    const std::string pasta = "C:\\Programas\\Zelvor ção\\acbr";
    auto p = iniciar({{"AUXILIAR_MODO", "env:LUMENO_TESTE_VAR"}, {"lumeno_teste_var", pasta}});
    ASSERT_TRUE(p);
    auto r = p->ler_linha();
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor(), pasta);
    p->esperar();

    // The host's own variables still reach the child.
    auto herdada = iniciar({{"AUXILIAR_MODO", "env:LUMENO_TESTE_VAR"}});
    ASSERT_TRUE(herdada);
    EXPECT_EQ(herdada->ler_linha().valor(), "do host");
}

TEST_F(Tubos, EscreverParaQuemJaSaiuFalhaComOTextoDoSistema) {
    auto p = iniciar({{"AUXILIAR_MODO", "nada"}});
    ASSERT_TRUE(p);
    // Waiting first makes sure that the child's end of the pipe is closed. Without it the write
    // could still be accepted while the child was ending, and the test would depend on timing.
    p->esperar();
    auto s = p->escrever(std::string(100000, 'x'));
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.texto_erro().find(" (os error "), std::string::npos) << s.texto_erro();
}

TEST(TubosSemPrograma, FalhaAoIniciarComOTextoDoSistema) {
    auto r = iniciar_com_tubos(pasta_do_teste() / L"bin" / L"tarnel.exe", {});
    ASSERT_FALSE(r.ok());
    // Code 3 is a missing folder and 2 a missing file, so the test holds whether or not a "bin"
    // folder stands beside the test program.
    EXPECT_TRUE(r.texto_erro().ends_with(" (os error 3)") || r.texto_erro().ends_with(" (os error 2)"))
        << r.texto_erro();
}

}  // namespace
}  // namespace lumeno::plataforma
