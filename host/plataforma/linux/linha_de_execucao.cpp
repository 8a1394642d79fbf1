// POSIX threads: the standard library gives no control over a thread's stack size.
#include "host/plataforma/linha_de_execucao.hpp"

#include <pthread.h>

#include <memory>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

namespace {

// Allocated by the caller and freed by the new thread once it runs.
struct Tarefa {
    std::function<void()> corpo;
    const char* nome;
};

void* rodar(void* p) {
    std::unique_ptr<Tarefa> t(static_cast<Tarefa*>(p));
    // Linux accepts at most 15 bytes here; a longer name is not applied, and the thread runs
    // anyway.
    pthread_setname_np(pthread_self(), t->nome);
    t->corpo();
    return nullptr;
}

}  // namespace

// Blocks until corpo returns, so corpo may refer to the caller's locals. The pthread calls return
// their error code instead of setting errno.
Status executar_em_thread(std::size_t pilha, const char* nome, std::function<void()> corpo) {
    pthread_attr_t attr;
    int r = pthread_attr_init(&attr);
    if (r != 0) return erro(texto_erro_so(r));
    r = pthread_attr_setstacksize(&attr, pilha);
    if (r != 0) {
        pthread_attr_destroy(&attr);
        return erro(texto_erro_so(r));
    }
    auto* tarefa = new Tarefa{std::move(corpo), nome};
    pthread_t thread;
    r = pthread_create(&thread, &attr, rodar, tarefa);
    pthread_attr_destroy(&attr);
    if (r != 0) {
        // No thread started, so ownership never passed to rodar.
        delete tarefa;
        return erro(texto_erro_so(r));
    }
    pthread_join(thread, nullptr);
    return sucesso();
}

}  // namespace lumeno::plataforma
