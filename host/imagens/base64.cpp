#include "host/imagens/base64.hpp"

#include <openssl/evp.h>

namespace lumeno::imagens {

std::string base64(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return {};
    // EVP_EncodeBlock takes an int length; images far beyond 1 GiB are not a case here,
    // but encode in slices of a multiple of three so no length overflows.
    constexpr std::size_t fatia = 3u << 20;
    std::string r;
    r.reserve((bytes.size() + 2) / 3 * 4);
    std::string buf;
    for (std::size_t i = 0; i < bytes.size(); i += fatia) {
        std::size_t n = std::min(fatia, bytes.size() - i);
        buf.resize((n + 2) / 3 * 4 + 1);
        int escritos = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buf.data()), bytes.data() + i,
                                       static_cast<int>(n));
        r.append(buf.data(), static_cast<std::size_t>(escritos));
    }
    return r;
}

}  // namespace lumeno::imagens
