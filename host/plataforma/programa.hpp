// The running program itself: starting it again in place of this process.
#pragma once

#include <string>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

// Replaces this process with a new run of the same executable with argumentos
// (argumentos[0] included). Answers only on failure.
Status substituir_pelo_programa(const std::vector<std::string>& argumentos);

// The current working folder, empty when it cannot be read.
std::string pasta_de_trabalho();

}  // namespace lumeno::plataforma
