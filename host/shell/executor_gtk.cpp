#include "host/shell/executor_gtk.hpp"

#include <glib.h>

namespace lumeno::shell {

void ExecutorGtk::postar_no_gtk(std::function<void()> tarefa) {
    auto* t = new std::function<void()>(std::move(tarefa));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
            (*static_cast<std::function<void()>*>(p))();
            return G_SOURCE_REMOVE;
        },
        t, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

}  // namespace lumeno::shell
