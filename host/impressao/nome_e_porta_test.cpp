#include <gtest/gtest.h>

#include "host/impressao/trabalhos.hpp"

namespace lumeno::impressao {
namespace {

TEST(NomeEPorta, DispositivoOuFila) {
    struct Caso {
        const char* nome;
        bool porta;
    } casos[] = {
        {"/dev/ttyUSB0", true},
        {"/", true},
        {"\\\\.\\COM3", true},
        {"\\\\servidor\\termica", true},
        {"\\termica", false},  // one backslash is not a device path
        {"COM3", true},
        {"com3", true},
        {"COM12", true},
        {"Com1", true},
        {"COM", true},
        {"Compartilhada", true},  // a queue whose name begins with Com counts as a port
        {"CO", false},
        {"Co", false},
        {"EPSON TM-T20", false},
        {"Elgin i9 (USB)", false},
        {"xCOM1", false},
        {"dev/ttyS0", false},
        {" COM3", false},  // the test sees the name already trimmed
        {"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(nome_e_porta(c.nome), c.porta) << c.nome;
}

}  // namespace
}  // namespace lumeno::impressao
