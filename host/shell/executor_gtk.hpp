// Where the program's commands run: the lanes for asynchronous ones, the GTK
// main context for everything that touches the window or answers the page.
#pragma once

#include <functional>

#include "host/core/despacho.hpp"
#include "host/core/faixas.hpp"

namespace lumeno::shell {

class ExecutorGtk final : public Executor {
public:
    void em_segundo_plano(Faixa faixa, std::function<void()> tarefa) override {
        faixas_.postar(faixa, std::move(tarefa));
    }
    void no_laco(std::function<void()> tarefa) override { postar_no_gtk(std::move(tarefa)); }

    // Runs tarefa on the GTK thread (from any thread).
    static void postar_no_gtk(std::function<void()> tarefa);

private:
    FaixasDeTrabalho faixas_;
};

}  // namespace lumeno::shell
