// Application commands of this module; the table in host/core/comandos.cpp names their arguments.
#pragma once

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::dados {

Resultado<json> database_url(const Argumentos& args, Servicos& servicos);
Resultado<json> execute_sql_gz(const Argumentos& args, Servicos& servicos);
// A batch sent in pieces: opened (answers its id), fed, then applied as execute_sql_gz
// applies a whole one, or dropped.
Resultado<json> lote_abrir(const Argumentos& args, Servicos& servicos);
Resultado<json> lote_acrescentar(const Argumentos& args, Servicos& servicos);
Resultado<json> lote_aplicar(const Argumentos& args, Servicos& servicos);
Resultado<json> lote_descartar(const Argumentos& args, Servicos& servicos);
Resultado<json> transacao_iniciar(const Argumentos& args, Servicos& servicos);
Resultado<json> transacao_executar(const Argumentos& args, Servicos& servicos);
Resultado<json> transacao_consultar(const Argumentos& args, Servicos& servicos);
Resultado<json> transacao_confirmar(const Argumentos& args, Servicos& servicos);
Resultado<json> transacao_desfazer(const Argumentos& args, Servicos& servicos);
Resultado<json> transacao_lote(const Argumentos& args, Servicos& servicos);

// The page reloaded or its web process died: a native transaction left open by it is
// rolled back so the terminal never stays locked, the shell's SQL access connections
// are closed (the new page loads again), and the batches it was sending are dropped. Called by the shell on the event loop; it
// does not wait for the rollback.
void ao_perder_a_pagina(Servicos& servicos);

// Registers the module's managed state at start-up, and removes what a crash left of a
// batch that was coming in pieces.
void registrar(Servicos& servicos);

}  // namespace lumeno::dados
