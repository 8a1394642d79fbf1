// A file the host fills and reads back for one piece of work, then drops: created new
// (never through an entry someone left at the path), readable and writable by this user
// only, and gone once closed. Where the system allows it the file also goes if the
// process dies first: on Linux its name is removed as soon as it is open, on Windows the
// system deletes it with its last handle. What can still be left behind (a power cut, a
// crash in the instant between creating and unlinking) is for the caller to sweep from
// its folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

class ArquivoDeRascunho {
public:
    // Fails with the system's text (" (os error N)") when anything is at the path.
    static Resultado<std::unique_ptr<ArquivoDeRascunho>> criar(const std::filesystem::path& caminho);
    ~ArquivoDeRascunho();
    ArquivoDeRascunho(const ArquivoDeRascunho&) = delete;
    ArquivoDeRascunho& operator=(const ArquivoDeRascunho&) = delete;

    // Appends all the bytes.
    Status escrever(const std::uint8_t* dados, std::size_t n);
    // Reading starts again from the first byte.
    Status voltar_ao_inicio();
    // Up to n bytes from where reading stands; 0 at the end.
    Resultado<std::size_t> ler(std::uint8_t* destino, std::size_t n);

private:
    explicit ArquivoDeRascunho(std::intptr_t alca) : alca_(alca) {}
    std::intptr_t alca_;  // the descriptor, or the HANDLE
};

}  // namespace lumeno::plataforma
