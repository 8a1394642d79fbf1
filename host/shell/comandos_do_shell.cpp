#include "host/shell/comandos_do_shell.hpp"

namespace lumeno {

void registrar_comandos_do_shell(Despachante&, JanelaPrincipal*) {
    // Each group registers here as it lands: sql, window, updater, process.
}

}  // namespace lumeno
