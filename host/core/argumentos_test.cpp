/*
 * Exercises the reading of a call's JSON arguments into typed values, then the names held in the
 * command table. The cases use real commands: ler looks one up with procurar_comando and passes
 * its declared argument list to ler_argumentos, so the expected results depend on the table as
 * much as on the reader. Renaming, retyping or reordering an argument there can change a row here.
 * Rejection texts are compared whole, so their wording and quoting are part of what is fixed.
 */
#include "host/core/argumentos.hpp"

#include <gtest/gtest.h>

#include "host/core/comandos.hpp"

namespace lumeno {
namespace {

struct CasoArgumentos {
    const char* comando;
    const char* args;  // JSON
    const char* erro;  // nullptr when the arguments read
};

// Stops at reading and never runs the command. The name given must exist in the table, since its
// definitions are taken from there.
Resultado<Argumentos> ler(const char* comando, const char* args) {
    const Comando* c = procurar_comando(comando);
    EXPECT_NE(c, nullptr) << comando;
    Carga carga;
    // Malformed JSON throws here, so a typing slip in a row fails the test and cannot pass for a
    // rejection by ler_argumentos.
    carga.objeto = json::parse(args);
    return ler_argumentos(c->nome, c->argumentos, carga);
}

TEST(Argumentos, TabelaDeChamadas) {
    // The rows sit on the edges of each type. The lowest int64 reads, while 18446744073709551615
    // is an integer out of range and so an invalid value, unlike 5.5, which is an invalid type.
    // Bytes follow the same split: 0 and 255 read, 256 and -1 are invalid values, 1.5 is an
    // invalid type. An optional text may be absent or null but not 7, and an undeclared key such
    // as extra is ignored.
    const CasoArgumentos casos[] = {
        {"img_ler", R"({"produtoId": 5, "arquivo": "a.jpg"})", nullptr},
        {"img_ler", R"({"produtoId": "5", "arquivo": "a.jpg"})",
         "invalid args `produtoId` for command `img_ler`: invalid type: string \"5\", expected i64"},
        {"img_ler", R"({"produtoId": 5.5, "arquivo": "a.jpg"})",
         "invalid args `produtoId` for command `img_ler`: invalid type: floating point `5.5`, expected i64"},
        {"img_ler", R"({"produtoId": 18446744073709551615, "arquivo": "a.jpg"})",
         "invalid args `produtoId` for command `img_ler`: invalid value: integer `18446744073709551615`, expected i64"},
        {"img_ler", R"({"produtoId": -9223372036854775808, "arquivo": "a.jpg"})", nullptr},
        {"img_ler", R"({"arquivo": "a.jpg"})",
         "invalid args `produtoId` for command `img_ler`: command img_ler missing required key produtoId"},
        // first failing key wins: both are wrong, produtoId is read first
        {"img_ler", R"({"produtoId": "x", "arquivo": 3})",
         "invalid args `produtoId` for command `img_ler`: invalid type: string \"x\", expected i64"},
        {"img_ler", R"({"produtoId": 1, "arquivo": 3})",
         "invalid args `arquivo` for command `img_ler`: invalid type: integer `3`, expected a string"},
        {"img_salvar", R"({"produtoId": 1, "arquivo": "a", "bytes": [0, 255, 10]})", nullptr},
        {"img_salvar", R"({"produtoId": 1, "arquivo": "a", "bytes": [0, 256]})",
         "invalid args `bytes` for command `img_salvar`: invalid value: integer `256`, expected u8"},
        {"img_salvar", R"({"produtoId": 1, "arquivo": "a", "bytes": [-1]})",
         "invalid args `bytes` for command `img_salvar`: invalid value: integer `-1`, expected u8"},
        {"img_salvar", R"({"produtoId": 1, "arquivo": "a", "bytes": [1.5]})",
         "invalid args `bytes` for command `img_salvar`: invalid type: floating point `1.5`, expected u8"},
        {"img_salvar", R"({"produtoId": 1, "arquivo": "a", "bytes": "AAEC"})",
         "invalid args `bytes` for command `img_salvar`: invalid type: string \"AAEC\", expected a sequence"},
        {"passaporte_auth", R"({"metodo": "GET", "caminho": "/x"})", nullptr},
        {"passaporte_auth", R"({"metodo": "GET", "caminho": "/x", "corpo": null})", nullptr},
        {"passaporte_auth", R"({"metodo": "GET", "caminho": "/x", "corpo": 7})",
         "invalid args `corpo` for command `passaporte_auth`: invalid type: integer `7`, expected a string"},
        {"passaporte_auth", R"({"metodo": "GET"})",
         "invalid args `caminho` for command `passaporte_auth`: command passaporte_auth missing required key caminho"},
        {"append_log", R"({"date": "2026-01-02", "name": "geral", "line": "x", "extra": true})", nullptr},
        {"append_log", R"({"date": null, "name": "geral", "line": "x"})",
         "invalid args `date` for command `append_log`: invalid type: null, expected a string"},
        {"transacao_executar", R"({"sql": "select 1", "params": [1, "a", null, {"k": 1}]})", nullptr},
        {"transacao_executar", R"({"sql": "select 1", "params": {}})",
         "invalid args `params` for command `transacao_executar`: invalid type: map, expected a sequence"},
        {"wb_auth", R"({})", nullptr},
    };
    for (const auto& caso : casos) {
        auto r = ler(caso.comando, caso.args);
        if (caso.erro == nullptr) {
            EXPECT_TRUE(r.ok()) << caso.comando << " " << caso.args << ": " << (r.ok() ? "" : r.texto_erro());
        } else {
            // An accepted call has no error text to compare, so this ends the whole test, leaving
            // later rows unchecked.
            ASSERT_FALSE(r.ok()) << caso.comando << " " << caso.args;
            EXPECT_EQ(r.texto_erro(), caso.erro) << caso.args;
        }
    }
}

TEST(Argumentos, ValoresLidos) {
    auto r = ler("img_salvar", R"({"produtoId": 42, "arquivo": "foto.jpg", "bytes": [0, 10, 255]})");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor().inteiro("produtoId"), 42);
    EXPECT_EQ(r.valor().texto("arquivo"), "foto.jpg");
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(r.valor().bytes("bytes"), (std::vector<std::uint8_t>{0, 10, 255}));
    auto p = ler("passaporte_auth", R"({"metodo": "POST", "caminho": "/a", "corpo": null})");
    ASSERT_TRUE(p.ok());
    // The table shows that null is accepted; this shows that it arrives as no value, not as an
    // empty text.
    EXPECT_FALSE(p.valor().texto_opcional("corpo").has_value());
}

TEST(Argumentos, CargaDeBytesCrus) {
    const Comando* c = procurar_comando("append_log");
    Carga carga;
    // The object stays empty, so a reader that overlooked this flag would report date as a missing
    // key. The expected text differs from that one, and names date because it is the first
    // argument declared.
    carga.bytes_crus = true;
    auto r = ler_argumentos(c->nome, c->argumentos, carga);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(),
              "command append_log expected a value for key date but the IPC call used a bytes payload");
}

// The page's 37 commands, plus the four that carry a large batch across in pieces.
TEST(TabelaDeComandos, NomesExatos) {
    // Adding or removing a command must change this number too; the loop below samples names and
    // would not notice.
    EXPECT_EQ(tabela_de_comandos().size(), 41u);
    for (const char* nome : {"append_log", "execute_sql_gz", "lote_abrir", "lote_acrescentar", "lote_aplicar", "lote_descartar"})
        EXPECT_NE(procurar_comando(nome), nullptr) << nome;
    // Lookup is exact: case counts and a trailing space is not trimmed.
    EXPECT_EQ(procurar_comando("Append_log"), nullptr);
    EXPECT_EQ(procurar_comando("append_log "), nullptr);
}

}  // namespace
}  // namespace lumeno
