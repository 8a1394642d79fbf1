// Settings of the two downloads, held as managed state so that tests can shorten the
// time limits and point the trusted roots at a certificate of their own.
#pragma once

#include <chrono>
#include <string>

namespace lumeno::imagens {

struct AjustesDownload {
    std::chrono::milliseconds limite_imagem{std::chrono::seconds(120)};
    std::chrono::milliseconds limite_logo{std::chrono::seconds(60)};
    // The built-in set of root certificates (build setting LUMENO_RAIZES_CERTIFICADOS).
    std::string raizes = LUMENO_RAIZES_CERTIFICADOS;
};

}  // namespace lumeno::imagens
