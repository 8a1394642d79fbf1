// Writing a file that must not exist yet and must be on disk before it is renamed over
// another (the updater's replacement of program files): exclusive creation, the given
// permission bits, and a flush to the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

// Fails with the system's text (" (os error N)") when the file exists or any step fails;
// a partly written file is removed.
Status gravar_arquivo_novo(const std::filesystem::path& caminho, const std::uint8_t* dados, std::size_t n,
                           unsigned permissoes);

// Flushes a folder's entries (the renames in it) to the device; best effort.
void sincronizar_pasta(const std::filesystem::path& pasta);

}  // namespace lumeno::plataforma
