// The host's managed state, registered in a fixed order on top of the platform paths.
// Shared by the program and the test host so both answer the same command table.
#pragma once

#include <memory>

#include "host/core/servicos.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno {

void registrar_servicos(Servicos& servicos, std::shared_ptr<plataforma::Caminhos> caminhos);

}  // namespace lumeno
