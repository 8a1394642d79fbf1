// The companion's only command: find, load and start the fiscal-document library,
// ask its name and version, end the instance and unload it again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sidecar/protocolo.hpp"

namespace tarnel {

inline constexpr std::int32_t kTamanhoBuffer = 8192;

Resposta cmd_versao();

// The library's base folder: ACBR_DIR when set and valid UTF-8 (empty included),
// else acbr/ beside the running executable; none without an executable folder.
std::optional<std::string> pasta_exe_acbr();
std::optional<std::string> caminho_lib();

// First min(max(tamanho, 0), 8192) bytes as UTF-8 (invalid sequences become U+FFFD),
// trimmed of white space at both ends; a NUL stays.
std::string texto_do_buffer(const char* buffer, std::int32_t tamanho);

}  // namespace tarnel
