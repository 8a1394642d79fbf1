/*
 * Delegates to linhas_aparadas, which does all the decoding, splitting and trimming.
 */
#include "host/impressao/texto.hpp"

#include "host/core/utf8.hpp"

namespace lumeno::impressao {

std::vector<std::string> linhas_da_saida(std::string_view bytes) { return linhas_aparadas(bytes); }

}  // namespace lumeno::impressao
