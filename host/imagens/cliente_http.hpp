// One GET of an image address through libcurl, answering the body or the text that
// names the step that failed: "rede: …" before the response head, "HTTP N" for a
// status outside 200–299, "corpo: …" while the body arrives. Only http and https are
// spoken, on redirects too; certificates are checked against the given roots only, never
// against a file or folder of the system.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::imagens {

struct PedidoHttp {
    std::string url;
    std::chrono::milliseconds limite;  // the whole exchange, connect to last body byte
    std::string_view raizes;           // PEM text of the trusted root certificates, read during the call
    std::size_t maximo_corpo;          // a longer body fails as "corpo: …"
    std::uint64_t versao_raizes;       // changes whenever the text of the roots does (Raizes::versao)
};

Resultado<std::vector<std::uint8_t>> obter(const PedidoHttp& pedido);

#ifdef _WIN32
// WinHTTP sessions this process has opened so far: they are kept between downloads, one
// for each download under way at once.
std::size_t sessoes_abertas();
#endif

}  // namespace lumeno::imagens
