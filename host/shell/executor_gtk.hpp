// Where the program's commands run: the worker pool for asynchronous ones, the GTK
// main context for everything that touches the window or answers the page.
#pragma once

#include <functional>

#include "host/core/despacho.hpp"
#include "host/core/pool.hpp"

namespace lumeno::shell {

class ExecutorGtk final : public Executor {
public:
    explicit ExecutorGtk(unsigned threads) : pool_(threads) {}
    void em_segundo_plano(std::function<void()> tarefa) override { pool_.postar(std::move(tarefa)); }
    void no_laco(std::function<void()> tarefa) override { postar_no_gtk(std::move(tarefa)); }

    // Runs tarefa on the GTK thread (from any thread).
    static void postar_no_gtk(std::function<void()> tarefa);

private:
    FilaDeTarefas pool_;
};

}  // namespace lumeno::shell
