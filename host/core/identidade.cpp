#include "host/core/identidade.hpp"

#include <glib.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>

namespace lumeno::identidade {

namespace {

constexpr std::string_view substituto = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed sequence at p, or 0 with *subparte set to the number of
// bytes of the maximal ill-formed subpart to replace (Unicode's recommended practice,
// which is also what lossy decoders elsewhere do).
std::size_t sequencia(const unsigned char* p, std::size_t resto, std::size_t* subparte) {
    const unsigned char b0 = p[0];
    *subparte = 1;
    if (b0 < 0x80) return 1;
    std::size_t n;
    unsigned char min1 = 0x80, max1 = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2;
    else if (b0 == 0xE0) { n = 3; min1 = 0xA0; }
    else if (b0 >= 0xE1 && b0 <= 0xEC) n = 3;
    else if (b0 == 0xED) { n = 3; max1 = 0x9F; }
    else if (b0 >= 0xEE && b0 <= 0xEF) n = 3;
    else if (b0 == 0xF0) { n = 4; min1 = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) n = 4;
    else if (b0 == 0xF4) { n = 4; max1 = 0x8F; }
    else return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (i >= resto) { *subparte = i; return 0; }
        const unsigned char lo = i == 1 ? min1 : 0x80, hi = i == 1 ? max1 : 0xBF;
        if (p[i] < lo || p[i] > hi) { *subparte = i; return 0; }
    }
    return n;
}

std::string sem_separadores_finais(std::string texto) {
    while (!texto.empty() && (texto.back() == '\\' || texto.back() == '/')) texto.pop_back();
    return texto;
}

std::string minusculas(const std::string& texto) {
    // g_utf8_strdown follows the process locale only for Turkish and Lithuanian; start-up
    // computes the identifier before any locale is set, so every user gets the same suffix.
    std::unique_ptr<gchar, decltype(&g_free)> r(g_utf8_strdown(texto.data(), gssize(texto.size())), g_free);
    return r ? std::string(r.get()) : texto;
}

}  // namespace

std::string utf8_valido(std::string_view bytes) {
    std::string saida;
    saida.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t subparte;
        std::size_t n = sequencia(p + i, bytes.size() - i, &subparte);
        if (n > 0) {
            saida.append(bytes.substr(i, n));
            i += n;
        } else {
            saida.append(substituto);
            i += subparte;
        }
    }
    return saida;
}

std::string sufixo_instalacao(std::string_view texto_da_pasta) {
    const std::string texto = minusculas(sem_separadores_finais(utf8_valido(texto_da_pasta)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    EVP_Digest(texto.data(), texto.size(), digest, &tamanho, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string sufixo;
    for (int i = 0; i < 8; ++i) {
        sufixo.push_back(hex[digest[i] >> 4]);
        sufixo.push_back(hex[digest[i] & 0xF]);
    }
    return sufixo;
}

std::string identificador_da_instalacao(const std::string& configurado,
                                        const std::optional<std::string>& texto_da_pasta) {
    if (!texto_da_pasta) return configurado;
    return configurado + "." + sufixo_instalacao(*texto_da_pasta);
}

std::optional<std::string> argumento_do_instalador(const std::optional<std::string>& texto_da_pasta) {
    if (!texto_da_pasta) return std::nullopt;
    std::string texto = utf8_valido(*texto_da_pasta);
    if (texto.rfind("\\\\?\\", 0) == 0) texto.erase(0, 4);
    return "/D=" + texto;
}

}  // namespace lumeno::identidade
