#include "host/imagens/comandos.hpp"

namespace lumeno::imagens {

namespace {
Resultado<json> indisponivel(const char* nome) { return erro(std::string("comando ") + nome + " ainda não disponível"); }
}  // namespace

Resultado<json> img_salvar(const Argumentos&, Servicos&) { return indisponivel("img_salvar"); }
Resultado<json> img_ler(const Argumentos&, Servicos&) { return indisponivel("img_ler"); }
Resultado<json> img_listar(const Argumentos&, Servicos&) { return indisponivel("img_listar"); }
Resultado<json> img_baixar(const Argumentos&, Servicos&) { return indisponivel("img_baixar"); }
Resultado<json> logo_baixar(const Argumentos&, Servicos&) { return indisponivel("logo_baixar"); }
Resultado<json> img_remover(const Argumentos&, Servicos&) { return indisponivel("img_remover"); }
Resultado<json> img_renomear(const Argumentos&, Servicos&) { return indisponivel("img_renomear"); }
Resultado<json> img_remover_produto(const Argumentos&, Servicos&) { return indisponivel("img_remover_produto"); }
Resultado<json> img_produtos_com_pasta(const Argumentos&, Servicos&) { return indisponivel("img_produtos_com_pasta"); }
Resultado<json> logo_ler(const Argumentos&, Servicos&) { return indisponivel("logo_ler"); }

void registrar(Servicos&) {}

}  // namespace lumeno::imagens
