/*
 * Reads the variable with getenv and returns a copy only when its bytes are valid UTF-8.
 */
#include "host/plataforma/ambiente.hpp"

#include <cstdlib>

#include "host/core/utf8.hpp"

namespace lumeno::plataforma {

std::optional<std::string> variavel_de_ambiente(const char* nome) {
    const char* v = std::getenv(nome);
    if (v == nullptr || !utf8_valido(v)) return std::nullopt;
    return std::string(v);
}

}  // namespace lumeno::plataforma
