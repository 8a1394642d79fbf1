// The back office's data batches: a gzip stream of SQL text, run on a connection of its
// own, outside the native transaction's slot. The stream is inflated twice and never
// kept whole: once to check it, then statement by statement as it runs, so a batch of
// any size takes the memory of its compressed bytes and of its longest statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::dados {

// Inflates the stream, handing each piece of text to ao_pedaco as it comes; nothing is
// kept. Concatenated gzip members are read as one stream, as zcat does. Failures:
// "gunzip: " and the cause (damaged or cut stream, or a text longer than maximo), or
// what ao_pedaco failed with, which stops the inflating.
Status inflar_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo,
                   const std::function<Status(std::string_view)>& ao_pedaco);

// The whole stream checked without keeping it: sound gzip, UTF-8 text, at most maximo
// bytes. Answers the text's length.
Resultado<std::size_t> conferir_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo);

// A script run as its text arrives in pieces of any size: each complete statement runs
// once the text holding its end has come, as if the whole text had been run at once.
class RoteiroEmPedacos {
public:
    explicit RoteiroEmPedacos(sqlite3* db) : db_(db) {}
    Status acrescentar(std::string_view pedaco);
    // Runs what is left (an unfinished last statement fails as it would whole).
    Status terminar();

private:
    sqlite3* db_;
    std::string pendente_;
};

// null, or the text of the failure. Nothing touches the database before the whole
// batch has been inflated and checked.
Resultado<json> executar_lote_gz(Servicos& servicos, const std::vector<std::uint8_t>& gz);

}  // namespace lumeno::dados
