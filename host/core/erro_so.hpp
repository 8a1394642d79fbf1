// Text of an operating-system error as commands report it:
// the system's message, then " (os error N)".
#pragma once

#include <string>

namespace lumeno {

std::string texto_erro_so(int codigo);

}  // namespace lumeno
