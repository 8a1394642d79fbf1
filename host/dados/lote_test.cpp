// SQL batches: the gzip stream, the script's own commits, and what a failure keeps.
// Also the database address they open.
#include <zlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::vector<std::uint8_t> gzip(const std::string& texto) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> saida(deflateBound(&z, texto.size()) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.data()));
    z.avail_in = uInt(texto.size());
    z.next_out = saida.data();
    z.avail_out = uInt(saida.size());
    deflate(&z, Z_FINISH);
    saida.resize(z.total_out);
    deflateEnd(&z);
    return saida;
}

std::vector<std::uint8_t> juntar(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Lote : public BancoTemporario {
protected:
    Resultado<json> rodar(std::vector<std::uint8_t> gz) {
        Argumentos a;
        a.por_bytes("gz", std::move(gz));
        return execute_sql_gz(a, servicos);
    }
};

TEST_F(Lote, CasosDeLote) {
    const std::string tres = "INSERT INTO t(v) VALUES('a'); INSERT INTO t(v) VALUES('a'); INSERT INTO t(v) VALUES('c');";
    auto cortado = gzip("INSERT INTO t(v) VALUES('a');");
    cortado.resize(cortado.size() - 6);
    struct Caso {
        const char* nome;
        std::vector<std::uint8_t> gz;
        const char* resposta;  // "" = null; else the start of the error text
        const char* linhas;    // group_concat(v) of t afterwards, in id order
    };
    const std::vector<Caso> casos = {
        {"texto vazio", gzip(""), "", ""},
        {"só comentários e brancos", gzip("  -- nada\n/* nada */ ;\n"), "", ""},
        {"três sentenças", gzip("INSERT INTO t(v) VALUES('a');\nINSERT INTO t(v) VALUES('b')\n;INSERT INTO t(v) VALUES('c')"),
         "", "a,b,c"},
        {"dois membros gzip seguidos", juntar(gzip("INSERT INTO t(v) VALUES('a');"), gzip("INSERT INTO t(v) VALUES('b');")),
         "", "a,b"},
        {"bytes que não são gzip", {'I', 'N', 'S', 'E', 'R', 'T'}, "gunzip: ", ""},
        {"nenhum byte", {}, "gunzip: ", ""},
        {"gzip cortado", cortado, "gunzip: ", ""},
        {"lixo depois do gzip", juntar(gzip("INSERT INTO t(v) VALUES('a');"), {'x', 'y'}), "gunzip: ", ""},
        {"conteúdo que não é UTF-8", gzip("INSERT INTO t(v) VALUES('\xff');"), "gunzip: ", ""},
        {"a segunda sentença falha: a primeira fica, a terceira não roda", gzip(tres), "UNIQUE constraint failed: t.v",
         "a"},
        {"script com BEGIN que falha antes do COMMIT não guarda nada",
         gzip("BEGIN; INSERT INTO t(v) VALUES('x'); INSERT INTO t(v) VALUES('x'); COMMIT;"),
         "UNIQUE constraint failed: t.v", ""},
        {"script com BEGIN e COMMIT", gzip("BEGIN; INSERT INTO t(v) VALUES('x'); INSERT INTO t(v) VALUES('y'); COMMIT;"),
         "", "x,y"},
        {"BEGIN nunca fechado é descartado", gzip("BEGIN; INSERT INTO t(v) VALUES('x');"), "", ""},
        {"byte nulo no meio do texto", gzip(std::string("INSERT INTO t(v) VALUES('a');") + '\0' + "DROP TABLE t;"),
         "o texto SQL contém um byte nulo", "a"},
        {"ATTACH de outro arquivo é recusado", gzip("ATTACH '/tmp/lumeno-lote-intruso.db' AS x; CREATE TABLE x.y(z);"),
         "not authorized", ""},
        {"VACUUM INTO outro arquivo é recusado", gzip("VACUUM INTO '/tmp/lumeno-lote-intruso.db';"),
         "authorization denied", ""},
        {"VACUUM simples roda", gzip("INSERT INTO t(v) VALUES('a'); VACUUM;"), "", "a"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Direto(arquivo()).exec("DELETE FROM t");
        auto r = rodar(c.gz);
        if (*c.resposta == '\0') {
            ASSERT_TRUE(r.ok()) << r.texto_erro();
            EXPECT_TRUE(r.valor().is_null());
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.texto_erro().rfind(c.resposta, 0), 0u) << r.texto_erro();
        }
        EXPECT_EQ(linhas("SELECT group_concat(v) FROM (SELECT v FROM t ORDER BY id)"), c.linhas);
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/lumeno-lote-intruso.db"));
    EXPECT_EQ(linhas("PRAGMA integrity_check"), "ok");
}

TEST_F(Lote, LimitesDoTextoDescompactado) {
    // A bomb: 8 MiB of zeros in a few kilobytes, against a limit of 4 MiB.
    servicos.obter<AjustesDoBanco>().maximo_lote = std::size_t(4) << 20;
    auto bomba = gzip("INSERT INTO t(v) VALUES('a');" + std::string(std::size_t(8) << 20, ' '));
    ASSERT_LT(bomba.size(), 64u * 1024);
    auto r = rodar(bomba);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "gunzip: decompressed text larger than 4194304 bytes");
    EXPECT_EQ(linhas("SELECT count(*) FROM t"), "0");
    // Right at the limit it runs.
    const std::string sql = "INSERT INTO t(v) VALUES('a');";
    EXPECT_TRUE(rodar(gzip(sql + std::string((std::size_t(4) << 20) - sql.size(), ' '))).ok());
    EXPECT_EQ(linhas("SELECT count(*) FROM t"), "1");

    // The default bound is far above a real first download.
    EXPECT_EQ(AjustesDoBanco{}.maximo_lote, std::size_t(1) << 30);
}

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

TEST_F(Lote, EsperaOBloqueioDeUmaTransacaoAbertaEFalhaComDatabaseIsLocked) {
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    auto r = rodar(gzip("INSERT INTO t(v) VALUES('a');"));
    EXPECT_EQ(r.texto_erro(), "database is locked");
    ASSERT_TRUE(transacao_confirmar({}, servicos).ok());
    EXPECT_TRUE(rodar(gzip("INSERT INTO t(v) VALUES('a');")).ok());
}

class Endereco : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }
    Resultado<json> url(std::optional<std::filesystem::path> base) {
        Servicos s;
        s.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(base, base, "/tmp"));
        registrar(s);
        return database_url({}, s);
    }
    std::filesystem::path raiz = pasta_temporaria_nova();
};

TEST_F(Endereco, MesmaRespostaECriaAPastaDb) {
    auto base = raiz / "PDV";
    auto a = url(base), b = url(base);
    ASSERT_TRUE(a.ok()) << a.texto_erro();
    EXPECT_EQ(a.valor(), "sqlite:" + base.string() + "/db/data.db");
    EXPECT_EQ(a.valor(), b.valor());
    EXPECT_TRUE(std::filesystem::is_directory(base / "db"));
}

TEST_F(Endereco, SemPastaDoExecutavel) {
    auto r = url(std::nullopt);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "pasta de dados do PDV: sem diretório do executável");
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
