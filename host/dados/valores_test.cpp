// Value binding and decoding, through the native transaction and through the shell's
// SQL access, which share one mapping.
#include <functional>

#include "host/dados/plugin_sql.hpp"
#include "host/dados/teste_banco.hpp"

namespace lumeno::dados::teste {
namespace {

// The test parameter: GetParam() picks the path, so one test body states a single expectation for
// both.
enum class Via { Transacao, Plugin };

// Hides the two paths behind consultar and executar. The tests call those alone, so a difference
// between the paths shows up as the same test passing under one parameter and failing under the
// other.
class Valores : public BancoTemporario, public ::testing::WithParamInterface<Via> {
protected:
    void SetUp() override {
        BancoTemporario::SetUp();
        // Each path needs its own opening step before the first statement: a transaction begun, or
        // the database loaded under the address that later calls pass again. A failed ASSERT here
        // keeps the test body from running.
        if (GetParam() == Via::Transacao) {
            ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
        } else {
            ASSERT_TRUE(servicos.obter<ConexoesDoPlugin>().carregar(servicos, endereco()).ok());
        }
    }
    Resultado<json> consultar(const std::string& q, json params = json::array()) {
        if (GetParam() == Via::Transacao) return transacao_consultar(sql(q, params), servicos);
        return servicos.obter<ConexoesDoPlugin>().consultar(endereco(), q, params);
    }
    // {rowsAffected, lastInsertId} either way.
    Resultado<json> executar(const std::string& q, json params = json::array()) {
        if (GetParam() == Via::Transacao) return transacao_executar(sql(q, params), servicos);
        auto r = servicos.obter<ConexoesDoPlugin>().executar(endereco(), q, params);
        if (!r.ok()) return r;
        // The shell's access answers with an array, count first and id second. It is rebuilt under
        // the transaction's keys, so [1, 41] becomes rowsAffected 1 and lastInsertId 41.
        return json{{"rowsAffected", r.valor()[0]}, {"lastInsertId", r.valor()[1]}};
    }
};

TEST_P(Valores, VinculaCadaTipoDeValor) {
    struct Caso {
        const char* parametro;  // JSON text of the one bound value
        const char* tipo;       // typeof() inside SQLite
        const char* valor;      // JSON text of what comes back
    };
    // JSON booleans have no SQLite class of their own and go in as 1 and 0. 18446744073709551615
    // is 2^64 - 1, above the signed 64-bit maximum, so it is bound as a real and loses its last
    // digits. Objects and arrays are bound as compact JSON text, which is why the blanks of "[1,
    // 2, ...]" are gone from the result.
    const Caso casos[] = {
        {"null", "null", "null"},
        {"true", "integer", "1"},
        {"false", "integer", "0"},
        {"9223372036854775807", "integer", "9223372036854775807"},
        {"-9223372036854775808", "integer", "-9223372036854775808"},
        {"18446744073709551615", "real", "1.8446744073709552e19"},
        {"1.5", "real", "1.5"},
        {"\"  ação  \"", "text", "\"  ação  \""},
        {"{\"a\":1}", "text", "\"{\\\"a\\\":1}\""},
        {"[1, 2, {\"b\": null}]", "text", "\"[1,2,{\\\"b\\\":null}]\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parametro);
        // The value is bound once and read twice through $1, so the type and the value come from
        // the same binding.
        auto r = consultar("SELECT typeof($1) AS tipo, $1 AS valor", json::array({json::parse(c.parametro)}));
        ASSERT_TRUE(r.ok()) << r.texto_erro();
        ASSERT_EQ(r.valor().size(), 1u);
        EXPECT_EQ(r.valor()[0]["tipo"], c.tipo);
        // Compared as dumped text, because json's own == takes 1 and 1.0 for equal and would miss
        // an integer that came back as a real.
        EXPECT_EQ(r.valor()[0]["valor"].dump(), json::parse(c.valor).dump());
    }
}

TEST_P(Valores, DecodificaCadaClasseDeArmazenamento) {
    struct Caso {
        const char* expressao;
        const char* json_esperado;
    };
    // 9e999 overflows a double to infinity, which JSON cannot write, so both signs decode to null.
    // In X'61C328' the byte C3 opens a two-byte sequence that 28 cannot finish, and the whole text
    // becomes null, the valid "a" included. Blobs become arrays of byte values, and an empty blob
    // stays an empty array, distinct from NULL.
    const Caso casos[] = {
        {"NULL", "null"},
        {"42", "42"},
        {"(-9223372036854775807 - 1)", "-9223372036854775808"},
        {"TRUE", "1"},
        {"1.5", "1.5"},
        {"9e999", "null"},
        {"-9e999", "null"},
        {"'ação'", "\"ação\""},
        {"CAST(X'61C328' AS TEXT)", "null"},  // not UTF-8
        {"X'0001FF'", "[0,1,255]"},
        {"X''", "[]"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.expressao);
        // The expression is part of the SQL text and nothing is bound, so a failure here points at
        // decoding alone.
        auto r = consultar(std::string("SELECT ") + c.expressao + " AS v");
        ASSERT_TRUE(r.ok()) << r.texto_erro();
        EXPECT_EQ(r.valor()[0]["v"].dump(), json::parse(c.json_esperado).dump());
    }
}

TEST_P(Valores, NomesRepetidosOrdemDasChavesEMarcadoresNumerados) {
    // The later of two columns with one name wins, so a is 3, and keys come out in alphabetical
    // order, not in the order of the SELECT.
    auto r = consultar("SELECT 1 AS b, 2 AS a, 3 AS a");
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor().dump(), R"([{"a":3,"b":1}])");

    // A marker's number picks the value, not its place in the text: $2 comes first and is used
    // twice with only two values sent.
    r = consultar("SELECT $2 AS x, $1 AS y, $2 AS z", json::array({"um", "dois"}));
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor().dump(), R"([{"x":"dois","y":"um","z":"dois"}])");

    // A marker without a value is an error, not a silent NULL.
    r = consultar("SELECT $1, $2", json::array({1}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "sem valor para o parâmetro $2 (1 valores recebidos)");

    r = consultar("SELEC 1");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "near \"SELEC\": syntax error");
}

TEST_P(Valores, ExecutarContaLinhasEDaOUltimoId) {
    auto r = executar("INSERT INTO t(id, v) VALUES(41, $1)", json::array({"x"}));
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    // The values; the order they travel in is the channel's (the dispatcher's table test).
    EXPECT_EQ(r.valor(), json({{"rowsAffected", 1}, {"lastInsertId", 41}}));
    ASSERT_TRUE(executar("INSERT INTO t(v) VALUES('y')").ok());
    // Both rows match, the one with id 41 and the one inserted without an id, hence 2.
    r = executar("UPDATE t SET v = v || '!'");
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor()["rowsAffected"], 2);
    // A statement that changes nothing must not repeat the previous count.
    r = executar("CREATE TABLE u(x)");
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(r.valor()["rowsAffected"], 0);
    // The row inserted without an id took 42, one above the highest id present.
    auto linhas = consultar("SELECT id, v FROM t ORDER BY id");
    ASSERT_TRUE(linhas.ok());
    EXPECT_EQ(linhas.valor().dump(), R"([{"id":41,"v":"x!"},{"id":42,"v":"y!"}])");
}

TEST_P(Valores, UmaSentencaPorChamada) {
    // A second statement is refused before the first runs: nothing of the text happens.
    struct Caso {
        const char* sql;
        bool consulta;
        bool aceito;
    };
    // Blanks, comments and extra semicolons after the statement do not count as a second one, and
    // a semicolon inside a comment or a string literal separates nothing. "SELECT 1; lixo" gets
    // the same refusal as valid second statements, not a syntax error.
    const Caso casos[] = {
        {"SELECT 1 AS n", true, true},
        {"  SELECT 1 AS n ;  ", true, true},
        {"SELECT 1 AS n; -- fim\n /* nada */ ;;", true, true},
        {"SELECT 1; DROP TABLE t", true, false},
        {"SELECT 1;DELETE FROM t", true, false},
        {"WITH x AS (SELECT 1) SELECT * FROM x; UPDATE t SET v = 'z'", true, false},
        {"SELECT 1; lixo", true, false},
        {"UPDATE t SET v = 'z'; DROP TABLE t", false, false},
        {"INSERT INTO t(v) VALUES('z'); INSERT INTO t(v) VALUES('w')", false, false},
        {"DELETE FROM t; SELECT 1", false, false},
        {"UPDATE t SET v = v -- ; DROP TABLE t", false, true},
        {"UPDATE t SET v = ';DROP TABLE t'", false, true},
    };
    ASSERT_TRUE(executar("INSERT INTO t(id, v) VALUES(1, 'a')").ok());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        // Read again for each case, because the accepted updates change the table.
        auto antes = consultar("SELECT id, v FROM t ORDER BY id");
        ASSERT_TRUE(antes.ok()) << antes.texto_erro();
        auto r = c.consulta ? consultar(c.sql) : executar(c.sql);
        if (c.aceito) {
            EXPECT_TRUE(r.ok()) << r.texto_erro();
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.texto_erro(), "o texto SQL tem mais de uma sentença; envie uma por chamada");
        // This read also shows that t still exists, which a DROP that had run would prevent.
        auto linhas = consultar("SELECT id, v FROM t ORDER BY id");
        ASSERT_TRUE(linhas.ok()) << linhas.texto_erro();
        EXPECT_EQ(linhas.valor(), antes.valor());
    }
    // A NUL byte would hide what follows it from SQLite.
    auto r = executar(std::string("UPDATE t SET v = 'b'\0; DROP TABLE t", 35));
    // The explicit length keeps the bytes after the NUL: 20 before it, the NUL itself and 14 after
    // make 35. Without it the string would end at the closing quote and be a valid UPDATE.
    EXPECT_FALSE(r.ok());
}

// Test names must be unique within the suite, and this function calls everything but Transacao
// "plugin", so a third Via value would need its own name here.
INSTANTIATE_TEST_SUITE_P(PorOndeChega, Valores, ::testing::Values(Via::Transacao, Via::Plugin),
                         [](const auto& info) { return info.param == Via::Transacao ? "transacao" : "plugin"; });

}  // namespace
}  // namespace lumeno::dados::teste
