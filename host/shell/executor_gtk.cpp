#include "host/shell/executor_gtk.hpp"

#include <glib.h>

#include <mutex>
#include <vector>

namespace lumeno::shell {

namespace {

// Work posted from other threads waits here, and one source on the GTK context runs all
// of it that is waiting when it fires: a burst of answers (the twelve pictures of a sync
// ending together) wakes the GTK thread once, not once per answer. Tasks run in the order
// they were posted.
struct Pendentes {
    std::mutex m;
    std::vector<std::function<void()>> tarefas;
    bool agendado = false;  // a source is attached and has not yet taken the list
};

Pendentes& pendentes() {
    static auto* p = new Pendentes;  // never freed: a lane may still post while the program ends
    return *p;
}

gboolean rodar_pendentes(gpointer) {
    auto& p = pendentes();
    std::vector<std::function<void()>> lote;
    {
        std::lock_guard<std::mutex> l(p.m);
        lote.swap(p.tarefas);
        // A post from now on attaches a source of its own.
        p.agendado = false;
    }
    for (auto& t : lote) t();
    return G_SOURCE_REMOVE;
}

}  // namespace

void ExecutorGtk::postar_no_gtk(std::function<void()> tarefa) {
    // On the GTK thread itself it runs at once, as g_main_context_invoke would.
    if (g_main_context_is_owner(g_main_context_default())) {
        tarefa();
        return;
    }
    auto& p = pendentes();
    {
        std::lock_guard<std::mutex> l(p.m);
        p.tarefas.push_back(std::move(tarefa));
        if (p.agendado) return;
        p.agendado = true;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, rodar_pendentes, nullptr, nullptr);
}

}  // namespace lumeno::shell
