// Child processes started without a window (on Linux: in a session of their own,
// with no controlling terminal), standard input from the null device.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

struct ProcessoTerminado {
    int codigo = 0;  // the exit code; not 0 as well when it was ended by a signal
    std::string saida;
    std::string erros;
};

class Processos {
public:
    virtual ~Processos() = default;
    // Runs a program found on the search path, standard error to the null device,
    // draining its standard output while it runs. Answers that output once it has
    // ended (whatever its exit code); nothing when it cannot start, when it or what it
    // left behind holding the output is still running after `limite` (then all of
    // them are killed), or on any other failure.
    virtual std::optional<std::string> saida_com_limite(const std::vector<std::string>& comando,
                                                        std::chrono::milliseconds limite) = 0;
    // Runs a program by its path with both outputs captured and waits for its end,
    // without a limit. Fails with the system's error text when it cannot be started
    // or waited for.
    virtual Resultado<ProcessoTerminado> executar(const std::filesystem::path& programa,
                                                  const std::vector<std::string>& argumentos) = 0;
};

std::shared_ptr<Processos> processos_do_sistema();

}  // namespace lumeno::plataforma
