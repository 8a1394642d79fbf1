// Settings of the two downloads, held as managed state so that tests can shorten the
// time limits and the body limit and trust a root certificate of their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>
#include <string>

namespace lumeno::imagens {

std::string_view raizes_embutidas();

struct AjustesDownload {
    std::chrono::milliseconds limite_imagem{std::chrono::seconds(120)};
    std::chrono::milliseconds limite_logo{std::chrono::seconds(60)};
    // The root certificates built into the program (PEM text; the build setting
    // LUMENO_RAIZES_CERTIFICADOS names the file they are taken from).
    std::string raizes{raizes_embutidas()};
    // Far above any real picture or logo; a longer body is a broken or hostile server.
    std::size_t maximo_corpo = std::size_t(64) << 20;
};

}  // namespace lumeno::imagens
