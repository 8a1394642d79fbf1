#include "host/core/identidade.hpp"

#include <gtest/gtest.h>

namespace lumeno::identidade {
namespace {

struct CasoPasta {
    const char* pasta;
    const char* sufixo;
};

// Windows spellings as text: the suffix depends only on the folder's text.
TEST(Identidade, SufixoDaPasta) {
    const CasoPasta casos[] = {
        {"C:\\PDV\\", "11b557c5544442a3"},
        {"C:\\PDV", "11b557c5544442a3"},
        {"c:\\pdv", "11b557c5544442a3"},
        {"C:\\PDV\\\\\\", "11b557c5544442a3"},
        {"C:\\PDV/\\/", "11b557c5544442a3"},
        {"C:/PDV", "a059cab83b840973"},  // separators inside the path are not unified
        {"C:/PDV/", "a059cab83b840973"},
        {"\\\\?\\C:\\PDV\\", "21a5c68ef66693f2"},  // the long-path prefix stays for the identity
        {"C:\\SÃO JOÃO\\", "8e39abb2b06f1e98"},      // lower-casing beyond ASCII
        {"C:\\\xFFX", "05bdefed0cc42615"},           // invalid UTF-8 becomes U+FFFD first
    };
    for (const auto& c : casos) EXPECT_EQ(sufixo_instalacao(c.pasta), c.sufixo) << c.pasta;
}

TEST(Identidade, IdentificadorComESemPasta) {
    EXPECT_EQ(identificador_da_instalacao("com.zelvor.pdv", std::string("C:\\PDV\\")),
              "com.zelvor.pdv.11b557c5544442a3");
    EXPECT_EQ(identificador_da_instalacao("com.zelvor.pdv", std::nullopt), "com.zelvor.pdv");
}

TEST(Identidade, ArgumentoDoInstalador) {
    struct Caso {
        const char* pasta;
        const char* argumento;
    };
    const Caso casos[] = {
        {"C:\\PDV\\", "/D=C:\\PDV\\"},  // no trimming, no lower-casing
        {"\\\\?\\C:\\PDV", "/D=C:\\PDV"},
        {"\\\\?\\\\\\?\\C:\\PDV", "/D=\\\\?\\C:\\PDV"},  // only one prefix, only at the start
        {"C:\\\\?\\PDV", "/D=C:\\\\?\\PDV"},
        {"/opt/pdv", "/D=/opt/pdv"},
    };
    for (const auto& c : casos) EXPECT_EQ(argumento_do_instalador(std::string(c.pasta)), c.argumento) << c.pasta;
    EXPECT_EQ(argumento_do_instalador(std::nullopt), std::nullopt);
}

TEST(Identidade, Utf8Valido) {
    struct Caso {
        std::string bytes;
        std::string texto;
    };
    const std::string r = "\xEF\xBF\xBD";
    const Caso casos[] = {
        {"abc", "abc"},
        {"ção €𝄞", "ção €𝄞"},
        {"\xE2\x82" "A", r + "A"},          // a truncated sequence is one replacement
        {"a\xF0\x9F", "a" + r},             // truncated at the end
        {"\xC0\xAF", r + r},                // overlong lead and a lone continuation byte
        {"\xED\xA0\x80", r + r + r},        // an encoded surrogate is three bad bytes
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
    };
    for (const auto& c : casos) EXPECT_EQ(utf8_valido(c.bytes), c.texto);
}

}  // namespace
}  // namespace lumeno::identidade
