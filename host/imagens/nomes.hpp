// File and folder names of the image store: which names a caller may hand us, how a
// refused name is quoted back, and how a product id becomes its folder name. Pure
// text work; nothing here touches the disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/resultado.hpp"

namespace lumeno::imagens {

// The name trimmed of Unicode white space at both ends, or "nome de arquivo recusado: …"
// quoting the name as received. A name must stay one plain entry of its folder: no
// separators, no drive colon, no "..", no leading dot, no control characters or NUL.
Resultado<std::string> validar_nome_arquivo(std::string_view nome);

// The text in double quotes with \" \\ \t \r \n \0 escaped and any other control or
// non-printing character written as \u{hex}.
std::string citar(std::string_view texto);

// The folder name of a product id of 1 or more: at least eight digits, zero-padded.
std::string nome_pasta_produto(std::int64_t produto_id);

// True for exactly eight decimal digits spelling a number above zero; such a folder
// name is read back as that product id.
bool nome_de_pasta_de_produto(std::string_view nome, std::int64_t& produto_id);

inline constexpr std::string_view sufixo_parcial = ".parcial";

}  // namespace lumeno::imagens
