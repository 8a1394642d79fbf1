// The cryptographic building blocks of the host, over OpenSSL 3 on Linux and the system's
// CNG on Windows (cripto_cng.cpp, which has no Ed25519 or BLAKE2b): digests, HMAC,
// AES-256-GCM, Ed25519 verification, the system's random source, and the strict
// base64 and UTF-8 rules the commands need. No secret lives here; callers pass keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/resultado.hpp"

namespace lumeno::seguranca {

using Bytes = std::vector<std::uint8_t>;

// A byte buffer that is wiped before its memory is released.
class Segredo {
public:
    Segredo() = default;
    explicit Segredo(Bytes b) : b_(std::move(b)) {}
    Segredo(const Segredo&) = delete;
    Segredo& operator=(const Segredo&) = delete;
    Segredo(Segredo&& o) noexcept : b_(std::move(o.b_)) {}
    ~Segredo();
    const Bytes& bytes() const { return b_; }
    const std::uint8_t* data() const { return b_.data(); }
    std::size_t size() const { return b_.size(); }

private:
    Bytes b_;
};

Bytes bytes_de(std::string_view texto);
std::string hex(const std::uint8_t* p, std::size_t n);
inline std::string hex(const Bytes& b) { return hex(b.data(), b.size()); }

Bytes md5(std::string_view dados);
Bytes sha256(std::string_view dados);
Bytes sha256(const std::uint8_t* p, std::size_t n);
Bytes blake2b512(const std::uint8_t* p, std::size_t n);
Bytes hmac_sha256(const std::uint8_t* chave, std::size_t n_chave, std::string_view mensagem);

// n bytes from the operating system's random source, or the source's error text.
Resultado<Bytes> aleatorios(std::size_t n);
// A random UUID v4 in its 36-character lowercase hyphenated form.
Resultado<std::string> uuid_v4();

// Standard base64 with padding.
std::string base64(const std::uint8_t* p, std::size_t n);
inline std::string base64(const Bytes& b) { return base64(b.data(), b.size()); }
// Canonical decoding only: length a multiple of four, "=" only as final padding,
// zero trailing bits, nothing outside the alphabet (white space included).
std::optional<Bytes> de_base64(std::string_view texto);

bool utf8_valido(const std::uint8_t* p, std::size_t n);

// AES-256-GCM without additional data; the tag (16 bytes) follows the ciphertext.
std::optional<Bytes> aes256gcm_cifrar(const Segredo& chave, const Bytes& nonce, std::string_view claro);
std::optional<Bytes> aes256gcm_decifrar(const Segredo& chave, const std::uint8_t* nonce, std::size_t n_nonce,
                                        const std::uint8_t* cifrado_e_tag, std::size_t n);

// Ed25519 (pure) over mensagem with a 32-byte public key and a 64-byte signature.
bool ed25519_confere(const std::uint8_t* chave_publica, const std::uint8_t* assinatura,
                     const std::uint8_t* mensagem, std::size_t n);

// Equality of two equal-length buffers in time that does not depend on where they differ.
bool iguais_em_tempo_constante(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

}  // namespace lumeno::seguranca
