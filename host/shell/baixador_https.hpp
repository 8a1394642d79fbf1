// The updater's HTTP client over libcurl: https with the system's certificate store and
// host-name check; plain http only to a loopback address and only when the build allows
// it. Redirects are followed by hand so every hop passes the same rule.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::atualizador {

// Whether url may be fetched: https, or http to localhost/127.0.0.0/8/[::1] when http_local.
Status endereco_permitido(const std::string& url, bool http_local);

struct RespostaHttp {
    long status = 0;
    std::vector<std::uint8_t> corpo;
};

struct Recepcao {
    // Once the final answer's headers are in: its length when announced.
    std::function<void(std::optional<std::uint64_t> tamanho)> ao_iniciar;
    // Each piece of the final answer's body as it arrives.
    std::function<void(std::size_t pedaco)> ao_receber;
};

Resultado<RespostaHttp> buscar(const std::string& url, bool http_local, std::size_t limite, long segundos_maximos,
                               const Recepcao& recepcao = {});

}  // namespace lumeno::atualizador
