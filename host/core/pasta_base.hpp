// The base folder: every data file of the terminal (conf.ini, logs, the database,
// images) lives beside the executable, so each installation folder is self-contained.
#pragma once

#include <filesystem>

#include "host/core/resultado.hpp"
#include "host/core/servicos.hpp"

namespace lumeno {

// The executable's folder as the platform gives it: not canonicalised and not created
// here. Without one, the error "sem diretório do executável".
Resultado<std::filesystem::path> pasta_base(const Servicos& servicos);

}  // namespace lumeno
