/*
 * Decodes UTF-8 one sequence at a time and builds checking, repair, trimming and line splitting on
 * that step. decodificar_utf8 alone decides what is well formed. Callers advance by its result or,
 * when that is 0 and they carry on, by parcial, which is at least 1, so their loops end.
 */
#include "host/core/utf8.hpp"

#include <cstdint>

namespace lumeno {

// Needs i < s.size(), since the first byte is read without a check. On a return of 0, c holds no
// usable code point.
std::size_t decodificar_utf8(std::string_view s, std::size_t i, char32_t& c, std::size_t& parcial) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = b(i);
    parcial = 1;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t n;
    std::uint8_t baixo = 0x80, alto = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        // E0 needs A0.. (no overlong), ED stops at 9F (no surrogates).
        n = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) baixo = 0xA0;
        if (b0 == 0xED) alto = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        // F0 needs 90.. (no overlong), F4 stops at 8F (nothing past U+10FFFF).
        n = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) baixo = 0x90;
        if (b0 == 0xF4) alto = 0x8F;
    } else {
        // 80..C1 and F5..FF cannot start a sequence; parcial stays 1, so just this byte is
        // replaced.
        return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC takes c from 0x2 to 0x82 to 0x20AC. If 'A'
    // follows E2 82 instead, parcial is left at 2 and the 'A' is decoded afresh by the next call.
    for (std::size_t k = 1; k < n; ++k) {
        if (i + k >= s.size()) return 0;
        const std::uint8_t bk = b(i + k);
        if (bk < baixo || bk > alto) return 0;
        // The narrowed range applies to the second byte only.
        baixo = 0x80;
        alto = 0xBF;
        c = (c << 6) | (bk & 0x3F);
        parcial = k + 1;
    }
    return n;
}

bool utf8_valido(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        std::size_t parcial;
        std::size_t n = decodificar_utf8(s, i, c, parcial);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string utf8_com_substituicao(std::string_view s) {
    std::string saida;
    // A starting size, not a bound: one bad byte grows to three.
    saida.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        std::size_t parcial;
        std::size_t n = decodificar_utf8(s, i, c, parcial);
        if (n == 0) {
            saida += "\xEF\xBF\xBD";
            i += parcial;
        } else {
            saida.append(s.substr(i, n));
            i += n;
        }
    }
    return saida;
}

bool espaco_unicode(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The result is a view into s, so the caller must keep those bytes alive.
std::string_view aparar_unicode(std::string_view s) {
    std::size_t inicio = 0;
    while (inicio < s.size()) {
        char32_t c;
        std::size_t parcial;
        std::size_t n = decodificar_utf8(s, inicio, c, parcial);
        if (n == 0 || !espaco_unicode(c)) break;
        inicio += n;
    }
    // The end of the last code point that is not white space, walking forward so every
    // sequence is read from its first byte.
    std::size_t fim = inicio;
    for (std::size_t i = inicio; i < s.size();) {
        char32_t c;
        std::size_t parcial;
        std::size_t n = decodificar_utf8(s, i, c, parcial);
        if (n == 0) {
            i += parcial;
            fim = i;
        } else {
            i += n;
            if (!espaco_unicode(c)) fim = i;
        }
    }
    // For blank text inicio has reached the end and fim equals it, giving an empty view.
    return s.substr(inicio, fim - inicio);
}

std::vector<std::string> linhas_aparadas(std::string_view bytes) {
    const std::string texto = utf8_com_substituicao(bytes);
    std::vector<std::string> linhas;
    size_t inicio = 0;
    // The <= admits one last empty piece after a final LF, which is then dropped: "a\r\n\nb\n"
    // gives "a" and "b".
    while (inicio <= texto.size()) {
        size_t lf = texto.find('\n', inicio);
        size_t fim = lf == std::string::npos ? texto.size() : lf;
        std::string_view linha(texto.data() + inicio, fim - inicio);
        if (lf != std::string::npos && !linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        // Copied, because the view points into the local texto.
        std::string aparada(aparar_unicode(linha));
        if (!aparada.empty()) linhas.push_back(std::move(aparada));
        if (lf == std::string::npos) break;
        inicio = lf + 1;
    }
    return linhas;
}

}  // namespace lumeno
