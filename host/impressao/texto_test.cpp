#include "host/impressao/texto.hpp"

#include <gtest/gtest.h>

namespace lumeno::impressao {
namespace {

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
