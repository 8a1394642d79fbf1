// The at-rest cipher of the passwords remembered in conf.ini: AES-256-GCM with a fresh
// 12-byte nonce, written as base64(nonce ‖ ciphertext ‖ tag). Reading never fails: any
// text that does not decipher and authenticate to UTF-8 answers the empty text.
#pragma once

#include <string>
#include <string_view>

#include "host/seguranca/cripto.hpp"

namespace lumeno::seguranca {

Resultado<std::string> cifrar_segredo(const Segredo& chave, std::string_view texto);
std::string decifrar_segredo(const Segredo& chave, std::string_view cifrado);

}  // namespace lumeno::seguranca
