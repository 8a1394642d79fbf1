#include "host/core/erro_so.hpp"

#include <cstring>

namespace lumeno {

std::string texto_erro_so(int codigo) {
    char buf[256];
    // GNU strerror_r may return a static string instead of filling buf.
    const char* msg = strerror_r(codigo, buf, sizeof buf);
    std::string texto = msg ? msg : "erro desconhecido";
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
    return texto + " (os error " + std::to_string(codigo) + ")";
}

}  // namespace lumeno
