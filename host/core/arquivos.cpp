#include "host/core/arquivos.hpp"

namespace lumeno::arquivos {

namespace {
Resultado<json> indisponivel(const char* nome) { return erro(std::string("comando ") + nome + " ainda não disponível"); }
}  // namespace

Resultado<json> append_log(const Argumentos&, Servicos&) { return indisponivel("append_log"); }
Resultado<json> read_conf_ini(const Argumentos&, Servicos&) { return indisponivel("read_conf_ini"); }
Resultado<json> write_conf_ini(const Argumentos&, Servicos&) { return indisponivel("write_conf_ini"); }
Resultado<json> abrir_pasta_logs(const Argumentos&, Servicos&) { return indisponivel("abrir_pasta_logs"); }
Resultado<json> pasta_nao_gravavel(const Argumentos&, Servicos&) { return indisponivel("pasta_nao_gravavel"); }
Resultado<json> abrir_url(const Argumentos&, Servicos&) { return indisponivel("abrir_url"); }

void registrar(Servicos&) {}

}  // namespace lumeno::arquivos
