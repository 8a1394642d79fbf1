#include "host/impressao/comandos.hpp"

namespace lumeno::impressao {

namespace {
Resultado<json> indisponivel(const char* nome) { return erro(std::string("comando ") + nome + " ainda não disponível"); }
}  // namespace

Resultado<json> imprimir_bytes(const Argumentos&, Servicos&) { return indisponivel("imprimir_bytes"); }
Resultado<json> imprimir_pdf(const Argumentos&, Servicos&) { return indisponivel("imprimir_pdf"); }
Resultado<json> list_printers(const Argumentos&, Servicos&) { return indisponivel("list_printers"); }
Resultado<json> list_ports(const Argumentos&, Servicos&) { return indisponivel("list_ports"); }

void registrar(Servicos&) {}

}  // namespace lumeno::impressao
