// Batches and the database address where they lean on Linux: an address-space limit on
// a forked child, and a backslash that is part of a folder's name.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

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
        auto r = conferir_gzip(mente, std::size_t(1) << 30);
        ::_exit(!r.ok() && r.texto_erro().rfind("gunzip: ", 0) == 0 ? 0 : 3);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado)) << "the child died (signal " << WTERMSIG(estado) << ")";
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

// Peak resident size of this process since the last reset, in bytes.
std::size_t pico_residente() {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind("VmHWM:", 0) == 0) return std::size_t(std::stoull(linha.substr(6))) * 1024;
    return 0;
}

// Gzip members of 64 MiB of blanks each, one after the other: a few hundred kilobytes
// that inflate to gigabytes.
std::vector<std::uint8_t> bomba(std::size_t membros, const std::string& inicio) {
    const auto membro = gzip(std::string(std::size_t(64) << 20, ' '));
    auto gz = gzip(inicio);
    for (std::size_t i = 0; i < membros; ++i) gz.insert(gz.end(), membro.begin(), membro.end());
    return gz;
}

class LoteNaMemoria : public BancoTemporario {};

// Sent whole, or in pieces of 4 MiB through a batch in progress, as the page sends one.
Resultado<json> enviar(Servicos& servicos, const std::vector<std::uint8_t>& gz, bool em_pedacos) {
    Argumentos a;
    if (!em_pedacos) {
        a.por_bytes("gz", gz);
        return execute_sql_gz(a, servicos);
    }
    auto id = lote_abrir({}, servicos);
    if (!id.ok()) return id;
    a.por_texto("lote", id.valor().get<std::string>());
    constexpr std::size_t pedaco = std::size_t(4) << 20;
    for (std::size_t i = 0; i < gz.size(); i += pedaco) {
        a.por_bytes("gz", {gz.begin() + std::ptrdiff_t(i), gz.begin() + std::ptrdiff_t(std::min(gz.size(), i + pedaco))});
        if (auto r = lote_acrescentar(a, servicos); !r.ok()) return r;
    }
    return lote_aplicar(a, servicos);
}

TEST_F(LoteNaMemoria, UmaBombaDeUmGigaERecusadaEUmLoteGrandeRodaSemCrescerAMemoria) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(SOB_SANITIZADOR)
    GTEST_SKIP() << "a sanitizer's own allocations are not the batch's";
#endif
    servicos.obter<AjustesDoBanco>().maximo_lote = std::size_t(1) << 30;
    const auto acima = bomba(17, "INSERT INTO t(v) VALUES('a');");  // 1088 MiB, past a 1 GiB bound
    const auto abaixo = bomba(4, "INSERT INTO t(v) VALUES('b');");  // 256 MiB, runs
    pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        int falhas = 0;
        for (bool em_pedacos : {false, true}) {
            Direto(arquivo()).exec("DELETE FROM t");
            for (const auto* gz : {&acima, &abaixo}) {
                std::ofstream("/proc/self/clear_refs") << "5";
                const std::size_t antes = pico_residente();
                auto r = enviar(servicos, *gz, em_pedacos);
                const bool certo = gz == &acima
                                       ? r.texto_erro() == "gunzip: decompressed text larger than 1073741824 bytes"
                                       : r.ok();
                if (!certo) falhas |= 1;
                if (pico_residente() - antes > (std::size_t(64) << 20)) {
                    std::fprintf(stderr, "%s, %s: %zu MiB above\n", gz == &acima ? "past the bound" : "within it",
                                 em_pedacos ? "in pieces" : "whole", (pico_residente() - antes) >> 20);
                    falhas |= 2;
                }
            }
        }
        ::_exit(falhas);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado)) << "the child died (signal " << WTERMSIG(estado) << ")";
    EXPECT_EQ(WEXITSTATUS(estado) & 1, 0) << "a batch answered otherwise";
    EXPECT_EQ(WEXITSTATUS(estado) & 2, 0) << "a batch took more than 64 MiB";
    EXPECT_EQ(linhas("SELECT group_concat(v) FROM t"), "b");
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
