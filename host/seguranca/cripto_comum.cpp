// What cripto.hpp offers that needs no cryptographic library: hex, base64, UUIDs, UTF-8.
#include "host/seguranca/cripto.hpp"

#include "host/core/utf8.hpp"

namespace lumeno::seguranca {

namespace {

// The position of a character is its 6-bit value; valor_base64 is the inverse and must stay in
// step with it.
constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Answers -1 for characters outside the alphabet, "=" included.
int valor_base64(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

Bytes bytes_de(std::string_view texto) { return Bytes(texto.begin(), texto.end()); }

std::string hex(const std::uint8_t* p, std::size_t n) {
    static constexpr char d[] = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // High half first: 0xA7 becomes "a7".
        s.push_back(d[p[i] >> 4]);
        s.push_back(d[p[i] & 15]);
    }
    return s;
}

Resultado<std::string> uuid_v4() {
    auto r = aleatorios(16);
    if (!r.ok()) return r.erro();
    Bytes& b = r.valor();
    // Byte 6 supplies hex digits 12 and 13, so the third group starts with the version digit: 0xFF
    // becomes 0x4F.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    // The top two bits become 10, the standard variant: 0xFF becomes 0xBF, and the fourth group
    // starts with 8, 9, a or b.
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    std::string h = hex(b);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

std::string base64(const std::uint8_t* p, std::size_t n) {
    std::string s;
    // Rounds up to whole groups: 35 bytes need 12 groups, or 48 characters.
    s.reserve((n + 2) / 3 * 4);
    for (std::size_t i = 0; i < n; i += 3) {
        // Packs up to three bytes into 24 bits. Missing bytes stay zero, which gives the zero
        // trailing bits that de_base64 insists on.
        std::uint32_t v = std::uint32_t(p[i]) << 16;
        if (i + 1 < n) v |= std::uint32_t(p[i + 1]) << 8;
        if (i + 2 < n) v |= p[i + 2];
        s.push_back(kAlfabeto[(v >> 18) & 63]);
        s.push_back(kAlfabeto[(v >> 12) & 63]);
        s.push_back(i + 1 < n ? kAlfabeto[(v >> 6) & 63] : '=');
        s.push_back(i + 2 < n ? kAlfabeto[v & 63] : '=');
    }
    return s;
}

std::optional<Bytes> de_base64(std::string_view t) {
    // The empty text passes and decodes to an empty buffer, not to a failure.
    if (t.size() % 4 != 0) return std::nullopt;
    Bytes saida;
    saida.reserve(t.size() / 4 * 3);
    for (std::size_t i = 0; i < t.size(); i += 4) {
        const bool ultimo = i + 4 == t.size();
        int v[4];
        int enchimento = 0;
        for (int j = 0; j < 4; ++j) {
            char c = t[i + j];
            // "=" counts as padding only in the last two places of the last group; elsewhere it
            // reaches valor_base64 and is refused.
            if (c == '=' && ultimo && j >= 2) {
                v[j] = 0;
                ++enchimento;
                continue;
            }
            if (enchimento > 0) return std::nullopt;  // data after padding
            v[j] = valor_base64(c);
            if (v[j] < 0) return std::nullopt;
        }
        if (enchimento == 1 && t[i + 3] != '=') return std::nullopt;
        std::uint32_t x = std::uint32_t(v[0]) << 18 | std::uint32_t(v[1]) << 12 | std::uint32_t(v[2]) << 6 | std::uint32_t(v[3]);
        // Canonical form: the bits under the padding must be zero.
        if (enchimento == 2 && (x & 0xFFFF) != 0) return std::nullopt;
        // "YWI=" decodes to "ab", while "YWJ=" sets a bit under the padding and is refused, so
        // each byte sequence has a single accepted spelling.
        if (enchimento == 1 && (x & 0xFF) != 0) return std::nullopt;
        // A group yields three bytes less one for each "=".
        saida.push_back(std::uint8_t(x >> 16));
        if (enchimento < 2) saida.push_back(std::uint8_t(x >> 8));
        if (enchimento < 1) saida.push_back(std::uint8_t(x));
    }
    return saida;
}

bool utf8_valido(const std::uint8_t* p, std::size_t n) {
    // The namespace is spelled out because this function hides the core one of the same name.
    return lumeno::utf8_valido(std::string_view(reinterpret_cast<const char*>(p), n));
}

}  // namespace lumeno::seguranca
