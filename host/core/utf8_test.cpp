#include "host/core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumeno {
namespace {

TEST(Utf8, AceitaTextoValidoERecusaSequenciasMalFormadas) {
    struct Caso {
        std::string bytes;
        bool valido;
    } casos[] = {
        {"", true},
        {"TEF=true\r\n", true},
        {"Configura\xc3\xa7\xc3\xa3o", true},           // ção
        {"\xef\xbb\xbfTEF=1", true},                     // byte-order mark
        {"\xf0\x9f\x98\x80", true},                      // U+1F600
        {"\xf4\x8f\xbf\xbf", true},                      // U+10FFFF, the last one
        {"Configura\xe7\xe3o", false},                   // the same word in a legacy code page
        {"\xc0\x80", false},                             // overlong NUL
        {"\xe0\x80\x80", false},                         // overlong three-byte form
        {"\xed\xa0\x80", false},                         // a surrogate
        {"\xf4\x90\x80\x80", false},                     // past U+10FFFF
        {"\xe2\x82", false},                             // cut short
        {"\x80", false},                                 // a continuation byte alone
        {"\xf5\x80\x80\x80", false},
    };
    for (const auto& c : casos) EXPECT_EQ(utf8_valido(c.bytes), c.valido) << testing::PrintToString(c.bytes);
}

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
    for (const auto& c : casos) EXPECT_EQ(aparar_unicode(c.entrada), c.esperado) << c.entrada;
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

}  // namespace
}  // namespace lumeno
