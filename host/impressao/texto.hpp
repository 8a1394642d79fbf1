// Text rules the printing commands share: names are trimmed of Unicode white space,
// and what child processes print is read as UTF-8 whatever bytes arrive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeno::impressao {

// The lines of a child's output: read as UTF-8 with each invalid sequence replaced, split at LF with one CR before
// it dropped, each trimmed, the empty ones left out.
std::vector<std::string> linhas_da_saida(std::string_view bytes);

}  // namespace lumeno::impressao
