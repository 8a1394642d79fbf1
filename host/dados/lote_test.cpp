// SQL batches: the gzip stream, the script's own commits, and what a failure keeps.
// Also the database address they open.
#include "host/dados/lote.hpp"
#include "host/dados/teste_banco.hpp"

namespace lumeno::dados::teste {
namespace {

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

TEST_F(Lote, EsperaOBloqueioDeUmaTransacaoAbertaEFalhaComDatabaseIsLocked) {
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    auto r = rodar(gzip("INSERT INTO t(v) VALUES('a');"));
    EXPECT_EQ(r.texto_erro(), "database is locked");
    ASSERT_TRUE(transacao_confirmar({}, servicos).ok());
    EXPECT_TRUE(rodar(gzip("INSERT INTO t(v) VALUES('a');")).ok());
}

TEST_F(Endereco, MesmaRespostaECriaAPastaDb) {
    auto base = raiz / "PDV";
    auto a = url(base), b = url(base);
    ASSERT_TRUE(a.ok()) << a.texto_erro();
    EXPECT_EQ(a.valor(), "sqlite:" + base.generic_string() + "/db/data.db");
    EXPECT_EQ(a.valor(), b.valor());
    EXPECT_TRUE(std::filesystem::is_directory(base / "db"));
}

TEST_F(Endereco, SemPastaDoExecutavel) {
    auto r = url(std::nullopt);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "pasta de dados do PDV: sem diretório do executável");
}

}  // namespace
}  // namespace lumeno::dados::teste
