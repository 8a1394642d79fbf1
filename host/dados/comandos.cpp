#include "host/dados/comandos.hpp"

namespace lumeno::dados {

namespace {
Resultado<json> indisponivel(const char* nome) { return erro(std::string("comando ") + nome + " ainda não disponível"); }
}  // namespace

Resultado<json> database_url(const Argumentos&, Servicos&) { return indisponivel("database_url"); }
Resultado<json> execute_sql_gz(const Argumentos&, Servicos&) { return indisponivel("execute_sql_gz"); }
Resultado<json> transacao_iniciar(const Argumentos&, Servicos&) { return indisponivel("transacao_iniciar"); }
Resultado<json> transacao_executar(const Argumentos&, Servicos&) { return indisponivel("transacao_executar"); }
Resultado<json> transacao_consultar(const Argumentos&, Servicos&) { return indisponivel("transacao_consultar"); }
Resultado<json> transacao_confirmar(const Argumentos&, Servicos&) { return indisponivel("transacao_confirmar"); }
Resultado<json> transacao_desfazer(const Argumentos&, Servicos&) { return indisponivel("transacao_desfazer"); }

void ao_perder_a_pagina(Servicos&) {}

void registrar(Servicos&) {}

}  // namespace lumeno::dados
