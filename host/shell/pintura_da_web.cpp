/*
 * Fills in the painting variable; FALSE keeps an existing value.
 */
#include "host/shell/pintura_da_web.hpp"

#include <glib.h>

namespace lumeno::shell {

void escolher_pintura_da_web() { g_setenv(variavel_de_pintura, pintura_no_processador, FALSE); }

}  // namespace lumeno::shell
