// A fixed set of worker threads taking tasks from one queue, and a serial queue
// served by one thread (the stand-in for an event loop where there is none).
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
    explicit FilaDeTarefas(unsigned threads);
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
    std::vector<std::thread> threads_;
};

}  // namespace lumeno
