// One GET of an image address through libcurl, answering the body or the text that
// names the step that failed: "rede: …" before the response head, "HTTP N" for a
// status outside 200–299, "corpo: …" while the body arrives. Only http and https are
// spoken, on redirects too; certificates are checked against the configured roots only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::imagens {

struct PedidoHttp {
    std::string url;
    std::chrono::milliseconds limite;  // the whole exchange, connect to last body byte
    std::string raizes;                // PEM file of the trusted root certificates
};

Resultado<std::vector<std::uint8_t>> obter(const PedidoHttp& pedido);

}  // namespace lumeno::imagens
