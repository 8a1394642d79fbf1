#include "host/impressao/texto.hpp"

#include <gtest/gtest.h>

namespace lumeno::impressao {
namespace {

TEST(Aparar, TiraEspacosUnicodeDasPontas) {
    struct Caso {
        std::string entrada, esperado;
    } casos[] = {
        {"  COM3  ", "COM3"},
        {"\t\r\n fila \n", "fila"},
        {"\u00A0Epson\u3000", "Epson"},          // no-break and ideographic spaces
        {"\u2028a b\u200A", "a b"},              // inner blanks stay
        {" \t ", ""},
        {"", ""},
        {"\xFF ", "\xFF"},                       // a broken byte is not white space
        {"\u200Bx", "\u200Bx"},                  // zero-width space is not white space
    };
    for (const auto& c : casos) EXPECT_EQ(aparar(c.entrada), c.esperado) << c.entrada;
}

TEST(Utf8ComSubstituicao, TrocaCadaSequenciaInvalidaUmaVez) {
    struct Caso {
        std::string entrada, esperado;
    } casos[] = {
        {"impressão", "impressão"},
        {"a\xFF" "b", "a\uFFFDb"},
        {"\xE2\x82", "\uFFFD"},                   // truncated three-byte sequence: one replacement
        {"\xE2\x82" "x", "\uFFFDx"},
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},   // encoded surrogate: each byte
        {"\xC0\xAF", "\uFFFD\uFFFD"},             // overlong
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xF0\x9F\x96\xA8", "\xF0\x9F\x96\xA8"},
    };
    for (const auto& c : casos) EXPECT_EQ(utf8_com_substituicao(c.entrada), c.esperado) << c.entrada;
}

TEST(LinhasDaSaida, AparaDescartaVaziasEMantemOrdemERepetidas) {
    using L = std::vector<std::string>;
    struct Caso {
        std::string saida;
        L linhas;
    } casos[] = {
        {"EPSON\r\nElgin i9\r\n", L{"EPSON", "Elgin i9"}},
        {"  a  \r\n\r\n\n \t \nb", L{"a", "b"}},  // the last line has no LF
        {"dup\ndup\n", L{"dup", "dup"}},
        {"", L{}},
        {"\r\n\r\n", L{}},
        {"x\xFFy\n", L{"x\uFFFDy"}},
        {"COM1\rCOM2\n", L{"COM1\rCOM2"}},          // a lone CR does not split
    };
    for (const auto& c : casos) EXPECT_EQ(linhas_da_saida(c.saida), c.linhas) << c.saida;
}

}  // namespace
}  // namespace lumeno::impressao
