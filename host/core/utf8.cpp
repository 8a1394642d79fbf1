#include "host/core/utf8.hpp"

namespace lumeno {

bool utf8_valido(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!cont(i + 1)) return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (i + 1 >= n) return false;
            unsigned char d = p[i + 1];
            // E0 needs A0.. (no overlong), ED stops at 9F (no surrogates).
            if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || !cont(i + 1) || !cont(i + 2)) return false;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (i + 1 >= n) return false;
            unsigned char d = p[i + 1];
            // F0 needs 90.. (no overlong), F4 stops at 8F (nothing past U+10FFFF).
            if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F) || !cont(i + 1) || !cont(i + 2) || !cont(i + 3))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace lumeno
