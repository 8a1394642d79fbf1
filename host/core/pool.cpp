/*
 * Runs posted tasks on worker threads that share a queue, a stop flag and a count of idle workers,
 * all under one mutex. postar queues a task, may add a thread and wakes one worker; servir is the
 * loop of each worker. The destructor sets the flag, wakes everyone and joins.
 */
#include "host/core/pool.hpp"

#include <algorithm>

namespace lumeno {

FilaDeTarefas::FilaDeTarefas(unsigned threads, unsigned maximo) {
    if (threads == 0) threads = 1;
    maximo_ = std::max(threads, maximo);
    std::lock_guard<std::mutex> l(mutex_);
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
        // More tasks waiting than threads free to take them: this one would queue.
        if (fila_.size() > livres_ && threads_.size() < maximo_ && !parar_) threads_.emplace_back([this] { servir(); });
    }
    cond_.notify_one();
}

void FilaDeTarefas::servir() {
    for (;;) {
        std::function<void()> tarefa;
        {
            std::unique_lock<std::mutex> l(mutex_);
            ++livres_;
            cond_.wait(l, [this] { return parar_ || !fila_.empty(); });
            --livres_;
            // Empty here means stopping; tasks still queued at the stop run first.
            if (fila_.empty()) return;
            tarefa = std::move(fila_.front());
            fila_.pop_front();
        }
        // Runs unlocked, so a task may itself call postar.
        tarefa();
    }
}

}  // namespace lumeno
