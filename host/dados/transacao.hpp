// The one native write transaction the web application may hold on the local
// database, on a connection of its own. The slot's lock is held only to check,
// reserve, take or store its content, never while SQL runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"
#include "host/dados/conexao.hpp"

namespace lumeno::dados {

class TransacaoAberta {
public:
    // Lote: a batch holds the slot while its own transaction runs, start to end.
    enum class Estado { Vazio, Abrindo, Aberto, Lote };

    Estado estado() const {
        std::lock_guard<std::mutex> l(mutex_);
        return estado_;
    }

private:
    friend class Transacoes;
    mutable std::mutex mutex_;
    Estado estado_ = Estado::Vazio;
    std::shared_ptr<PoolSqlite> pool_;
    // Counts lost pages: a start that was under way when its page went away must not
    // leave the next page a transaction nobody will end.
    std::uint64_t pagina_ = 0;
    // The batches' connection, kept from one batch to the next (opening one costs more
    // than a line's write) and closed with the page, as the shell's SQL connections are.
    // Touched only by the batch that holds the slot and by the page's loss.
    std::shared_ptr<PoolSqlite> pool_do_lote_;
    std::filesystem::path arquivo_do_lote_;
};

// One pool of a single connection on the database address: the transaction's, and
// each SQL batch's.
Resultado<std::shared_ptr<PoolSqlite>> abrir_pool_transacao(Servicos& servicos);

class Transacoes {
public:
    static Resultado<json> iniciar(Servicos& servicos);
    static Resultado<json> executar(Servicos& servicos, const std::string& sql, const json& params);
    static Resultado<json> consultar(Servicos& servicos, const std::string& sql, const json& params);
    static Resultado<json> confirmar(Servicos& servicos) { return finalizar_transacao(servicos, "COMMIT"); }
    static Resultado<json> desfazer(Servicos& servicos) { return finalizar_transacao(servicos, "ROLLBACK"); }
    // Statements with their values ([{sql, params}, …]) run in order in one transaction
    // of their own, in a single call: all of them are stored, or none. Answers each
    // statement's {rowsAffected, lastInsertId}. Refused while the slot is taken, like a
    // start; a statement that would open, end or mark a transaction is refused before
    // it runs, so nothing can commit part of the batch.
    static Resultado<json> lote(Servicos& servicos, const json& comandos);
    // The page is gone: empties the slot at once; the rollback and the closing run
    // on a thread of their own so the event loop never waits for them.
    static void perder_pagina(Servicos& servicos);

private:
    static Resultado<std::shared_ptr<PoolSqlite>> transacao_atual(TransacaoAberta& slot);
    static Resultado<json> finalizar_transacao(Servicos& servicos, const char* sentenca);
};

}  // namespace lumeno::dados
