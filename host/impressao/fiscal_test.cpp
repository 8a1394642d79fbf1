#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "host/impressao/comandos.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::impressao {
namespace {

namespace fs = std::filesystem;

// A resource folder whose bin/tarnel is a stand-in shell script (or a link to the
// real companion), called through the command exactly as the channel does.
std::string muitas_linhas(int n, const std::string& linha) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "\n" : "") + linha;
    return s;
}

struct Fiscal : ::testing::Test {
    fs::path recursos = fs::temp_directory_path() / ("fiscal-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Servicos servicos;
    void SetUp() override {
        fs::remove_all(recursos);
        fs::create_directories(recursos / "bin");
        servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(recursos, recursos, fs::temp_directory_path()));
    }
    void TearDown() override { fs::remove_all(recursos); }
    void companheiro(const std::string& script) {
        auto p = recursos / "bin" / "tarnel";
        std::ofstream(p) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    Resultado<json> chamar(const std::string& comando) {
        Argumentos a;
        a.por_texto("comando", comando);
        return fiscal(a, servicos);
    }
    // The same call, where the fault being pinned is a call that never returns: past the
    // deadline the test program ends with a failure instead of hanging.
    Resultado<json> chamar_sem_travar(const std::string& comando) {
        auto p = std::make_shared<std::promise<Resultado<json>>>();
        auto f = p->get_future();
        std::thread([this, comando, p] { p->set_value(chamar(comando)); }).detach();
        if (f.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            std::fprintf(stderr, "fiscal travou com o comando de %zu bytes\n", comando.size());
            std::_Exit(1);
        }
        return f.get();
    }
};

TEST_F(Fiscal, CompanheirosSubstitutos) {
    struct Caso {
        const char* nome;
        std::string script;
        std::string comando;
        std::string resposta;  // result, or error text prefixed by "!"
    };
    const Caso casos[] = {
        {"silencioso", "cat >/dev/null", "{}", "!o sidecar não respondeu"},
        {"duas linhas: só a primeira", "read l; echo \"um:$l\"; echo dois", "abc", "um:abc"},
        {"CRLF cortado", "read l; printf 'r\\r\\n'", "x", "r"},
        {"linha sem LF no fim", "cat >/dev/null; printf 'parcial'", "x", "parcial"},
        {"lento", "cat >/dev/null; sleep 1; echo tarde", "x", "tarde"},
        {"vê ACBR_DIR", "cat >/dev/null; echo \"$ACBR_DIR\"", "x", ""},  // filled below
        {"linha com LF vira duas", "read a; read b; echo \"$a|$b\"", "um\ndois", "um|dois"},
        {"não UTF-8", "cat >/dev/null; printf '\\377\\n'", "x", "!falha ao ler a resposta: stream did not contain valid UTF-8"},
        {"comando intacto", "IFS= read -r l; printf '%s\\n' \"[$l]\"", "  com brancos  ", "[  com brancos  ]"},
        {"linha vazia é uma resposta", "cat >/dev/null; echo; echo depois", "x", ""},
        {"linha maior que o buffer de leitura", "cat >/dev/null; head -c 20000 /dev/zero | tr '\\0' a; echo; echo b", "x",
         std::string(20000, 'a')},
        {"acento partido entre duas leituras", "cat >/dev/null; head -c 8191 /dev/zero | tr '\\0' a; printf '\\303\\251\\n'",
         "x", std::string(8191, 'a') + "\u00e9"},
        {"bytes ruins depois da primeira linha não são lidos", "cat >/dev/null; printf 'ok\\n\\377\\n'", "x", "ok"},
        // Past the first line nothing is read: a companion that keeps writing far beyond a
        // pipe's buffer, or answers before it has read a large command, must not freeze.
        {"escreve muito depois da primeira", "read l; echo primeira; yes muito | head -c 1000000; sleep 0.2", "x",
         "primeira"},
        {"responde antes de ler um comando grande", "read l; echo cedo; head -c 300000 /dev/zero; cat >/dev/null",
         muitas_linhas(4000, std::string(200, 'c')), "cedo"},
    };
    for (const auto& c : casos) {
        companheiro(c.script);
        auto r = chamar_sem_travar(c.comando);
        std::string esperado = std::string(c.nome) == "vê ACBR_DIR" ? (recursos / "acbr").string() : c.resposta;
        if (!esperado.empty() && esperado[0] == '!') {
            ASSERT_FALSE(r.ok()) << c.nome;
            EXPECT_EQ(r.texto_erro(), esperado.substr(1)) << c.nome;
        } else {
            ASSERT_TRUE(r.ok()) << c.nome << ": " << r.texto_erro();
            EXPECT_EQ(r.valor(), json(esperado)) << c.nome;
        }
    }
}

TEST(FiscalTextos, FalhasDaResposta) {
    EXPECT_EQ(erro_ler_resposta("stream did not contain valid UTF-8"), "falha ao ler a resposta: stream did not contain valid UTF-8");
    EXPECT_EQ(erro_sem_resposta(), "o sidecar não respondeu");
}

TEST_F(Fiscal, CompanheiroQueSaiSemLer) {
    companheiro("exit 0");
    // Far beyond a pipe's buffer, so the write meets the closed end.
    auto r = chamar(std::string(1 << 20, 'x'));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "falha ao enviar o comando: Broken pipe (os error 32)");
}

TEST_F(Fiscal, FalhasAntesDeIniciar) {
    auto r = chamar("{}");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "sidecar fiscal não encontrado em " + (recursos / "bin" / "tarnel").string());

    std::ofstream(recursos / "bin" / "tarnel") << "sem permissão de execução";
    fs::permissions(recursos / "bin" / "tarnel", fs::perms::owner_read | fs::perms::owner_write);
    auto s = chamar("{}");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.texto_erro(), "não foi possível iniciar o sidecar: Permission denied (os error 13)");

    Servicos sem;
    sem.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(std::nullopt, std::nullopt, fs::temp_directory_path()));
    Argumentos a;
    a.por_texto("comando", "{}");
    auto t = fiscal(a, sem);
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.texto_erro().rfind("pasta de recursos indisponível: ", 0), 0u);
}

TEST_F(Fiscal, ComOCompanheiroDeVerdade) {
    fs::create_symlink(TARNEL_BIN, recursos / "bin" / "tarnel");
    auto r = chamar("{\"cmd\":\"versao\"}");
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    // No library under acbr/: the companion's error answer is still a successful result.
    EXPECT_EQ(r.valor(), json("{\"ok\":false,\"erro\":\"biblioteca não encontrada em " + (recursos / "acbr").string() +
                              "/nfe/linux-x64/libacbrnfe64.so\"}"));
    fs::create_directories(recursos / "acbr");
    fs::create_directory_symlink(fs::path(SUBSTITUTA_NORMAL) / "nfe", recursos / "acbr" / "nfe");
    auto ok = chamar("{\"cmd\":\"versao\"}");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.valor(), json(R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":"1.2.3"})"));
    // Two lines in one command: the companion answers both, only the first comes back.
    auto duas = chamar("{}\n{\"cmd\":\"versao\"}");
    ASSERT_TRUE(duas.ok()) << duas.texto_erro();
    EXPECT_EQ(duas.valor(), json(R"({"ok":false,"erro":"comando inválido: missing field `cmd` at line 1 column 2"})"));
    // Each of 3,000 lines gets an answer, far more than a pipe holds: the first comes back
    // and the next call still answers.
    auto tres_mil = chamar_sem_travar(muitas_linhas(3000, "{}"));
    ASSERT_TRUE(tres_mil.ok()) << tres_mil.texto_erro();
    EXPECT_EQ(tres_mil.valor(), json(R"({"ok":false,"erro":"comando inválido: missing field `cmd` at line 1 column 2"})"));
    auto depois = chamar_sem_travar("{\"cmd\":\"versao\"}");
    ASSERT_TRUE(depois.ok());
    EXPECT_EQ(depois.valor(), json(R"({"ok":true,"nome":"ACBrLibNFe Substituta","versao":"1.2.3"})"));
    auto branco = chamar("   ");
    ASSERT_FALSE(branco.ok());
    EXPECT_EQ(branco.texto_erro(), "o sidecar não respondeu");
}

}  // namespace
}  // namespace lumeno::impressao
