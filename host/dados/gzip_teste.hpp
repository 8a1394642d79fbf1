// A gzip stream of a text, as the back office sends a SQL batch: for the tests and the
// benchmarks that feed the batch reader.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumeno::dados::teste {

inline std::vector<std::uint8_t> gzip(const std::string& texto) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> saida(deflateBound(&z, texto.size()) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.data()));
    z.avail_in = uInt(texto.size());
    z.next_out = saida.data();
    z.avail_out = uInt(saida.size());
    deflate(&z, Z_FINISH);
    saida.resize(z.total_out);
    deflateEnd(&z);
    return saida;
}

}  // namespace lumeno::dados::teste
