/*
 * Exposes the bytes between two externally defined symbols as a view, without copying them.
 */
#include "host/imagens/ajustes.hpp"

extern "C" const char lumeno_raizes_inicio[];
extern "C" const char lumeno_raizes_fim[];

namespace lumeno::imagens {

std::string_view raizes_embutidas() {
    return {lumeno_raizes_inicio, static_cast<std::size_t>(lumeno_raizes_fim - lumeno_raizes_inicio)};
}

}  // namespace lumeno::imagens
