// Checking a minisign signature of a downloaded file against the updater's public key:
// the signature over the file (Ed25519 over the bytes, or the prehashed "ED" form over
// their BLAKE2b-512), the key id, and the global signature over the signature and the
// trusted comment. Anything malformed is a failure; there is no lenient path.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/resultado.hpp"

namespace lumeno::seguranca {

struct ChavePublicaMinisign {
    std::array<std::uint8_t, 8> id{};
    std::array<std::uint8_t, 32> chave{};
};

// texto: the base64 of a public-key file (as the build setting holds it), the file's
// text itself, or its bare key line.
Resultado<ChavePublicaMinisign> ler_chave_publica_minisign(std::string_view texto);

// assinatura: the text of a signature file, or the base64 of that text (as update
// manifests carry it). Answers the trusted comment when everything holds.
Resultado<std::string> conferir_minisign(const ChavePublicaMinisign& chave, std::string_view assinatura,
                                         const std::uint8_t* dados, std::size_t n);

}  // namespace lumeno::seguranca
