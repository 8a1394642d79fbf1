// Time limits of the host's database connections, kept as managed state so a test can
// shorten the waits it provokes instead of sitting through them.
#pragma once

#include <chrono>
#include <cstddef>

namespace lumeno::dados {

struct AjustesDoBanco {
    // A statement waiting for another connection's lock waits this long, then fails
    // with "database is locked".
    std::chrono::milliseconds espera_ocupado{10000};
    // A statement waits this long for its pool's connection to be free.
    std::chrono::milliseconds espera_por_conexao{30000};
    // Connections of the shell's SQL access per database, so reads go on while one
    // write waits for the lock of a native transaction.
    std::size_t conexoes_do_plugin = 4;
};

}  // namespace lumeno::dados
