// Where the local database lives and the address form ("sqlite:<path>") in which the
// web application and the host's own pools name it.
#pragma once

#include <filesystem>
#include <string>

#include "host/core/resultado.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::dados {

// "sqlite:" + the path of db/data.db under the base folder, with the platform's
// separators written as "/"; creates db/ (a failure to create it shows on open).
Resultado<std::string> endereco_do_banco(Servicos& servicos);

// The file an address names: "sqlite:<path>" or "sqlite://<path>", the path absolute.
Resultado<std::filesystem::path> arquivo_do_endereco(const std::string& endereco);

}  // namespace lumeno::dados
