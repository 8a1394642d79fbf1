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

}  // namespace
}  // namespace lumeno
