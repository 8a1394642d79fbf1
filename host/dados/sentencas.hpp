// Running SQL text on one open connection: statements with bound values (native
// transactions and the shell's SQL access) and whole scripts (SQL batches). A text with
// bound values holds exactly one statement (blanks, comments and a closing ";" aside):
// a second one is refused before the first runs, so a query can never carry a change
// behind it. A script runs every statement in order. The first failure stops the rest
// and its SQLite message is the answer. Nothing here opens, locks or closes connections.
#pragma once

#include <cstdint>
#include <string>

#include <sqlite3.h>

#include "host/core/argumentos.hpp"

namespace lumeno::dados {

struct ResultadoExecucao {
    std::uint64_t linhas_afetadas = 0;  // rowsAffected
    std::int64_t ultimo_id = 0;         // lastInsertId
};

// Rows changed by the text's INSERT, UPDATE and DELETE statements, and the
// connection's last inserted rowid afterwards.
Resultado<ResultadoExecucao> executar_sentencas(sqlite3* db, const std::string& sql, const json& valores);

// Every row the text answers, one object per row (column name → value). Keys come in
// ascending byte order; of two columns with one name the later one wins.
Resultado<json> consultar_linhas(sqlite3* db, const std::string& sql, const json& valores);

// A multi-statement script as it comes: no transaction is added, each statement
// commits by itself unless the script opens its own; placeholders stay NULL.
Status executar_script(sqlite3* db, const std::string& texto);

}  // namespace lumeno::dados
