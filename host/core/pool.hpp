// Worker threads taking tasks from one queue: a fixed set, or one that grows up to a
// ceiling whenever a task would otherwise wait for a busy thread (for tasks that mostly
// wait on something outside, where one stuck task must not hold up the next). With one
// thread it is a serial queue (the stand-in for an event loop where there is none).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumeno {

class FilaDeTarefas {
public:
    explicit FilaDeTarefas(unsigned threads) : FilaDeTarefas(threads, threads) {}
    // Starts `threads` threads and adds one, up to `maximo`, for each task posted while
    // none is free. Threads once started stay for the life of the queue.
    FilaDeTarefas(unsigned threads, unsigned maximo);
    ~FilaDeTarefas();
    FilaDeTarefas(const FilaDeTarefas&) = delete;
    FilaDeTarefas& operator=(const FilaDeTarefas&) = delete;

    void postar(std::function<void()> tarefa);

private:
    void servir();

    std::mutex mutex_;
    std::condition_variable cond_;
    std::deque<std::function<void()>> fila_;
    bool parar_ = false;
    unsigned livres_ = 0;  // threads waiting for a task
    unsigned maximo_;
    std::vector<std::thread> threads_;
};

}  // namespace lumeno
