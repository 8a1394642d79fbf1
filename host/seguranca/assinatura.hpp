// The request signatures: the signed Authorization value of the terminal's own calls
// to the back office and the base64 form of the same HMAC. Key, clock and nonce come
// from the caller, so a test can pin all three.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "host/seguranca/cripto.hpp"

namespace lumeno::seguranca {

inline constexpr const char* kIdChaveAssinatura = "pdv";

// The six signed lines: key id, upper-cased method, path as given, ts, nonce, hex SHA-256 of the body.
std::string texto_a_assinar(const std::string& metodo, const std::string& caminho,
                            const std::optional<std::string>& corpo, std::int64_t ts, const std::string& nonce);

// "HMAC key_id=pdv, ts=<ts>, nonce=<nonce>, sig=<hex HMAC-SHA256 of the signed text>".
std::string valor_autorizacao(const Segredo& chave, const std::string& metodo, const std::string& caminho,
                              const std::optional<std::string>& corpo, std::int64_t ts, const std::string& nonce);

// Standard base64 of HMAC-SHA256(chave, texto): always 44 characters.
std::string assinatura_wb(const Segredo& chave, const std::string& texto);

// Whole seconds since 1970-01-01 UTC, or the clock error when the clock is before it.
Resultado<std::int64_t> segundos_desde_1970(std::chrono::system_clock::time_point agora);

}  // namespace lumeno::seguranca
