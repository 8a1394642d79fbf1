#include "host/shell/comandos_do_shell.hpp"

#include "host/shell/atualizador.hpp"
#include "host/shell/comandos_de_janela.hpp"
#include "host/shell/sql.hpp"

namespace lumeno {

void registrar_comandos_do_shell(Despachante& despachante, JanelaPrincipal* janela) {
    // Each group registers here as it lands: sql, window, updater, process.
    if (janela) registrar_comandos_de_janela(despachante, *janela);
    atualizador::registrar(despachante);
    sql::registrar(despachante);
}

}  // namespace lumeno
