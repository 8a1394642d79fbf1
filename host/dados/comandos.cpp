/*
 * Adapts application commands to the module's services: each handler takes its named arguments,
 * calls the service that does the work and hands back either a json answer or that service's
 * error. The handlers keep no state of their own; open batches and the open transaction live in
 * objects that registrar places in Servicos. So registrar has to run before a handler that fetches
 * one with obter. ao_perder_a_pagina looks its services up with procurar instead and skips those
 * that are absent.
 */
#include "host/dados/comandos.hpp"

#include <cstdlib>

#include "host/dados/ajustes.hpp"
#include "host/dados/endereco.hpp"
#include "host/dados/lote.hpp"
#include "host/dados/plugin_sql.hpp"
#include "host/dados/transacao.hpp"

namespace lumeno::dados {

Resultado<json> database_url(const Argumentos&, Servicos& servicos) {
    auto e = endereco_do_banco(servicos);
    if (!e.ok()) return e.erro();
    return json(e.valor());
}

Resultado<json> execute_sql_gz(const Argumentos& args, Servicos& servicos) {
    return executar_lote_gz(servicos, args.bytes("gz"));
}

Resultado<json> lote_abrir(const Argumentos&, Servicos& servicos) {
    auto id = servicos.obter<LotesRecebidos>().abrir(servicos);
    if (!id.ok()) return id.erro();
    return json(id.valor());
}

Resultado<json> lote_acrescentar(const Argumentos& args, Servicos& servicos) {
    const auto& gz = args.bytes("gz");
    // A piece that fails also ends its batch: acrescentar drops it, and later calls with the same
    // id get "lote desconhecido".
    if (auto st = servicos.obter<LotesRecebidos>().acrescentar(args.texto("lote"), gz.data(), gz.size()); !st)
        return st.erro();
    return json(nullptr);
}

Resultado<json> lote_aplicar(const Argumentos& args, Servicos& servicos) {
    return servicos.obter<LotesRecebidos>().aplicar(servicos, args.texto("lote"));
}

Resultado<json> lote_descartar(const Argumentos& args, Servicos& servicos) {
    // Dropping an id that is unknown or already applied changes nothing and still answers success.
    servicos.obter<LotesRecebidos>().descartar(args.texto("lote"));
    return json(nullptr);
}

Resultado<json> transacao_iniciar(const Argumentos&, Servicos& servicos) { return Transacoes::iniciar(servicos); }

Resultado<json> transacao_executar(const Argumentos& args, Servicos& servicos) {
    return Transacoes::executar(servicos, args.texto("sql"), args.valores("params"));
}

Resultado<json> transacao_consultar(const Argumentos& args, Servicos& servicos) {
    return Transacoes::consultar(servicos, args.texto("sql"), args.valores("params"));
}

Resultado<json> transacao_confirmar(const Argumentos&, Servicos& servicos) { return Transacoes::confirmar(servicos); }

Resultado<json> transacao_desfazer(const Argumentos&, Servicos& servicos) { return Transacoes::desfazer(servicos); }

Resultado<json> transacao_lote(const Argumentos& args, Servicos& servicos) {
    return Transacoes::lote(servicos, args.valores("comandos"));
}

void ao_perder_a_pagina(Servicos& servicos) {
    Transacoes::perder_pagina(servicos);
    if (auto* plugin = servicos.procurar<ConexoesDoPlugin>()) plugin->fechar(std::nullopt);
    if (auto* lotes = servicos.procurar<LotesRecebidos>()) lotes->descartar_todos();
}

void registrar(Servicos& servicos) {
    servicos.gerir(std::make_shared<TransacaoAberta>());
    auto ajustes = std::make_shared<AjustesDoBanco>();
    // Support (or a test) may change how long one statement may run, in milliseconds.
    if (const char* limite = std::getenv("LUMENO_LIMITE_SENTENCA_MS")) {
        char* fim = nullptr;
        const long long ms = std::strtoll(limite, &fim, 10);
        // The whole text must be a positive number: "1500" gives 1.5 s, while "", "60s", "0" and
        // "-5" leave the default in place.
        if (fim != limite && *fim == '\0' && ms > 0) ajustes->limite_por_sentenca = std::chrono::milliseconds(ms);
    }
    servicos.gerir(std::move(ajustes));
    servicos.gerir(std::make_shared<ConexoesDoPlugin>());
    // Swept before any batch can be open, so each file named like a batch counts as a leftover.
    // Without a folder path the sweep is skipped and start-up goes on.
    auto lotes = std::make_shared<LotesRecebidos>();
    // What a crash left of a batch coming in pieces.
    if (auto pasta = pasta_dos_lotes(servicos); pasta.ok()) lotes->varrer(pasta.valor());
    servicos.gerir(std::move(lotes));
}

}  // namespace lumeno::dados
