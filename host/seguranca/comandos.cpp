#include "host/seguranca/comandos.hpp"

namespace lumeno::seguranca {

namespace {
Resultado<json> indisponivel(const char* nome) { return erro(std::string("comando ") + nome + " ainda não disponível"); }
}  // namespace

Resultado<json> md5_hex(const Argumentos&, Servicos&) { return indisponivel("md5_hex"); }
Resultado<json> passaporte_auth(const Argumentos&, Servicos&) { return indisponivel("passaporte_auth"); }
Resultado<json> canal_token(const Argumentos&, Servicos&) { return indisponivel("canal_token"); }
Resultado<json> wb_signature(const Argumentos&, Servicos&) { return indisponivel("wb_signature"); }
Resultado<json> wb_auth(const Argumentos&, Servicos&) { return indisponivel("wb_auth"); }
Resultado<json> segredo_cifrar(const Argumentos&, Servicos&) { return indisponivel("segredo_cifrar"); }
Resultado<json> segredo_decifrar(const Argumentos&, Servicos&) { return indisponivel("segredo_decifrar"); }
Resultado<json> senha_suporte_ok(const Argumentos&, Servicos&) { return indisponivel("senha_suporte_ok"); }

void registrar(Servicos&) {}

}  // namespace lumeno::seguranca
