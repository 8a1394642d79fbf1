#include "host/shell/pintura_da_web.hpp"

#include <gtest/gtest.h>

#include <glib.h>

#include <optional>
#include <string>

namespace lumeno::shell {
namespace {

// What the web process would inherit, for an environment with and without the variable.
TEST(PinturaDaWeb, OProcessadorPintaSalvoEscolhaDeQuemConfigura) {
    struct Caso {
        std::optional<std::string> antes;
        const char* depois;
    };
    const Caso casos[] = {
        {std::nullopt, "0"},
        {std::string("2"), "2"},  // a till tuned by hand keeps its GPU painting threads
    };
    for (const auto& c : casos) {
        if (c.antes)
            g_setenv(variavel_de_pintura, c.antes->c_str(), TRUE);
        else
            g_unsetenv(variavel_de_pintura);
        escolher_pintura_da_web();
        const char* valor = g_getenv(variavel_de_pintura);
        ASSERT_NE(valor, nullptr) << (c.antes ? *c.antes : "(sem variável)");
        EXPECT_STREQ(valor, c.depois) << (c.antes ? *c.antes : "(sem variável)");
    }
    g_unsetenv(variavel_de_pintura);
}

}  // namespace
}  // namespace lumeno::shell
