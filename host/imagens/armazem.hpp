// The image store on disk: the folders under the base folder, and the file steps every
// command shares (write through a partial file and rename, read whole, list, remove).
// Names arrive here already checked (nomes.hpp); this file does no name policy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/core/resultado.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::imagens {

namespace fs = std::filesystem;

// The executable's folder, or "sem diretório do executável".
Resultado<fs::path> pasta_base(const Servicos& servicos);

// <base>/img/<id padded to eight digits>, or "produto_id inválido: N" for an id below 1.
// Does not create the folder.
Resultado<fs::path> pasta_imagens_produto(const Servicos& servicos, std::int64_t produto_id);

// <base>/img/empresa. Does not create the folder.
Resultado<fs::path> pasta_logo(const Servicos& servicos);

// Creates the folder (and those above it), writes the bytes to "<nome>.parcial" and
// renames that over "<nome>". Writers of one final path take turns, and the partial
// file is created afresh and exclusively, so no two writers ever share it and a
// half-written or mixed file is never renamed into place.
Status gravar_por_parcial(const fs::path& pasta, const std::string& nome, const std::vector<std::uint8_t>& bytes);

// The whole file as standard base64 (the empty text for an empty file).
Resultado<std::string> ler_em_base64(const fs::path& arquivo);

// The names of the regular files in the folder (no folders, no links, no partial files,
// no names that are not UTF-8), in the order the system lists them. A missing folder
// lists as empty.
Resultado<std::vector<std::string>> listar_arquivos(const fs::path& pasta);

// Removes one file; a file that is not there counts as removed.
Status remover_arquivo(const fs::path& arquivo);

// Renames within a folder, replacing an existing destination.
Status renomear_arquivo(const fs::path& de, const fs::path& para);

// Removes a folder with everything in it (links removed, never followed); a folder that
// is not there counts as removed.
Status remover_pasta(const fs::path& pasta);

// The product ids of the real folders (not links) of <base>/img whose names are eight
// digits above zero, in listing order. A missing img folder lists as empty.
Resultado<std::vector<std::int64_t>> produtos_com_pasta(const fs::path& pasta_img);

// "<system message> (os error N)" for a system error, the library's text otherwise.
std::string texto_do_erro(const std::error_code& ec);

}  // namespace lumeno::imagens
