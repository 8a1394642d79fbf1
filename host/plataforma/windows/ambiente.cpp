// The environment is UTF-16 on Windows; the narrow getenv would give it in the ANSI
// code page, losing what that page cannot hold.
#include "host/plataforma/ambiente.hpp"

#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

std::optional<std::string> variavel_de_ambiente(const char* nome) {
    const std::wstring n = windows::largo(nome);
    std::wstring valor(256, L'\0');
    for (;;) {
        ::SetLastError(0);
        DWORD r = ::GetEnvironmentVariableW(n.c_str(), valor.data(), DWORD(valor.size()));
        if (r == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            valor.clear();  // set and empty
            break;
        }
        if (r < valor.size()) {
            valor.resize(r);
            break;
        }
        valor.resize(r);
    }
    if (!windows::utf16_valido(valor)) return std::nullopt;
    return windows::estreito(valor);
}

}  // namespace lumeno::plataforma
