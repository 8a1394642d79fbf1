// A file that this call alone owns: created new, never through an existing file or a
// link that someone left at the path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

// Creates the file (readable by the user only) and writes all bytes. Fails with the
// system's error text with its code; a file that this call created and could not
// fill is removed again, anything that was already at the path is left untouched.
Status gravar_arquivo_novo(const std::filesystem::path& caminho, std::span<const std::uint8_t> bytes);

}  // namespace lumeno::plataforma
