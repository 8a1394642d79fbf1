// The build's secrets, rebuilt from their masked tables at every call that needs one
// and wiped when the returned buffer goes away. Nothing here logs or shows a value.
#pragma once

#include <string>

#include "host/seguranca/cripto.hpp"

namespace lumeno::seguranca {

// Byte i of the result is byte i of the table XOR byte (i mod 12) of the build's pad.
Segredo montar_segredo(const std::uint8_t* tabela, std::size_t n);

Segredo chave_assinatura();     // 36 bytes, the HMAC-SHA256 key of the request signatures
Segredo token_canal();          // 32 bytes
Segredo chave_segredo_disco();  // HMAC-SHA256(master key, disk-key label): the AES-256 key at rest
Segredo digest_senha_suporte(); // SHA-256 of the support password
// The updater's public key: the base64 text of a minisign public-key file.
std::string chave_publica_atualizacao();

}  // namespace lumeno::seguranca
