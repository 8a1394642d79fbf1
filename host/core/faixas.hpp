// The lanes of the asynchronous run time. Each kind of slow work has threads of its
// own, so a pile of one kind (downloads stalled on a server, PDF prints that never end,
// SQL waiting on a lock) never holds up another: a sale's transaction keeps answering
// while twelve image downloads wait on a dead server.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

#include "host/core/pool.hpp"

namespace lumeno {

enum class Faixa : std::size_t {
    Transacao,   // the native transaction's commands
    Sql,         // the page's SQL access
    Lote,        // compressed SQL batches
    Impressao,   // raw printing to a queue or a device port
    Pdf,         // PDF printing (through a program without a time limit)
    Listas,      // the printer and port lists (child processes)
    Downloads,   // image and logo downloads
    Geral,       // everything else (the updater)
};
inline constexpr std::size_t kQuantidadeDeFaixas = std::size_t(Faixa::Geral) + 1;

// Threads each lane starts with; the download lane gets max(4, cores).
unsigned threads_da_faixa(Faixa faixa);
// The most threads a lane grows to. A download holds its thread for as long as its server
// keeps it waiting (up to the download's own limit), so that lane adds a thread for any
// download that would otherwise queue behind stalled ones; the others stay fixed.
unsigned maximo_da_faixa(Faixa faixa);

class FaixasDeTrabalho {
public:
    FaixasDeTrabalho();
    void postar(Faixa faixa, std::function<void()> tarefa);

private:
    std::array<std::unique_ptr<FilaDeTarefas>, kQuantidadeDeFaixas> filas_;
};

}  // namespace lumeno
