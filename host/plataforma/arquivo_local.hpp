// Whole-file reads, appends and replacements of the files beside the program, with the
// system's own error texts ("<message> (os error N)"). Not for files outside our base
// folder and not a general file API: only what the core file commands need.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/resultado.hpp"

namespace lumeno::plataforma {

// The file's bytes, or empty when it does not exist. Any other failure (no permission,
// a folder in its place) is an error, so callers can tell "missing" from "unreadable".
Resultado<std::optional<std::string>> ler_arquivo(const std::filesystem::path& caminho);

// The same read where the last component must be a regular file and a link there is
// not followed (it fails with the system's text for a link); also never blocks on a
// planted pipe or device.
Resultado<std::optional<std::string>> ler_arquivo_sem_seguir_link(const std::filesystem::path& caminho);

// Appends the bytes at the end of the file in one write, creating it when missing.
Status anexar_ao_arquivo(const std::filesystem::path& caminho, std::string_view bytes);

// Replaces the whole file so that a crash or power cut at any moment leaves either the
// old content or the new one, never a mix: the bytes go to a file created exclusively
// in the same folder, are flushed to disk, and the file is renamed over the old one.
// The replaced file's permissions are kept. `antes_de_renomear` runs after the flush
// and before the rename; it exists so tests can stop the writer at that point.
Status substituir_arquivo(const std::filesystem::path& caminho, std::string_view bytes,
                          const std::function<void()>& antes_de_renomear = {});

}  // namespace lumeno::plataforma
