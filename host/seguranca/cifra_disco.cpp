/*
 * Turns a text into base64 of nonce, ciphertext and tag and back again, drawing a new random nonce
 * for each encryption; the empty text passes through both ways without touching the key.
 */
#include "host/seguranca/cifra_disco.hpp"

namespace lumeno::seguranca {

namespace {
constexpr std::size_t kNonce = 12;
constexpr std::size_t kTag = 16;
}  // namespace

Resultado<std::string> cifrar_segredo(const Segredo& chave, std::string_view texto) {
    if (texto.empty()) return std::string();
    auto nonce = aleatorios(kNonce);
    if (!nonce.ok()) return nonce.erro();
    auto cifrado = aes256gcm_cifrar(chave, nonce.valor(), texto);
    if (!cifrado) return erro("falha ao cifrar");
    Bytes tudo = std::move(nonce).valor();
    tudo.insert(tudo.end(), cifrado->begin(), cifrado->end());
    return base64(tudo);
}

std::string decifrar_segredo(const Segredo& chave, std::string_view cifrado) {
    if (cifrado.empty()) return {};
    auto bytes = de_base64(cifrado);
    if (!bytes || bytes->size() < kNonce + 1) return {};
    if (bytes->size() < kNonce + kTag) return {};
    auto claro = aes256gcm_decifrar(chave, bytes->data(), kNonce, bytes->data() + kNonce, bytes->size() - kNonce);
    if (!claro || !utf8_valido(claro->data(), claro->size())) return {};
    // The Segredo takes over the decrypted buffer so that it is wiped on return; the std::string
    // handed back is an ordinary copy.
    Segredo guarda(std::move(*claro));
    return std::string(guarda.bytes().begin(), guarda.bytes().end());
}

}  // namespace lumeno::seguranca
