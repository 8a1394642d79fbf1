// The shell's own commands reached as "plugin:<grupo>|<comando>": SQL access, window
// control, updater, process restart. Registered on the dispatcher by the program and
// by the test host; janela is null where there is no window (the test host).
#pragma once

#include "host/core/despacho.hpp"

namespace lumeno {

class JanelaPrincipal;

void registrar_comandos_do_shell(Despachante& despachante, JanelaPrincipal* janela);

}  // namespace lumeno
