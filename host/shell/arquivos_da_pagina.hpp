// Files the page itself hands to the user (a grid's spreadsheet, a generated document):
// which downloads the window accepts, the name they get and where they go. Only what
// the application page built in memory (blob: of its own origin, data:) is saved, never
// a download an outside page or a network answer starts, and never under a path or a
// name the page chose beyond its last component.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::shell {

// The event the page receives once the file is on disk: {nome, caminho}; and when
// saving failed: {nome, erro}. `nome` is the name the page suggested.
inline constexpr const char* evento_arquivo_salvo = "arquivo-salvo";
inline constexpr const char* evento_arquivo_nao_salvo = "arquivo-nao-salvo";

// True when a download of `endereco` started while the view showed `pagina` is the
// application page's own: the page is on the application origin and the data is a
// blob: of that origin or a data: address.
bool download_da_pagina(std::string_view endereco, std::string_view pagina);

// What the window does with the answer of the page's own data (blob:, data:) once it
// has come: a frame inside the page shows a PDF the application built (the print
// preview); everything else the page built is saved as a file, the main frame never
// shows it in place of the application, and data of anyone else is refused.
// `tipo` is the answer's MIME type, as the blob was made.
enum class DestinoDosDados { mostrar, baixar, recusar };
DestinoDosDados destino_dos_dados(bool quadro_principal, std::string_view endereco, std::string_view tipo,
                                  std::string_view pagina);

// A file name that stays inside the destination folder and opens on any system: the
// suggestion with path separators and characters other systems refuse turned into "_",
// without control characters, leading dots or trailing dots and spaces, at most 180 bytes (cut on a
// character boundary, keeping the extension). Empty or nothing left: "arquivo".
std::string nome_seguro(std::string_view sugerido);

// The first of "nome.ext", "nome (1).ext", "nome (2).ext"… in the folder that
// `reservar` manages to create (it must create the file exclusively and answer false
// when the name is taken); none after 9999 tries.
std::optional<std::filesystem::path> reservar_nome_livre(const std::filesystem::path& pasta, const std::string& nome,
                                                         const std::function<bool(const std::filesystem::path&)>& reservar);

}  // namespace lumeno::shell
