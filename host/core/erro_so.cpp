#include "host/core/erro_so.hpp"

#include <cstring>

namespace lumeno {

std::string texto_erro_so(int codigo) {
    char buf[256];
#ifdef _WIN32
    const char* msg = strerror_s(buf, sizeof buf, codigo) == 0 ? buf : nullptr;
#else
    // GNU strerror_r may return a static string instead of filling buf.
    const char* msg = strerror_r(codigo, buf, sizeof buf);
#endif
    std::string texto = msg ? msg : "erro desconhecido";
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
    return texto + " (os error " + std::to_string(codigo) + ")";
}

}  // namespace lumeno
