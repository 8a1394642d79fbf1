// Application commands of this module; the table in host/core/comandos.cpp names their arguments.
#pragma once

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::arquivos {

Resultado<json> append_log(const Argumentos& args, Servicos& servicos);
Resultado<json> read_conf_ini(const Argumentos& args, Servicos& servicos);
Resultado<json> write_conf_ini(const Argumentos& args, Servicos& servicos);
Resultado<json> abrir_pasta_logs(const Argumentos& args, Servicos& servicos);
Resultado<json> pasta_nao_gravavel(const Argumentos& args, Servicos& servicos);
Resultado<json> abrir_url(const Argumentos& args, Servicos& servicos);

// Registers the module's managed state at start-up.
void registrar(Servicos& servicos);

}  // namespace lumeno::arquivos
