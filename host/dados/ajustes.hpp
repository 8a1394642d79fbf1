// Time limits and sizes of the host's database work, kept as managed state so a test can
// shorten the waits it provokes instead of sitting through them, or lower a bound.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace lumeno::dados {

struct AjustesDoBanco {
    // A statement waiting for another connection's lock waits this long, then fails
    // with "database is locked".
    std::chrono::milliseconds espera_ocupado{10000};
    // The longest a statement may run before it is interrupted. A first download of a
    // large shop runs each of its statements in far less.
    std::chrono::milliseconds limite_por_sentenca{60000};
    // A statement waits this long for its pool's connection to be free.
    std::chrono::milliseconds espera_por_conexao{30000};
    // Connections of the shell's SQL access per database, so reads go on while one
    // write waits for the lock of a native transaction.
    std::size_t conexoes_do_plugin = 4;
    // The largest decompressed batch. The text is never kept, so this bounds only the
    // time a compression bomb can take (seconds of a lane's thread); it stays a few times
    // the first download of a very large shop (1,000,000 products: about 2.6 GiB).
    std::size_t maximo_lote = std::size_t(8) << 30;
    // The largest compressed batch kept on disk while its pieces come: a stream of
    // empty gzip members would otherwise fill the disk without inflating to anything.
    std::uint64_t maximo_lote_gz = std::uint64_t(1) << 30;
};

}  // namespace lumeno::dados
