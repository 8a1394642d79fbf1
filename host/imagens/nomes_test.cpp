/*
 * Table-driven tests for the text rules on image names, with no disk access. One parameterized
 * test body feeds names to validar_nome_arquivo and compares either the accepted name or the whole
 * refusal text, so the quoting done by citar is checked along with the decision. A second table
 * runs on Windows builds alone. The remaining tests call citar and aparar_unicode directly and
 * check the two directions between a product id and its folder name, which don't accept the same
 * set of values.
 */
#include "host/core/utf8.hpp"
#include "host/imagens/nomes.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace lumeno::imagens {
namespace {

using namespace std::string_literals;

// The name is a std::string and not a C string, so a row can hold a NUL in the middle: "a\0b"s is
// three bytes long, while the plain literal would end after the "a".
struct CasoNome {
    std::string nome;
    std::string esperado;  // the trimmed name, or the refusal text
    bool aceito;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoNome. Quoting the name keeps control and invisible characters readable in the output of a
// failing row.
void PrintTo(const CasoNome& c, std::ostream* os) { *os << citar(c.nome); }

// Carries the parameter type and no state; the common table and the Windows table both instantiate
// it.
class NomeDeArquivo : public ::testing::TestWithParam<CasoNome> {};

TEST_P(NomeDeArquivo, AceitaOuRecusaComONomeComoRecebido) {
    const auto& c = GetParam();
    auto r = validar_nome_arquivo(c.nome);
    // Stops the row here when the decision is wrong and prints whichever text the result does
    // hold, since a result has either a value or an error.
    ASSERT_EQ(r.ok(), c.aceito) << (r.ok() ? r.valor() : r.texto_erro());
    // A refusal must quote the name before trimming: " .oculto " keeps both outer blanks in the
    // message, although it is the trimmed form that starts with a dot.
    EXPECT_EQ(r.ok() ? r.valor() : r.texto_erro(), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, NomeDeArquivo,
    ::testing::Values(
        CasoNome{"foto.jpg", "foto.jpg", true},
        CasoNome{"  007_camisa.jpg \t", "007_camisa.jpg", true},
        CasoNome{"\u00a0foto.png\u3000", "foto.png", true},  // Unicode white space trimmed too
        CasoNome{"a.parcialx", "a.parcialx", true},
        CasoNome{"a\u00a0b.jpg", "a\u00a0b.jpg", true},  // a visible blank inside stays
        // The store's own partial-file suffix, in any case (some systems ignore it).
        CasoNome{"a.parcial", R"(nome de arquivo recusado: "a.parcial")", false},
        CasoNome{"x.PARCIAL ", R"(nome de arquivo recusado: "x.PARCIAL ")", false},
        // Format characters print nothing: "foto.jpg" and "fo\u200bto.jpg" look the same.
        CasoNome{"fo\u200bto.jpg", R"(nome de arquivo recusado: "fo\u{200b}to.jpg")", false},
        CasoNome{"\ufefffoto.jpg", R"(nome de arquivo recusado: "\u{feff}foto.jpg")", false},
        CasoNome{"gpj.\u202eexe", R"(nome de arquivo recusado: "gpj.\u{202e}exe")", false},
        CasoNome{"a\u2060b", R"(nome de arquivo recusado: "a\u{2060}b")", false},
        CasoNome{"a\u00adb", R"(nome de arquivo recusado: "a\u{ad}b")", false},
        CasoNome{"a.b.c", "a.b.c", true},
        CasoNome{"açaí 1.jpg", "açaí 1.jpg", true},
        CasoNome{"", R"(nome de arquivo recusado: "")", false},
        CasoNome{"   ", R"(nome de arquivo recusado: "   ")", false},
        CasoNome{"a/b", R"(nome de arquivo recusado: "a/b")", false},
        CasoNome{"a\\b", R"(nome de arquivo recusado: "a\\b")", false},
        CasoNome{"C:x", R"(nome de arquivo recusado: "C:x")", false},
        CasoNome{"a:b", R"(nome de arquivo recusado: "a:b")", false},
        CasoNome{"..", R"(nome de arquivo recusado: "..")", false},
        CasoNome{"a..b", R"(nome de arquivo recusado: "a..b")", false},
        CasoNome{".oculto", R"(nome de arquivo recusado: ".oculto")", false},
        CasoNome{" .oculto ", R"(nome de arquivo recusado: " .oculto ")", false},
        CasoNome{" ../x\n", R"(nome de arquivo recusado: " ../x\n")", false},
        CasoNome{"a\tb", R"(nome de arquivo recusado: "a\tb")", false},
        CasoNome{"a\r\nb", R"(nome de arquivo recusado: "a\r\nb")", false},
        CasoNome{"a\0b"s, R"(nome de arquivo recusado: "a\0b")", false},
        CasoNome{"a\x01" "b", R"(nome de arquivo recusado: "a\u{1}b")", false},
        CasoNome{"a\x7f" "b", R"(nome de arquivo recusado: "a\u{7f}b")", false},
        CasoNome{"a\u0085b", R"(nome de arquivo recusado: "a\u{85}b")", false},
        CasoNome{"a\xff" "b", R"(nome de arquivo recusado: "a\u{fffd}b")", false},  // not UTF-8
        CasoNome{"diz \"oi\"/x", R"(nome de arquivo recusado: "diz \"oi\"/x")", false}));

#ifdef _WIN32
// Names Windows would read as a device or as another file.
INSTANTIATE_TEST_SUITE_P(
    Windows, NomeDeArquivo,
    ::testing::Values(CasoNome{"con.jpg", R"(nome de arquivo recusado: "con.jpg")", false},
                      CasoNome{"NUL", R"(nome de arquivo recusado: "NUL")", false},
                      CasoNome{"Com1.png", R"(nome de arquivo recusado: "Com1.png")", false},
                      CasoNome{"lpt9.a.b", R"(nome de arquivo recusado: "lpt9.a.b")", false},
                      CasoNome{"aux .jpg", R"(nome de arquivo recusado: "aux .jpg")", false},
                      CasoNome{"foto.jpg.", R"(nome de arquivo recusado: "foto.jpg.")", false},
                      CasoNome{"a?b.jpg", R"(nome de arquivo recusado: "a?b.jpg")", false},
                      CasoNome{"a|b.jpg", R"(nome de arquivo recusado: "a|b.jpg")", false},
                      CasoNome{"console.jpg", "console.jpg", true},
                      CasoNome{"com10.jpg", "com10.jpg", true},
                      CasoNome{"nulo.png", "nulo.png", true}));
#endif

TEST(Citar, EscreveInvisiveisComoCodigoEMantemOVisivel) {
    // The no-break space is written as a code here although validar_nome_arquivo accepts it inside
    // a name; the accented letter and the single quote pass unchanged.
    EXPECT_EQ(citar("é\u00a0\u200b'x"), R"("é\u{a0}\u{200b}'x")");
    // The three bytes decode as 0x2 shifted by 12, 0x00 shifted by 6 and 0x28, which gives U+2028.
    EXPECT_EQ(citar("\xe2\x80\xa8"), R"("\u{2028}")");
}

TEST(Aparar, SoOsEspacosDasPontas) {
    // The blank between the letters survives; a text of blanks alone, as in the next case, shrinks
    // to empty.
    EXPECT_EQ(aparar_unicode("  a b \n"), "a b");
    EXPECT_EQ(aparar_unicode(" \t "), "");
    EXPECT_EQ(aparar_unicode("\u2003x\u2003"), "x");
}

// Eight is a minimum width and not a cut: 123 gains five zeros, while 123456789 keeps its nine
// digits, up to the nineteen of the largest id.
TEST(PastaDeProduto, OitoDigitosComZerosOuTodosOsDigitos) {
    const std::pair<std::int64_t, std::string> casos[] = {
        {1, "00000001"},
        {123, "00000123"},
        {12345678, "12345678"},
        {123456789, "123456789"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
    };
    for (const auto& [id, nome] : casos) EXPECT_EQ(nome_pasta_produto(id), nome) << id;
}

// An expected id of 0 marks a name that must be refused, which works because 0 is no valid product
// id. Nine digits are refused even with a leading zero, so the folder name of 123456789 is not
// read back as an id.
TEST(PastaDeProduto, SoOitoDigitosAcimaDeZeroVoltamAId) {
    const std::pair<std::string, std::int64_t> casos[] = {
        {"00000012", 12}, {"99999999", 99999999}, {"12", 0},      {"000000012", 0}, {"0000001a", 0},
        {"00000000", 0},  {"empresa", 0},         {"-0000001", 0}, {"+0000001", 0}, {"0000 012", 0},
    };
    for (const auto& [nome, id] : casos) {
        std::int64_t lido = 0;
        EXPECT_EQ(nome_de_pasta_de_produto(nome, lido), id != 0) << nome;
        // What the output argument holds after a refusal is left unchecked, so callers can't rely
        // on it.
        if (id) {
            EXPECT_EQ(lido, id) << nome;
        }
    }
}

}  // namespace
}  // namespace lumeno::imagens
