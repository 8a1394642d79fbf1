// The single-instance guard: one running program per installation, keyed by the
// per-installation identifier. A later start hands its arguments and working folder
// to the running one and ends; the running one is told through a callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

struct SegundaInstancia {
    std::vector<std::string> argumentos;
    std::string pasta_de_trabalho;
};

class GuardaDeInstancia {
public:
    virtual ~GuardaDeInstancia() = default;
    // Frees the name at once, so that a new process can take it (restart).
    virtual void liberar() = 0;
};

struct Tomada {
    // Set when this process is the first: the guard lives as long as it is held.
    std::unique_ptr<GuardaDeInstancia> guarda;
    // True when another process holds the name and received this start's hand-over.
    bool entregue = false;
};

// Takes the name, or hands argumentos and pasta_de_trabalho to the process holding
// it. ao_segunda_instancia runs on a thread of the guard, once per later start.
// Fails only when neither can be done.
Resultado<Tomada> tomar_instancia(const std::string& identificador, const std::vector<std::string>& argumentos,
                                  const std::string& pasta_de_trabalho,
                                  std::function<void(SegundaInstancia)> ao_segunda_instancia);

}  // namespace lumeno::plataforma
