// Strict UTF-8 check: rejects overlong forms, surrogates, code points past U+10FFFF
// and truncated sequences, as a file saved in a legacy code page would have them.
#pragma once

#include <string_view>

namespace lumeno {

bool utf8_valido(std::string_view bytes);

}  // namespace lumeno
