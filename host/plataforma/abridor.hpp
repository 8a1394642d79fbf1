// Hands a folder or a web address to the desktop's default handler (file manager,
// browser). Never goes through a command interpreter, so no character of the address
// can start anything else.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

class Abridor {
public:
    virtual ~Abridor() = default;
    // Shows the folder in the file manager; returns once it was started, without
    // waiting for it. The error is the system's text.
    virtual Status abrir_pasta(const std::filesystem::path& pasta) = 0;
    // Opens exactly this address (already checked by the caller) in the default
    // browser, without waiting. The error is the system's text.
    virtual Status abrir_endereco(const std::string& endereco) = 0;
};

std::shared_ptr<Abridor> abridor_do_sistema();

}  // namespace lumeno::plataforma
