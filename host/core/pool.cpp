#include "host/core/pool.hpp"

namespace lumeno {

FilaDeTarefas::FilaDeTarefas(unsigned threads) {
    if (threads == 0) threads = 1;
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { servir(); });
}

FilaDeTarefas::~FilaDeTarefas() {
    {
        std::lock_guard<std::mutex> l(mutex_);
        parar_ = true;
    }
    cond_.notify_all();
    for (auto& t : threads_) t.join();
}

void FilaDeTarefas::postar(std::function<void()> tarefa) {
    {
        std::lock_guard<std::mutex> l(mutex_);
        fila_.push_back(std::move(tarefa));
    }
    cond_.notify_one();
}

void FilaDeTarefas::servir() {
    for (;;) {
        std::function<void()> tarefa;
        {
            std::unique_lock<std::mutex> l(mutex_);
            cond_.wait(l, [this] { return parar_ || !fila_.empty(); });
            if (fila_.empty()) return;
            tarefa = std::move(fila_.front());
            fila_.pop_front();
        }
        tarefa();
    }
}

}  // namespace lumeno
