/*
 * Runs transactions on the application's database, either spread over several calls (iniciar, then
 * executar or consultar, then finalizar_transacao) or as a whole batch in one call to lote. Both
 * claim the same TransacaoAberta slot, so one excludes the other. The slot's mutex guards its
 * state, pools and page number, and is released before any SQL runs. perder_pagina raises the page
 * number, which is how an opening or a batch under way finds out that its page is gone.
 */
#include "host/dados/transacao.hpp"

#include <thread>

#include "host/dados/ajustes.hpp"
#include "host/dados/endereco.hpp"
#include "host/dados/sentencas.hpp"

namespace lumeno::dados {

namespace {

const char* const kJaAberta = "já há uma transação aberta";
const char* const kNaoHa = "não há transação aberta";

Status rodar(PoolSqlite& pool, const char* sentenca) {
    return pool.usar<Nada>([sentenca](sqlite3* db) -> Status { return executar_script(db, sentenca); });
}

json para_json(const ResultadoExecucao& r) {
    return json{{"rowsAffected", r.linhas_afetadas}, {"lastInsertId", r.ultimo_id}};
}

// While a batch's statements are prepared: BEGIN, COMMIT, ROLLBACK, END and savepoints
// are refused (they would commit part of the batch or leave it open), and the host's
// own rule on files holds.
int autorizar_no_lote(void*, int acao, const char* a, const char* b, const char* c, const char* d) {
    if (acao == SQLITE_TRANSACTION || acao == SQLITE_SAVEPOINT)
        return recusar("o lote não pode abrir nem encerrar transações");
    // A SQLite connection has a single authorizer, so this one replaces autorizar while it is set
    // and must pass every other action on to it.
    return autorizar(nullptr, acao, a, b, c, d);
}

// Counts from one for the reader: index 0 gives "comando 1 do lote: ".
std::string prefixo_do_comando(std::size_t i) { return "comando " + std::to_string(i + 1) + " do lote: "; }

// Every element is checked before anything opens: a malformed batch runs nothing.
Status conferir_lote(const json& comandos) {
    // An empty array passes; lote then begins and commits with nothing in between and answers [].
    for (std::size_t i = 0; i < comandos.size(); ++i) {
        const json& c = comandos[i];
        if (!c.is_object()) return erro(prefixo_do_comando(i) + "esperava um objeto {sql, params}");
        auto sql = c.find("sql");
        if (sql == c.end()) return erro(prefixo_do_comando(i) + "missing field `sql`");
        if (!sql->is_string()) return erro(prefixo_do_comando(i) + "sql: " + descrever_incompatibilidade(*sql, TipoArgumento::Texto));
        auto params = c.find("params");
        if (params == c.end()) return erro(prefixo_do_comando(i) + "missing field `params`");
        if (!params->is_array())
            return erro(prefixo_do_comando(i) + "params: " + descrever_incompatibilidade(*params, TipoArgumento::Valores));
    }
    return sucesso();
}

}  // namespace

Resultado<std::shared_ptr<PoolSqlite>> abrir_pool_transacao(Servicos& servicos) {
    auto endereco = endereco_do_banco(servicos);
    if (!endereco.ok()) return endereco.erro();
    auto arquivo = arquivo_do_endereco(endereco.valor());
    if (!arquivo.ok()) return arquivo.erro();
    const auto& ajustes = servicos.obter<AjustesDoBanco>();
    OpcoesDePool op;
    // A SQLite transaction belongs to its connection. BEGIN, the statements and COMMIT arrive in
    // separate usar calls, so one connection at most keeps them together.
    op.maximo = 1;
    op.espera_por_conexao = ajustes.espera_por_conexao;
    op.conexao.espera_ocupado = ajustes.espera_ocupado;
    op.conexao.limite_por_sentenca = ajustes.limite_por_sentenca;
    // No create: the boot's database open has made the file; a missing one means the
    // address is not the database the application uses.
    op.conexao.criar = false;
    return PoolSqlite::conectar(arquivo.valor(), op);
}

Resultado<json> Transacoes::iniciar(Servicos& servicos) {
    auto& slot = servicos.obter<TransacaoAberta>();
    std::uint64_t pagina;
    {
        std::lock_guard<std::mutex> l(slot.mutex_);
        // The slot is claimed before the slow opening, so a second iniciar or a lote arriving
        // meanwhile is refused instead of opening its own.
        if (slot.estado_ != TransacaoAberta::Estado::Vazio) return erro(kJaAberta);
        slot.estado_ = TransacaoAberta::Estado::Abrindo;
        pagina = slot.pagina_;
    }
    // Each failure before the slot is filled has to go through this; a slot left in Abrindo would
    // refuse every later transaction.
    auto esvaziar = [&] {
        std::lock_guard<std::mutex> l(slot.mutex_);
        slot.estado_ = TransacaoAberta::Estado::Vazio;
    };
    auto pool = abrir_pool_transacao(servicos);
    if (!pool.ok()) {
        esvaziar();
        return pool.erro();
    }
    // IMMEDIATE takes the write lock now, so a database busy with another writer fails here and
    // not at the first change halfway through.
    if (auto st = rodar(*pool.valor(), "BEGIN IMMEDIATE"); !st) {
        pool.valor()->fechar();
        esvaziar();
        return st.erro();
    }
    {
        std::lock_guard<std::mutex> l(slot.mutex_);
        // If the page was 3 at the claim and perder_pagina made it 4, the new pool is not stored.
        // perder_pagina leaves the Abrindo state alone, so it is cleared here.
        if (slot.pagina_ == pagina) {
            slot.pool_ = pool.valor();
            slot.estado_ = TransacaoAberta::Estado::Aberto;
            return json(nullptr);
        }
        slot.estado_ = TransacaoAberta::Estado::Vazio;
    }
    // Its page went away while it opened: nobody is left to end it.
    pool.valor()->fechar();
    return erro("a página foi recarregada enquanto a transação abria");
}

Resultado<std::shared_ptr<PoolSqlite>> Transacoes::transacao_atual(TransacaoAberta& slot) {
    std::lock_guard<std::mutex> l(slot.mutex_);
    if (slot.estado_ != TransacaoAberta::Estado::Aberto) return erro(kNaoHa);
    return slot.pool_;
}

// A failing statement leaves the slot in Aberto: the caller still has to end the transaction
// through finalizar_transacao.
Resultado<json> Transacoes::executar(Servicos& servicos, const std::string& sql, const json& params) {
    auto pool = transacao_atual(servicos.obter<TransacaoAberta>());
    if (!pool.ok()) return pool.erro();
    auto r = pool.valor()->usar<ResultadoExecucao>(
        [&](sqlite3* db) { return executar_sentencas(db, sql, params); });
    if (!r.ok()) return r.erro();
    return para_json(r.valor());
}

Resultado<json> Transacoes::consultar(Servicos& servicos, const std::string& sql, const json& params) {
    auto pool = transacao_atual(servicos.obter<TransacaoAberta>());
    if (!pool.ok()) return pool.erro();
    return pool.valor()->usar<json>([&](sqlite3* db) { return consultar_linhas(db, sql, params); });
}

Resultado<json> Transacoes::finalizar_transacao(Servicos& servicos, const char* sentenca) {
    auto& slot = servicos.obter<TransacaoAberta>();
    std::shared_ptr<PoolSqlite> pool;
    {
        std::lock_guard<std::mutex> l(slot.mutex_);
        if (slot.estado_ != TransacaoAberta::Estado::Aberto) return erro(kNaoHa);
        // Pool and state change under one lock, so of two simultaneous endings one gets the pool
        // and the other is told there is no transaction. The slot stays empty even if the sentence
        // then fails.
        pool = std::move(slot.pool_);
        slot.estado_ = TransacaoAberta::Estado::Vazio;
    }
    Status st = rodar(*pool, sentenca);
    // Closing the connection also discards whatever a failed COMMIT left behind.
    pool->fechar();
    if (!st) return st.erro();
    return json(nullptr);
}

Resultado<json> Transacoes::lote(Servicos& servicos, const json& comandos) {
    if (auto st = conferir_lote(comandos); !st) return st.erro();
    auto& slot = servicos.obter<TransacaoAberta>();
    std::uint64_t pagina;
    {
        std::lock_guard<std::mutex> l(slot.mutex_);
        if (slot.estado_ != TransacaoAberta::Estado::Vazio) return erro(kJaAberta);
        slot.estado_ = TransacaoAberta::Estado::Lote;
        pagina = slot.pagina_;
    }
    // Frees the slot on every way out, exceptions included. It is declared after the claim, so a
    // refused batch cannot clear a state that belongs to another call.
    struct Esvaziar {
        TransacaoAberta& slot;
        ~Esvaziar() {
            std::lock_guard<std::mutex> l(slot.mutex_);
            slot.estado_ = TransacaoAberta::Estado::Vazio;
        }
    } esvaziar{slot};
    auto endereco = endereco_do_banco(servicos);
    if (!endereco.ok()) return endereco.erro();
    auto arquivo = arquivo_do_endereco(endereco.valor());
    if (!arquivo.ok()) return arquivo.erro();
    std::shared_ptr<PoolSqlite> pool;
    std::shared_ptr<PoolSqlite> de_outro_arquivo;
    {
        std::lock_guard<std::mutex> l(slot.mutex_);
        // The kept connection serves again only for the same file; otherwise it is taken out of
        // the slot here and closed outside the lock.
        if (slot.arquivo_do_lote_ == arquivo.valor()) pool = slot.pool_do_lote_;
        else de_outro_arquivo = std::move(slot.pool_do_lote_);
    }
    if (de_outro_arquivo) de_outro_arquivo->fechar();
    if (!pool) {
        auto aberto = abrir_pool_transacao(servicos);
        if (!aberto.ok()) return aberto.erro();
        pool = aberto.valor();
    }
    // The whole batch is one hand-over to the connection's thread. A page that goes away
    // meanwhile does not stop it: it ends stored whole or not at all either way.
    auto r = pool->usar<json>([&](sqlite3* db) -> Resultado<json> {
        if (auto st = executar_script(db, "BEGIN IMMEDIATE"); !st) return st.erro();
        // Set after BEGIN and replaced before COMMIT or ROLLBACK, because autorizar_no_lote would
        // refuse those as well.
        sqlite3_set_authorizer(db, autorizar_no_lote, nullptr);
        json respostas = json::array();
        Status falha = sucesso();
        for (std::size_t i = 0; i < comandos.size(); ++i) {
            // get_ref throws on anything but a string; conferir_lote has already ruled that out.
            auto e = executar_sentencas(db, comandos[i]["sql"].get_ref<const std::string&>(), comandos[i]["params"]);
            if (!e.ok()) {
                // The error code is read before ROLLBACK runs, since that call would overwrite the
                // connection's last error.
                falha = erro(prefixo_do_comando(i) + e.texto_erro() +
                             (sqlite3_errcode(db) == SQLITE_INTERRUPT ? "; nada do lote foi gravado" : ""));
                break;
            }
            respostas.push_back(para_json(e.valor()));
        }
        sqlite3_set_authorizer(db, autorizar, nullptr);
        if (!falha) {
            (void)executar_script(db, "ROLLBACK");
            return falha.erro();
        }
        // A COMMIT refused because the database is busy leaves the transaction open, hence the
        // ROLLBACK.
        if (auto st = executar_script(db, "COMMIT"); !st) {
            (void)executar_script(db, "ROLLBACK");
            return st.erro();
        }
        return respostas;
    });
    // Kept for the next batch unless the batch failed (closing the connection discards
    // whatever a failed end left behind) or its page went away meanwhile.
    bool manter;
    {
        std::lock_guard<std::mutex> l(slot.mutex_);
        // A changed page number affects only whether the connection is kept: the batch has already
        // ended, and its result is answered as it is.
        manter = r.ok() && slot.pagina_ == pagina;
        slot.pool_do_lote_ = manter ? pool : nullptr;
        slot.arquivo_do_lote_ = manter ? arquivo.valor() : std::filesystem::path();
    }
    if (!manter) pool->fechar();
    return r;
}

void Transacoes::perder_pagina(Servicos& servicos) {
    auto* slot = servicos.procurar<TransacaoAberta>();
    if (!slot) return;
    std::shared_ptr<PoolSqlite> pool;
    std::shared_ptr<PoolSqlite> do_lote;
    {
        std::lock_guard<std::mutex> l(slot->mutex_);
        // Raised in every state. Abrindo and Lote are left for the call that set them to clear;
        // emptying the slot here would let another transaction in while that one still runs.
        ++slot->pagina_;
        if (slot->estado_ == TransacaoAberta::Estado::Aberto) {
            pool = std::move(slot->pool_);
            slot->estado_ = TransacaoAberta::Estado::Vazio;
        }
        do_lote = std::move(slot->pool_do_lote_);
        slot->arquivo_do_lote_.clear();
    }
    // A batch under way keeps its connection until it ends; an idle one closes now.
    if (do_lote) std::thread([do_lote] { do_lote->fechar(); }).detach();
    if (!pool) return;
    // The rollback may have to wait for a statement still running, so it gets its own thread and
    // the caller goes on. The captured pointer keeps the pool alive until it is closed.
    std::thread([pool] {
        (void)rodar(*pool, "ROLLBACK");
        pool->fechar();
    }).detach();
}

}  // namespace lumeno::dados
