// The Windows side of cripto.hpp, over the system's CNG (bcrypt.dll): digests, HMAC,
// AES-256-GCM and the system's random source. Ed25519 and BLAKE2b have no CNG algorithm;
// their only user, the update check (minisign.cpp), is not part of the Windows build.
#include "host/seguranca/cripto.hpp"

#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <mutex>

namespace lumeno::seguranca {

namespace {

// NTSTATUS is signed: success and informational codes are zero or above, warnings and errors are
// negative.
bool sucesso(NTSTATUS s) { return s >= 0; }

// One provider per algorithm for the life of the process (CNG providers are costly to
// open and safe to share between threads).
BCRYPT_ALG_HANDLE provedor(const wchar_t* algoritmo, ULONG opcoes) {
    struct Aberto {
        BCRYPT_ALG_HANDLE h = nullptr;
        std::once_flag uma_vez;
    };
    static Aberto md5, sha256, hmac_sha256, aes_gcm;
    Aberto* a = nullptr;
    // The flag is tested before the name because HMAC and plain SHA-256 share the same algorithm
    // name but need separate providers. A name that is neither MD5 nor SHA-256 lands on the AES
    // slot.
    if (opcoes & BCRYPT_ALG_HANDLE_HMAC_FLAG) a = &hmac_sha256;
    else if (wcscmp(algoritmo, BCRYPT_MD5_ALGORITHM) == 0) a = &md5;
    else if (wcscmp(algoritmo, BCRYPT_SHA256_ALGORITHM) == 0) a = &sha256;
    else a = &aes_gcm;
    // Threads arriving together wait here until the first one has opened the provider. A failed
    // opening returns normally and so counts as done: the handle stays null, and later calls for
    // that algorithm get null too.
    std::call_once(a->uma_vez, [&] {
        BCRYPT_ALG_HANDLE h = nullptr;
        if (!sucesso(BCryptOpenAlgorithmProvider(&h, algoritmo, nullptr, opcoes))) return;
        // The mode is set before the handle is published, since CNG opens AES in CBC mode by
        // default.
        if (a == &aes_gcm &&
            !sucesso(BCryptSetProperty(h, BCRYPT_CHAINING_MODE, (PUCHAR)BCRYPT_CHAIN_MODE_GCM,
                                       sizeof BCRYPT_CHAIN_MODE_GCM, 0))) {
            BCryptCloseAlgorithmProvider(h, 0);
            return;
        }
        a->h = h;
    });
    return a->h;
}

// The digest (or, with a key, the HMAC) of p[0..n); empty when CNG fails.
Bytes resumo(BCRYPT_ALG_HANDLE alg, std::size_t tamanho, const std::uint8_t* chave, std::size_t n_chave,
             const std::uint8_t* p, std::size_t n) {
    // A provider that could not be opened ends up as an empty digest.
    if (!alg) return {};
    BCRYPT_HASH_HANDLE h = nullptr;
    // Plain digests pass a null key of length zero; a key belongs only with the HMAC provider. The
    // null object buffer leaves CNG to allocate the hash state itself.
    if (!sucesso(BCryptCreateHash(alg, &h, nullptr, 0, const_cast<PUCHAR>(chave), static_cast<ULONG>(n_chave), 0)))
        return {};
    Bytes saida(tamanho);
    bool ok = true;
    // BCryptHashData takes a ULONG length: feed large inputs in slices.
    constexpr std::size_t fatia = 1u << 30;
    // Empty input skips the loop, and the finishing call then gives the digest of zero bytes. An
    // input of 2.5 GiB goes in as slices of 1, 1 and 0.5 GiB.
    for (std::size_t i = 0; ok && i < n; i += fatia) {
        const std::size_t m = std::min(fatia, n - i);
        ok = sucesso(BCryptHashData(h, const_cast<PUCHAR>(p + i), static_cast<ULONG>(m), 0));
    }
    // CNG wants the output size to equal the digest length, so tamanho must be 16 for MD5 and 32
    // for SHA-256.
    ok = ok && sucesso(BCryptFinishHash(h, saida.data(), static_cast<ULONG>(saida.size()), 0));
    // Reached after success and failure alike, so the hash handle is released on both paths.
    BCryptDestroyHash(h);
    if (!ok) return {};
    return saida;
}

// Owns one AES key handle for the length of a call. A missing provider, a key that is not 32 bytes
// or a CNG failure leaves the handle null, which callers test through get(). Copying is disabled
// because two owners would destroy the same handle.
class Chave {
public:
    explicit Chave(const Segredo& chave) {
        BCRYPT_ALG_HANDLE alg = provedor(BCRYPT_AES_ALGORITHM, 0);
        if (!alg || chave.size() != 32 ||
            !sucesso(BCryptGenerateSymmetricKey(alg, &h_, nullptr, 0, const_cast<PUCHAR>(chave.data()),
                                                static_cast<ULONG>(chave.size()), 0)))
            h_ = nullptr;
    }
    ~Chave() {
        if (h_) BCryptDestroyKey(h_);
    }
    Chave(const Chave&) = delete;
    Chave& operator=(const Chave&) = delete;
    BCRYPT_KEY_HANDLE get() const { return h_; }

private:
    BCRYPT_KEY_HANDLE h_ = nullptr;
};

}  // namespace

Segredo::~Segredo() {
    // SecureZeroMemory is not removed by the optimiser, as a plain memset before the release could
    // be.
    if (!b_.empty()) SecureZeroMemory(b_.data(), b_.size());
}

Bytes md5(std::string_view dados) {
    return resumo(provedor(BCRYPT_MD5_ALGORITHM, 0), 16, nullptr, 0,
                  reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
}
Bytes sha256(std::string_view dados) {
    return sha256(reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
}
Bytes sha256(const std::uint8_t* p, std::size_t n) {
    return resumo(provedor(BCRYPT_SHA256_ALGORITHM, 0), 32, nullptr, 0, p, n);
}

Bytes hmac_sha256(const std::uint8_t* chave, std::size_t n_chave, std::string_view mensagem) {
    return resumo(provedor(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG), 32, chave, n_chave,
                  reinterpret_cast<const std::uint8_t*>(mensagem.data()), mensagem.size());
}

Resultado<Bytes> aleatorios(std::size_t n) {
    Bytes b(n);
    constexpr std::size_t fatia = 1u << 30;
    for (std::size_t i = 0; i < n; i += fatia) {
        const std::size_t m = std::min(fatia, n - i);
        // The null algorithm handle is allowed only together with the system-preferred flag.
        NTSTATUS s = BCryptGenRandom(nullptr, b.data() + i, static_cast<ULONG>(m), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (!sucesso(s)) {
            char texto[64];
            std::snprintf(texto, sizeof texto, "BCryptGenRandom falhou (NTSTATUS 0x%08lX)",
                          static_cast<unsigned long>(s));
            return erro(std::string("fonte aleatória: ") + texto);
        }
    }
    return b;
}

std::optional<Bytes> aes256gcm_cifrar(const Segredo& chave, const Bytes& nonce, std::string_view claro) {
    Chave k(chave);
    // The size limit keeps the ULONG casts below from dropping high bits.
    if (!k.get() || claro.size() > 0xFFFFFFF0u) return std::nullopt;
    Bytes saida(claro.size() + 16);
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = const_cast<PUCHAR>(nonce.data());
    info.cbNonce = static_cast<ULONG>(nonce.size());
    // Points at the end of the output buffer, so one call writes the ciphertext and, right behind
    // it, the tag.
    info.pbTag = saida.data() + claro.size();
    info.cbTag = 16;
    ULONG escritos = 0;
    // The nonce travels in info, so the separate IV arguments stay null and zero.
    if (!sucesso(BCryptEncrypt(k.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(claro.data())),
                               static_cast<ULONG>(claro.size()), &info, nullptr, 0, saida.data(),
                               static_cast<ULONG>(claro.size()), &escritos, 0)) ||
        escritos != claro.size())
        return std::nullopt;
    return saida;
}

std::optional<Bytes> aes256gcm_decifrar(const Segredo& chave, const std::uint8_t* nonce, std::size_t n_nonce,
                                        const std::uint8_t* cifrado_e_tag, std::size_t n) {
    // The lower bound keeps n - 16 from wrapping around, and the upper one keeps the length within
    // a ULONG.
    if (n < 16 || chave.size() != 32 || n > 0xFFFFFFF0u) return std::nullopt;
    Chave k(chave);
    if (!k.get()) return std::nullopt;
    const std::size_t n_cifrado = n - 16;
    Bytes tag(cifrado_e_tag + n_cifrado, cifrado_e_tag + n);
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = const_cast<PUCHAR>(nonce);
    info.cbNonce = static_cast<ULONG>(n_nonce);
    info.pbTag = tag.data();
    info.cbTag = 16;
    // One spare byte so the output pointer is valid when the ciphertext is empty.
    Bytes claro(n_cifrado + 1);
    ULONG escritos = 0;
    // CNG checks the tag inside this call and returns a failure status when it does not match.
    if (!sucesso(BCryptDecrypt(k.get(), const_cast<PUCHAR>(cifrado_e_tag), static_cast<ULONG>(n_cifrado), &info,
                               nullptr, 0, claro.data(), static_cast<ULONG>(n_cifrado), &escritos, 0)) ||
        escritos != n_cifrado) {
        // Whatever the failed call may have written is wiped before the buffer is released.
        SecureZeroMemory(claro.data(), claro.size());
        return std::nullopt;
    }
    // Drops the spare byte, leaving exactly the plaintext.
    claro.resize(n_cifrado);
    return claro;
}

bool iguais_em_tempo_constante(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    // Differences are gathered with OR, so a bit once set stays set and the loop runs through all
    // n bytes. The volatile keeps the compiler from shortening it.
    volatile std::uint8_t diferenca = 0;
    for (std::size_t i = 0; i < n; ++i) diferenca = static_cast<std::uint8_t>(diferenca | (a[i] ^ b[i]));
    return diferenca == 0;
}

}  // namespace lumeno::seguranca
