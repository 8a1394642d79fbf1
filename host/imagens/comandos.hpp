// Application commands of this module; the table in host/core/comandos.cpp names their arguments.
#pragma once

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::imagens {

Resultado<json> img_salvar(const Argumentos& args, Servicos& servicos);
Resultado<json> img_ler(const Argumentos& args, Servicos& servicos);
Resultado<json> img_listar(const Argumentos& args, Servicos& servicos);
Resultado<json> img_baixar(const Argumentos& args, Servicos& servicos);
Resultado<json> logo_baixar(const Argumentos& args, Servicos& servicos);
Resultado<json> img_remover(const Argumentos& args, Servicos& servicos);
Resultado<json> img_renomear(const Argumentos& args, Servicos& servicos);
Resultado<json> img_remover_produto(const Argumentos& args, Servicos& servicos);
Resultado<json> img_produtos_com_pasta(const Argumentos& args, Servicos& servicos);
Resultado<json> logo_ler(const Argumentos& args, Servicos& servicos);

// Registers the module's managed state at start-up.
void registrar(Servicos& servicos);

}  // namespace lumeno::imagens
