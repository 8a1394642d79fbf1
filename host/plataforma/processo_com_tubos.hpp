// A child program started with pipes on its standard input and output (standard error
// inherited, default creation flags, working folder inherited), for one exchange of
// lines. The child is always reaped: waited for when asked, or in the background when
// the caller gives up on it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

class ProcessoComTubos {
public:
    virtual ~ProcessoComTubos() = default;  // releases the handles; reaps in the background if not waited
    virtual bool tem_entrada() const = 0;
    virtual bool tem_saida() const = 0;
    // Writes everything; fails with the system's description.
    virtual Status escrever(const std::string& dados) = 0;
    virtual void fechar_entrada() = 0;
    // One line through an 8192-byte buffer, without its LF and one CR before it;
    // empty when the output ended before any byte; fails with the system's description
    // (bytes that are not valid UTF-8 included).
    virtual Resultado<std::optional<std::string>> ler_linha() = 0;
    // Closes the read end: what the child writes from then on meets a broken pipe.
    virtual void fechar_saida() = 0;
    // Waits for the child to end, without a time limit; its status is not reported.
    virtual void esperar() = 0;
};

// Starts the program with the host's environment plus the given variables.
Resultado<std::unique_ptr<ProcessoComTubos>> iniciar_com_tubos(
    const std::filesystem::path& programa, const std::vector<std::pair<std::string, std::string>>& ambiente_extra);

// The companion program's file name on this platform.
#ifdef _WIN32
inline constexpr const char* kNomeDoCompanheiroFiscal = "tarnel.exe";
#else
inline constexpr const char* kNomeDoCompanheiroFiscal = "tarnel";
#endif

}  // namespace lumeno::plataforma
