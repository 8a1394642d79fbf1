// The Linux update package: a gzip-compressed ustar archive of the program files, laid
// over the executable's folder. The whole archive is read and checked before anything is
// written; each file is then written beside its target and renamed over it, so a file is
// either the old one or the new one. The terminal's own data (conf.ini, db/, img/, logs/)
// is never part of a package: an archive naming it is refused, as is any entry that
// could leave the folder ("..", an absolute path, a link) or any type but file and folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::atualizador {

struct EntradaDoPacote {
    std::string caminho;  // relative, '/'-separated, already checked
    bool pasta = false;
    unsigned permissoes = 0644;
    std::vector<std::uint8_t> conteudo;
};

// Decompresses and reads every entry, refusing the archive at the first fault.
Resultado<std::vector<EntradaDoPacote>> ler_pacote(const std::uint8_t* dados, std::size_t n);

// Replaces the program files under pasta with the package's entries.
Status instalar_pacote(const std::vector<EntradaDoPacote>& entradas, const std::filesystem::path& pasta);

}  // namespace lumeno::atualizador
