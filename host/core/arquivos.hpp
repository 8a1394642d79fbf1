// The core file commands: conf.ini (conf_ini.cpp), the log files (logs.cpp), the
// writable-folder test and the address opener (arquivos.cpp). All run inline; the table
// in host/core/comandos.cpp names their arguments.
#pragma once

#include <filesystem>

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::arquivos {

Resultado<json> append_log(const Argumentos& args, Servicos& servicos);
Resultado<json> read_conf_ini(const Argumentos& args, Servicos& servicos);
Resultado<json> write_conf_ini(const Argumentos& args, Servicos& servicos);
Resultado<json> abrir_pasta_logs(const Argumentos& args, Servicos& servicos);
Resultado<json> pasta_nao_gravavel(const Argumentos& args, Servicos& servicos);
Resultado<json> abrir_url(const Argumentos& args, Servicos& servicos);

// Whether a log date or name may become a path component: non-empty, only ASCII
// letters, digits, "-" and "_".
bool nome_de_log_valido(const std::string& s);

// Registers the module's managed state at start-up (the desktop opener) and removes the
// temporary files of conf.ini writes that were killed before they finished.
void registrar(Servicos& servicos);

// Removes, in the base folder, the temporary files a killed conf.ini write leaves.
void remover_temporarios_de_conf(const std::filesystem::path& base);

}  // namespace lumeno::arquivos
