/*
 * Puts the platform paths into the service table, then passes the table to five modules in turn.
 * pasta_base fetches those paths with obter, which throws when they are not registered.
 */
#include "host/core/inicio.hpp"

#include "host/core/arquivos.hpp"
#include "host/dados/comandos.hpp"
#include "host/imagens/comandos.hpp"
#include "host/impressao/comandos.hpp"
#include "host/seguranca/comandos.hpp"

namespace lumeno {

void registrar_servicos(Servicos& servicos, std::shared_ptr<plataforma::Caminhos> caminhos) {
    servicos.gerir<plataforma::Caminhos>(std::move(caminhos));
    dados::registrar(servicos);  // the open-transaction slot first, empty
    arquivos::registrar(servicos);
    seguranca::registrar(servicos);
    impressao::registrar(servicos);
    imagens::registrar(servicos);
}

}  // namespace lumeno
