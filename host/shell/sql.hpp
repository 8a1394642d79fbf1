// The shell's SQL access commands, reached as "plugin:sql|<comando>", on the
// connections of host/dados/plugin_sql.hpp. All asynchronous.
//   load    {db: "sqlite:<path>"}            → the address (the handle of the others)
//   select  {db, query, values?}             → [ {column: value, …}, … ]
//   execute {db, query, values?}             → [rowsAffected, lastInsertId]; the web
//           layer turns the pair into {rowsAffected, lastInsertId}
//   close   {db?}                            → true when something was open, else false
// values is the bind array ($1, $2, … in order); the value mapping is the native
// transactions' one.
#pragma once

#include "host/core/despacho.hpp"

namespace lumeno::sql {

void registrar(Despachante& despachante);

}  // namespace lumeno::sql
