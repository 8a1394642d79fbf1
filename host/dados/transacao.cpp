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

}  // namespace

Resultado<std::shared_ptr<PoolSqlite>> abrir_pool_transacao(Servicos& servicos, bool restrita) {
    auto endereco = endereco_do_banco(servicos);
    if (!endereco.ok()) return endereco.erro();
    auto arquivo = arquivo_do_endereco(endereco.valor());
    if (!arquivo.ok()) return arquivo.erro();
    const auto& ajustes = servicos.obter<AjustesDoBanco>();
    OpcoesDePool op;
    op.maximo = 1;
    op.espera_por_conexao = ajustes.espera_por_conexao;
    op.conexao.espera_ocupado = ajustes.espera_ocupado;
    op.conexao.restrita = restrita;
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
        if (slot.estado_ != TransacaoAberta::Estado::Vazio) return erro(kJaAberta);
        slot.estado_ = TransacaoAberta::Estado::Abrindo;
        pagina = slot.pagina_;
    }
    auto esvaziar = [&] {
        std::lock_guard<std::mutex> l(slot.mutex_);
        slot.estado_ = TransacaoAberta::Estado::Vazio;
    };
    auto pool = abrir_pool_transacao(servicos);
    if (!pool.ok()) {
        esvaziar();
        return pool.erro();
    }
    if (auto st = rodar(*pool.valor(), "BEGIN IMMEDIATE"); !st) {
        pool.valor()->fechar();
        esvaziar();
        return st.erro();
    }
    {
        std::lock_guard<std::mutex> l(slot.mutex_);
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

Resultado<std::shared_ptr<PoolSqlite>> Transacoes::atual(TransacaoAberta& slot) {
    std::lock_guard<std::mutex> l(slot.mutex_);
    if (slot.estado_ != TransacaoAberta::Estado::Aberto) return erro(kNaoHa);
    return slot.pool_;
}

Resultado<json> Transacoes::executar(Servicos& servicos, const std::string& sql, const json& params) {
    auto pool = atual(servicos.obter<TransacaoAberta>());
    if (!pool.ok()) return pool.erro();
    auto r = pool.valor()->usar<ResultadoExecucao>(
        [&](sqlite3* db) { return executar_sentencas(db, sql, params); });
    if (!r.ok()) return r.erro();
    return para_json(r.valor());
}

Resultado<json> Transacoes::consultar(Servicos& servicos, const std::string& sql, const json& params) {
    auto pool = atual(servicos.obter<TransacaoAberta>());
    if (!pool.ok()) return pool.erro();
    return pool.valor()->usar<json>([&](sqlite3* db) { return consultar_linhas(db, sql, params); });
}

Resultado<json> Transacoes::finalizar(Servicos& servicos, const char* sentenca) {
    auto& slot = servicos.obter<TransacaoAberta>();
    std::shared_ptr<PoolSqlite> pool;
    {
        std::lock_guard<std::mutex> l(slot.mutex_);
        if (slot.estado_ != TransacaoAberta::Estado::Aberto) return erro(kNaoHa);
        pool = std::move(slot.pool_);
        slot.estado_ = TransacaoAberta::Estado::Vazio;
    }
    Status st = rodar(*pool, sentenca);
    // Closing the connection also discards whatever a failed COMMIT left behind.
    pool->fechar();
    if (!st) return st.erro();
    return json(nullptr);
}

void Transacoes::perder_pagina(Servicos& servicos) {
    auto* slot = servicos.procurar<TransacaoAberta>();
    if (!slot) return;
    std::shared_ptr<PoolSqlite> pool;
    {
        std::lock_guard<std::mutex> l(slot->mutex_);
        ++slot->pagina_;
        if (slot->estado_ == TransacaoAberta::Estado::Aberto) {
            pool = std::move(slot->pool_);
            slot->estado_ = TransacaoAberta::Estado::Vazio;
        }
    }
    if (!pool) return;
    std::thread([pool] {
        (void)rodar(*pool, "ROLLBACK");
        pool->fechar();
    }).detach();
}

}  // namespace lumeno::dados
