// list_printers and list_ports: what the printer settings screen can offer. Neither
// ever fails towards the caller; a listing that cannot be had is an empty list.
#include "host/impressao/texto.hpp"
#include "host/impressao/trabalhos.hpp"

namespace lumeno::impressao {

std::vector<std::string> executar_oculto_linhas(const std::vector<std::string>& comando,
                                                std::chrono::milliseconds limite, plataforma::Processos& processos) {
    auto saida = processos.saida_com_limite(comando, limite);
    if (!saida) return {};
    return linhas_da_saida(*saida);
}

std::vector<std::string> listar_impressoras(plataforma::Spooler& spooler, plataforma::Processos& processos) {
    // A child with a time limit, so that a spooler that does not answer cannot hold
    // the settings screen.
    return executar_oculto_linhas(spooler.comando_que_lista_filas(), limite_das_listas, processos);
}

std::vector<std::string> listar_portas_seriais(plataforma::Portas& portas) { return portas.listar(); }

}  // namespace lumeno::impressao
