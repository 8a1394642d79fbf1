// How values cross between the JSON of the command channel and SQLite, in both
// directions, for every connection of the host (native transactions, SQL batches and
// the shell's SQL access). Not the statements themselves: see sentencas.hpp.
#pragma once

#include <string>
#include <string_view>

#include <sqlite3.h>

#include "host/core/argumentos.hpp"

namespace lumeno::dados {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool utf8_valido(std::string_view texto);

// The text with each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string utf8_com_substituicao(std::string_view texto);

// Binds valores (a JSON array) to the statement's placeholders. "$N" and "?N" take
// element N (1-based), so "$2, $1" binds in the order the numbers say; "?" and named
// placeholders take the element of their position. A placeholder without an element
// fails when exigir_todos, and stays NULL otherwise (SQL batches).
Status vincular_parametros(sqlite3_stmt* sentenca, const json& valores, bool exigir_todos);

// The value of one column of the current row, by its storage class.
json valor_sqlite_para_json(sqlite3_stmt* sentenca, int coluna);

}  // namespace lumeno::dados
