// The fiscal bridge: runs the fiscal companion program for one command line.
#include "host/impressao/comandos.hpp"

namespace lumeno::impressao {

Resultado<json> fiscal(const Argumentos&, Servicos&) { return erro("comando fiscal ainda não disponível"); }

}  // namespace lumeno::impressao
