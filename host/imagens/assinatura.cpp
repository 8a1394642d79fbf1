/*
 * Compares a body's leading bytes with fixed signatures, and renders its first bytes as hex for
 * error texts, reading nothing but the buffer it is given.
 */
#include "host/imagens/assinatura.hpp"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace lumeno::imagens {

namespace {

// The size test must come first, since std::equal would read past the end of a short buffer.
bool comeca_com(const std::vector<std::uint8_t>& c, std::size_t em, std::initializer_list<std::uint8_t> sig) {
    return c.size() >= em + sig.size() && std::equal(sig.begin(), sig.end(), c.begin() + static_cast<std::ptrdiff_t>(em));
}

}  // namespace

bool parece_imagem(const std::vector<std::uint8_t>& c) {
    // Twelve bytes is also where the longest pattern ends: WEBP at offset 8 plus 4.
    if (c.size() < 12) return false;
    return comeca_com(c, 0, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}) ||
           comeca_com(c, 0, {0xFF, 0xD8, 0xFF}) ||
           comeca_com(c, 0, {0x47, 0x49, 0x46, 0x38, 0x37, 0x61}) ||
           comeca_com(c, 0, {0x47, 0x49, 0x46, 0x38, 0x39, 0x61}) ||
           (comeca_com(c, 0, {0x52, 0x49, 0x46, 0x46}) && comeca_com(c, 8, {0x57, 0x45, 0x42, 0x50})) ||
           comeca_com(c, 0, {0x42, 0x4D}) ||
           comeca_com(c, 0, {0x49, 0x49, 0x2A, 0x00}) ||
           comeca_com(c, 0, {0x4D, 0x4D, 0x00, 0x2A});
}

std::string primeiros_bytes(const std::vector<std::uint8_t>& c) {
    std::string r;
    for (std::size_t i = 0; i < c.size() && i < 4; ++i) {
        // Room for two digits and the terminator; 0x0c gives "0c".
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x", c[i]);
        if (i) r += ' ';
        r += buf;
    }
    return r;
}

}  // namespace lumeno::imagens
