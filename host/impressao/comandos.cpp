// The printing commands as the command table calls them: each takes the platform
// services registered at start-up and runs its blocking work (the dispatcher already
// runs these commands on the worker pool).
#include "host/impressao/comandos.hpp"

#include <exception>

#include "host/impressao/trabalhos.hpp"

namespace lumeno::impressao {

namespace {

// Work that ends abnormally still answers the printing commands' own text.
template <class F>
Resultado<json> como_impressao(F&& trabalho) {
    try {
        Status s = trabalho();
        if (!s.ok()) return s.erro();
        return json(nullptr);
    } catch (const std::exception& e) {
        return erro(std::string("a impressão não pôde ser executada: ") + e.what());
    } catch (...) {
        return erro("a impressão não pôde ser executada: falha desconhecida");
    }
}

template <class F>
Resultado<json> como_lista(F&& listar) {
    try {
        return json(listar());
    } catch (...) {
        return json::array();
    }
}

}  // namespace

Resultado<json> imprimir_bytes(const Argumentos& args, Servicos& servicos) {
    return como_impressao([&] {
        return enviar_bytes_impressora(args.texto("impressora"), args.bytes("bytes"),
                                       servicos.obter<plataforma::Portas>(), servicos.obter<plataforma::Spooler>());
    });
}

Resultado<json> imprimir_pdf(const Argumentos& args, Servicos& servicos) {
    return como_impressao([&] {
        AmbienteDoPdf ambiente{servicos.obter<plataforma::Caminhos>(), servicos.obter<plataforma::Processos>(),
                               servicos.obter<plataforma::Spooler>(), nanossegundos_desde_1970};
        return imprimir_pdf_sumatra(args.texto("impressora"), args.bytes("bytes"), ambiente);
    });
}

Resultado<json> list_printers(const Argumentos&, Servicos& servicos) {
    return como_lista([&] {
        return listar_impressoras(servicos.obter<plataforma::Spooler>(), servicos.obter<plataforma::Processos>());
    });
}

Resultado<json> list_ports(const Argumentos&, Servicos& servicos) {
    return como_lista([&] { return listar_portas_seriais(servicos.obter<plataforma::Portas>()); });
}

void registrar(Servicos& servicos) {
    servicos.gerir<plataforma::Spooler>(plataforma::spooler_do_sistema());
    servicos.gerir<plataforma::Portas>(plataforma::portas_do_sistema());
    servicos.gerir<plataforma::Processos>(plataforma::processos_do_sistema());
}

}  // namespace lumeno::impressao
