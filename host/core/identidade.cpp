/*
 * Turns the text of an installation folder into an application identifier with a hash suffix and
 * into a folder argument for the installer. Both paths repair the UTF-8 first, but only the
 * identifier also trims trailing separators and folds case, so such spellings of one folder share
 * a suffix. The work is on text alone: the file system is not consulted and no state is kept.
 */
#include "host/core/identidade.hpp"

#include "host/core/utf8.hpp"

#include <glib.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>

namespace lumeno::identidade {

namespace {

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

std::string utf8_valido(std::string_view bytes) { return utf8_com_substituicao(bytes); }

std::string sufixo_instalacao(std::string_view texto_da_pasta) {
    // Repair runs first because g_utf8_strdown expects valid UTF-8.
    const std::string texto = minusculas(sem_separadores_finais(utf8_valido(texto_da_pasta)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    EVP_Digest(texto.data(), texto.size(), digest, &tamanho, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string sufixo;
    // Two digits per byte, high nibble first: 0x5C becomes "5c".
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
    // With position 0, rfind tests only the start of the text, so a prefix further in stays.
    if (texto.rfind("\\\\?\\", 0) == 0) texto.erase(0, 4);
    return "/D=" + texto;
}

}  // namespace lumeno::identidade
