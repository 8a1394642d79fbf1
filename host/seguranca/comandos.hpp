// Application commands of this module; the table in host/core/comandos.cpp names their arguments.
#pragma once

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno::seguranca {

Resultado<json> md5_hex(const Argumentos& args, Servicos& servicos);
Resultado<json> passaporte_auth(const Argumentos& args, Servicos& servicos);
Resultado<json> canal_token(const Argumentos& args, Servicos& servicos);
Resultado<json> wb_signature(const Argumentos& args, Servicos& servicos);
Resultado<json> wb_auth(const Argumentos& args, Servicos& servicos);
Resultado<json> segredo_cifrar(const Argumentos& args, Servicos& servicos);
Resultado<json> segredo_decifrar(const Argumentos& args, Servicos& servicos);
Resultado<json> senha_suporte_ok(const Argumentos& args, Servicos& servicos);

// Registers the module's managed state at start-up.
void registrar(Servicos& servicos);

}  // namespace lumeno::seguranca
