// The OpenSSL side of cripto.hpp (the Linux build).
#include "host/seguranca/cripto.hpp"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace lumeno::seguranca {

namespace {

// Hashes in one call and answers an empty buffer when OpenSSL fails, so callers can tell failure
// by the size.
Bytes digest(const EVP_MD* md, const std::uint8_t* p, std::size_t n) {
    Bytes saida(static_cast<std::size_t>(EVP_MD_get_size(md)));
    unsigned int tam = 0;
    if (EVP_Digest(p, n, saida.data(), &tam, md, nullptr) != 1) return {};
    saida.resize(tam);
    return saida;
}

// One deleter for three OpenSSL handle types: the pointer type held by the unique_ptr picks the
// overload.
struct LiberaCtx {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

Segredo::~Segredo() {
    // OPENSSL_cleanse is used because a plain memset just before the memory is freed may be
    // optimised away. A moved-from Segredo is empty and has nothing to wipe.
    if (!b_.empty()) OPENSSL_cleanse(b_.data(), b_.size());
}

Bytes md5(std::string_view dados) {
    return digest(EVP_md5(), reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
}
Bytes sha256(std::string_view dados) {
    return digest(EVP_sha256(), reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
}
Bytes sha256(const std::uint8_t* p, std::size_t n) { return digest(EVP_sha256(), p, n); }
Bytes blake2b512(const std::uint8_t* p, std::size_t n) { return digest(EVP_blake2b512(), p, n); }

Bytes hmac_sha256(const std::uint8_t* chave, std::size_t n_chave, std::string_view mensagem) {
    Bytes saida(32);
    std::size_t tam = 0;
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, chave, n_chave,
                  reinterpret_cast<const unsigned char*>(mensagem.data()), mensagem.size(), saida.data(), saida.size(),
                  &tam) == nullptr)
        return {};
    saida.resize(tam);
    return saida;
}

Resultado<Bytes> aleatorios(std::size_t n) {
    Bytes b(n);
    if (RAND_bytes(b.data(), static_cast<int>(n)) != 1) {
        char texto[256];
        // Takes the oldest entry off this thread's OpenSSL error queue.
        ERR_error_string_n(ERR_get_error(), texto, sizeof texto);
        return erro(std::string("fonte aleatória: ") + texto);
    }
    return b;
}

std::optional<Bytes> aes256gcm_cifrar(const Segredo& chave, const Bytes& nonce, std::string_view claro) {
    std::unique_ptr<EVP_CIPHER_CTX, LiberaCtx> ctx(EVP_CIPHER_CTX_new());
    // OpenSSL is given only a pointer to the key and reads 32 bytes from it, so the length has to
    // be checked here.
    if (!ctx || chave.size() != 32) return std::nullopt;
    // The order matters: choose the cipher, set the nonce length, and only then hand over key and
    // nonce, because the nonce is read with the length in force.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, chave.data(), nonce.data()) != 1)
        return std::nullopt;
    Bytes saida(claro.size() + 16);
    int n = 0, fim = 0;
    if (!claro.empty() &&
        EVP_EncryptUpdate(ctx.get(), saida.data(), &n, reinterpret_cast<const unsigned char*>(claro.data()),
                          static_cast<int>(claro.size())) != 1)
        return std::nullopt;
    // GCM leaves no bytes for the final call to write, but it completes the tag and so must come
    // before the tag is fetched.
    if (EVP_EncryptFinal_ex(ctx.get(), saida.data() + n, &fim) != 1) return std::nullopt;
    // The tag goes right after the ciphertext: for a 7-byte text, bytes 7 to 22 of a 23-byte
    // result.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, saida.data() + claro.size()) != 1) return std::nullopt;
    return saida;
}

std::optional<Bytes> aes256gcm_decifrar(const Segredo& chave, const std::uint8_t* nonce, std::size_t n_nonce,
                                        const std::uint8_t* cifrado_e_tag, std::size_t n) {
    // Checked before n - 16 is computed, which would wrap around for a shorter input.
    if (n < 16 || chave.size() != 32) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, LiberaCtx> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const std::size_t n_cifrado = n - 16;
    Bytes tag(cifrado_e_tag + n_cifrado, cifrado_e_tag + n);
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(n_nonce), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, chave.data(), nonce) != 1)
        return std::nullopt;
    // The spare 16 bytes keep the output pointer valid when the ciphertext is empty; they are cut
    // off at the end.
    Bytes claro(n_cifrado + 16);
    int m = 0, fim = 0;
    if (n_cifrado > 0 &&
        EVP_DecryptUpdate(ctx.get(), claro.data(), &m, cifrado_e_tag, static_cast<int>(n_cifrado)) != 1)
        return std::nullopt;
    // The expected tag must be in place before the final call, which makes the comparison.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, tag.data()) != 1) return std::nullopt;
    if (EVP_DecryptFinal_ex(ctx.get(), claro.data() + m, &fim) != 1) {
        // DecryptUpdate has already written plaintext that was not yet authenticated, so it is
        // wiped before the failure is reported.
        OPENSSL_cleanse(claro.data(), claro.size());
        return std::nullopt;
    }
    claro.resize(n_cifrado);
    return claro;
}

bool ed25519_confere(const std::uint8_t* chave_publica, const std::uint8_t* assinatura, const std::uint8_t* mensagem,
                     std::size_t n) {
    std::unique_ptr<EVP_PKEY, LiberaCtx> chave(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, chave_publica, 32));
    std::unique_ptr<EVP_MD_CTX, LiberaCtx> ctx(EVP_MD_CTX_new());
    if (!chave || !ctx) return false;
    // The digest argument is null because Ed25519 does its own hashing and takes the whole message
    // in one call.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, chave.get()) != 1) return false;
    // A mismatch gives 0 and other errors may give a negative value; comparing with 1 turns both
    // into false.
    const bool ok = EVP_DigestVerify(ctx.get(), assinatura, 64, mensagem, n) == 1;
    // A refused signature can leave entries in the thread's error queue, which aleatorios would
    // later report as its own failure.
    ERR_clear_error();
    return ok;
}

bool iguais_em_tempo_constante(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    return CRYPTO_memcmp(a, b, n) == 0;
}

}  // namespace lumeno::seguranca
