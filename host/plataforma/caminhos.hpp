// Where the program and its files live. The base folder of every data file is the
// executable's folder; the resource folder holds bin/ (the fiscal companion) and acbr/.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lumeno::plataforma {

class Caminhos {
public:
    virtual ~Caminhos() = default;
    // Folder holding the running executable; empty when the executable's own path
    // cannot be obtained or has no parent.
    virtual std::optional<std::filesystem::path> pasta_do_executavel() const = 0;
    // The installed resources; empty when they cannot be located.
    virtual std::optional<std::filesystem::path> pasta_de_recursos() const = 0;
    // The system's temporary folder.
    virtual std::filesystem::path pasta_temporaria() const = 0;
};

// A path as UTF-8 text; what is not Unicode in it (bytes that are not UTF-8 on Linux,
// an unpaired surrogate on Windows) becomes U+FFFD. Never fails.
std::string texto_do_caminho(const std::filesystem::path& caminho);

// The folder `arquivo` sits in; empty for a root or a bare name.
std::optional<std::filesystem::path> pasta_que_contem(const std::filesystem::path& arquivo);

// The running process's own paths.
std::shared_ptr<Caminhos> caminhos_do_sistema();

// Fixed paths, for the test host and tests: the base folder stands in for the
// executable's folder.
std::shared_ptr<Caminhos> caminhos_fixos(std::optional<std::filesystem::path> executavel,
                                         std::optional<std::filesystem::path> recursos,
                                         std::filesystem::path temporaria);

}  // namespace lumeno::plataforma
