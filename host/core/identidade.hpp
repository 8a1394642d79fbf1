// The per-installation identity: the configured application identifier gets a suffix
// derived from the text of the executable's folder, so each installation folder has
// its own single-instance guard and web storage, and copies elsewhere run side by side.
// The functions take the folder as text (as the operating system spells it), so the
// Windows spellings are tested here on any machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::identidade {

// Bytes that are not valid UTF-8 become U+FFFD, one per maximal ill-formed subpart.
std::string utf8_valido(std::string_view bytes);

// 16 lowercase hex digits: the first 8 bytes of the SHA-256 of the folder text with
// every trailing "\" and "/" removed and the rest lower-cased (full Unicode).
std::string sufixo_instalacao(std::string_view texto_da_pasta);

// configurado + "." + suffix; without a folder the configured identifier unchanged.
std::string identificador_da_instalacao(const std::string& configurado,
                                        const std::optional<std::string>& texto_da_pasta);

// "/D=" + the folder text (valid UTF-8, no trimming, no lower-casing) with one leading
// "\\?\" removed: the installer then replaces the program where it runs from.
std::optional<std::string> argumento_do_instalador(const std::optional<std::string>& texto_da_pasta);

}  // namespace lumeno::identidade
