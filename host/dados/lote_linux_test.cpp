// Batches and the database address where they lean on Linux: an address-space limit on
// a forked child, and a backslash that is part of a folder's name.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/dados/endereco.hpp"
#include "host/dados/lote.hpp"
#include "host/dados/teste_banco.hpp"

// clang tells of its sanitizers only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SOB_SANITIZADOR 1
#endif
#endif

namespace lumeno::dados::teste {
namespace {

TEST(LoteGzip, OTamanhoQueOFimDoGzipDizNaoEhReservado) {
    // A tiny stream whose trailer claims 4 GiB, inflated in a child whose address space
    // leaves no room for a reservation of that claim: it must fail as a damaged stream,
    // not run out of memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(SOB_SANITIZADOR)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
    auto mente = gzip("SELECT 1;");
    for (std::size_t i = mente.size() - 4; i < mente.size(); ++i) mente[i] = 0xFF;
    pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        rlimit limite{std::size_t(512) << 20, std::size_t(512) << 20};
        ::setrlimit(RLIMIT_AS, &limite);
        auto r = descompactar_gzip(mente, std::size_t(1) << 30);
        ::_exit(!r.ok() && r.texto_erro().rfind("gunzip: ", 0) == 0 ? 0 : 3);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado)) << "the child died (signal " << WTERMSIG(estado) << ")";
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

// On Linux a backslash belongs to the folder's name: the address must still name the
// file in the db folder that was created, not a different path.
TEST_F(Endereco, BarraInvertidaNoNomeDaPastaContinuaNomeandoOMesmoArquivo) {
    auto base = raiz / "C:\\PDV";
    auto r = url(base);
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_TRUE(std::filesystem::is_directory(base / "db"));
    EXPECT_EQ(r.valor(), "sqlite:" + (base / "db" / "data.db").string());
}

}  // namespace
}  // namespace lumeno::dados::teste
