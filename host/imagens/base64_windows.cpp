// The Windows side of base64.hpp, through crypt32.
#include "host/imagens/base64.hpp"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>

namespace lumeno::imagens {

std::string base64(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return {};
    // CryptBinaryToStringA takes a DWORD length: slices of a multiple of three.
    constexpr std::size_t fatia = 3u << 20;
    std::string r;
    r.reserve((bytes.size() + 2) / 3 * 4);
    std::string buf;
    for (std::size_t i = 0; i < bytes.size(); i += fatia) {
        const DWORD n = static_cast<DWORD>(std::min(fatia, bytes.size() - i));
        DWORD tam = 0;
        const DWORD forma = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
        if (!CryptBinaryToStringA(bytes.data() + i, n, forma, nullptr, &tam)) return {};
        buf.resize(tam);
        if (!CryptBinaryToStringA(bytes.data() + i, n, forma, buf.data(), &tam)) return {};
        r.append(buf.data(), tam);
    }
    return r;
}

}  // namespace lumeno::imagens
