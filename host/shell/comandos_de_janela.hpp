// The window commands of the shell ("plugin:window|…"), for the web application's
// window modes and close confirmation. All run inline on the GTK thread.
//   set_size {width, height}     logical pixels of the content
//   set_resizable {value}        boolean
//   center, maximize, unmaximize, destroy (at once), close (a close request: the page
//   may prevent it, see evento_fechar_pedido)
//   inner_size, outer_size       {width, height}, physical pixels
//   scale_factor                 number
//   current_monitor              null or {name, position{x,y}, size{width,height},
//                                scaleFactor, workArea{position, size}}, physical pixels
//   is_maximized, is_resizable   boolean
// An optional "label" must name the one window, "main".
#pragma once

#include "host/core/despacho.hpp"

namespace lumeno {

class JanelaPrincipal;

void registrar_comandos_de_janela(Despachante& despachante, JanelaPrincipal& janela);

}  // namespace lumeno
