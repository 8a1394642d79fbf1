/*
 * Exercises the whole-file read, append and replace calls on real files, in a fresh folder under
 * /tmp made before each test and removed after it. What an append or a replacement left is read
 * back with a plain stream, so those checks do not lean on ler_arquivo. Error texts are compared
 * whole, with Linux's numbers. One test kills a forked child in the middle of a replacement to see
 * what stays on disk.
 */
#include "host/plataforma/arquivo_local.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace lumeno::plataforma {
namespace {

namespace fs = std::filesystem;

struct ArquivoLocal : ::testing::Test {
    fs::path pasta;
    void SetUp() override {
        char modelo[] = "/tmp/lumeno-arquivo-XXXXXX";
        pasta = ::mkdtemp(modelo);
    }
    void TearDown() override { fs::remove_all(pasta); }
    std::string ler(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Counts what sits directly in the folder, so a temporary file left behind shows up as one
    // entry too many.
    size_t entradas() { return size_t(std::distance(fs::directory_iterator(pasta), fs::directory_iterator())); }
};

TEST_F(ArquivoLocal, LerDistingueAusenteDeIlegivel) {
    auto r = ler_arquivo(pasta / "nada");
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.valor().has_value());

    // The length 3 keeps the NUL inside the text; without it the literal would end at x and the
    // bytes after a NUL would go untested.
    ASSERT_TRUE(substituir_arquivo(pasta / "a", std::string("x\0y", 3)).ok());
    r = ler_arquivo(pasta / "a");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r.valor(), std::string("x\0y", 3));

    r = ler_arquivo(pasta);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "Is a directory (os error 21)");
    // Here "a" is a regular file, so the lookup fails with ENOTDIR, which must not be taken for a
    // missing file.
    r = ler_arquivo(pasta / "a" / "b");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "Not a directory (os error 20)");
}

TEST_F(ArquivoLocal, AnexarCriaEAcrescentaNoFim) {
    ASSERT_TRUE(anexar_ao_arquivo(pasta / "l.log", "um\n\n").ok());
    ASSERT_TRUE(anexar_ao_arquivo(pasta / "l.log", "dois\n\n").ok());
    EXPECT_EQ(ler(pasta / "l.log"), "um\n\ndois\n\n");
    // The append creates a missing file but not a missing folder.
    auto s = anexar_ao_arquivo(pasta / "falta" / "l.log", "x");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.texto_erro(), "No such file or directory (os error 2)");
}

// Killed after the new bytes are on disk but before the rename: the old file stays
// whole, and a later replacement still works.
TEST_F(ArquivoLocal, SubstituirMortoAntesDeRenomearDeixaOArquivoAntigo) {
    ASSERT_TRUE(substituir_arquivo(pasta / "conf.ini", "antigo\n").ok());
    // SIGKILL cannot be caught, so the replacement has to die in a process of its own.
    pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        (void)substituir_arquivo(pasta / "conf.ini", std::string(100000, 'n'), [] { ::raise(SIGKILL); });
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    // Had the callback not run, the child would have left through _exit(0) and this check would
    // fail.
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(ler(pasta / "conf.ini"), "antigo\n");

    ASSERT_TRUE(substituir_arquivo(pasta / "conf.ini", "novo\n").ok());
    EXPECT_EQ(ler(pasta / "conf.ini"), "novo\n");
}

TEST_F(ArquivoLocal, SubstituirSemFalhaTrocaOConteudoEApagaOTemporario) {
    int chamadas = 0;
    ASSERT_TRUE(substituir_arquivo(pasta / "conf.ini", "um", [&] { ++chamadas; }).ok());
    ASSERT_TRUE(substituir_arquivo(pasta / "conf.ini", "dois", [&] {
                    ++chamadas;
                    // At this point the old file is still the one in place.
                    EXPECT_EQ(ler(pasta / "conf.ini"), "um");
                }).ok());
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(ler(pasta / "conf.ini"), "dois");
    EXPECT_EQ(entradas(), 1u);

    auto s = substituir_arquivo(pasta / "falta" / "conf.ini", "x");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.texto_erro(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace lumeno::plataforma
