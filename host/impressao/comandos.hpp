// Application commands of this module; the table in host/core/comandos.cpp names their arguments.
#pragma once

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::impressao {

Resultado<json> imprimir_bytes(const Argumentos& args, Servicos& servicos);
Resultado<json> imprimir_pdf(const Argumentos& args, Servicos& servicos);
Resultado<json> list_printers(const Argumentos& args, Servicos& servicos);
Resultado<json> list_ports(const Argumentos& args, Servicos& servicos);
Resultado<json> fiscal(const Argumentos& args, Servicos& servicos);
// The fiscal bridge's texts for an answer that could not be read, and for none at all.
std::string erro_ler_resposta(const std::string& falha);
std::string erro_sem_resposta();

// Registers the module's managed state at start-up.
void registrar(Servicos& servicos);

}  // namespace lumeno::impressao
