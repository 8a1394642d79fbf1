// Text rules the printing commands share: names are trimmed of Unicode white space,
// and what child processes print is read as UTF-8 whatever bytes arrive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeno::impressao {

// The text without Unicode white space at both ends (the text is UTF-8; invalid
// sequences are not white space).
std::string aparar(std::string_view texto);

// The bytes as UTF-8, each invalid sequence replaced with U+FFFD.
std::string utf8_com_substituicao(std::string_view bytes);

// The lines of a child's output: decoded as above, split at LF with one CR before
// it dropped, each trimmed, the empty ones left out.
std::vector<std::string> linhas_da_saida(std::string_view bytes);

}  // namespace lumeno::impressao
