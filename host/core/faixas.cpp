#include "host/core/faixas.hpp"

#include <algorithm>
#include <thread>

namespace lumeno {

unsigned threads_da_faixa(Faixa faixa) {
    switch (faixa) {
        case Faixa::Transacao: return 1;  // one slot: its calls run in the order they came
        case Faixa::Sql: return 8;        // beyond the plugin's connections, so load and close never queue
        case Faixa::Lote: return 2;
        case Faixa::Impressao: return 4;
        case Faixa::Pdf: return 2;
        case Faixa::Listas: return 2;
        case Faixa::Downloads: return std::max(4u, std::thread::hardware_concurrency());
        case Faixa::Geral: return 4;
    }
    return 1;
}

unsigned maximo_da_faixa(Faixa faixa) {
    // Far above the twelve pictures and the logo the page fetches at once.
    if (faixa == Faixa::Downloads) return std::max(64u, threads_da_faixa(faixa));
    return threads_da_faixa(faixa);
}

FaixasDeTrabalho::FaixasDeTrabalho() {
    for (std::size_t i = 0; i < kQuantidadeDeFaixas; ++i)
        filas_[i] = std::make_unique<FilaDeTarefas>(threads_da_faixa(Faixa(i)), maximo_da_faixa(Faixa(i)));
}

void FaixasDeTrabalho::postar(Faixa faixa, std::function<void()> tarefa) {
    filas_[std::size_t(faixa)]->postar(std::move(tarefa));
}

}  // namespace lumeno
