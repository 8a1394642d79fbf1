// The back office's data batches: a gzip stream of SQL text, decompressed here and run
// whole on a connection of its own, outside the native transaction's slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::dados {

// The whole decompressed text; concatenated gzip members are read as one stream, as
// zcat does. Failures: "gunzip: " and the cause (damaged or cut stream, content that
// is not UTF-8, or a text longer than maximo).
Resultado<std::string> descompactar_gzip(const std::vector<std::uint8_t>& gz, std::size_t maximo);

// null, or the text of the failure. Nothing touches the database before the whole
// batch has been decompressed and checked.
Resultado<json> executar_lote_gz(Servicos& servicos, const std::vector<std::uint8_t>& gz);

}  // namespace lumeno::dados
