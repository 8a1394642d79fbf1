/*
 * Keeps one SQLite pool per loaded address and runs single statements on it. carregar has to
 * succeed first: consultar and executar look the address up through pool_de and answer an error
 * when it is absent. The mutex guards the map alone, so statements run outside the lock on a
 * shared pointer to the pool.
 */
#include "host/dados/plugin_sql.hpp"

#include <vector>

#include "host/dados/ajustes.hpp"
#include "host/dados/endereco.hpp"
#include "host/dados/sentencas.hpp"

namespace lumeno::dados {

Resultado<std::string> ConexoesDoPlugin::carregar(Servicos& servicos, const std::string& endereco) {
    // Only the terminal's own database, by the very address database_url answers: no
    // other file, and no query options that would open it another way.
    auto proprio = endereco_do_banco(servicos);
    if (!proprio.ok()) return proprio.erro();
    if (endereco != proprio.valor()) return erro("endereço de banco inválido: " + endereco);
    auto arquivo = arquivo_do_endereco(endereco);
    if (!arquivo.ok()) return arquivo.erro();
    const auto& ajustes = servicos.obter<AjustesDoBanco>();
    // Held until the new pool is in the map: two loads of one address at the same time cannot both
    // open it, since the second finds the first one's entry.
    std::lock_guard<std::mutex> l(mutex_);
    if (pools_.count(endereco)) return endereco;
    OpcoesDePool op;
    op.maximo = ajustes.conexoes_do_plugin;
    op.espera_por_conexao = ajustes.espera_por_conexao;
    op.conexao.espera_ocupado = ajustes.espera_ocupado;
    op.conexao.limite_por_sentenca = ajustes.limite_por_sentenca;
    op.conexao.criar = true;
    op.conexao.sem_transacoes = true;
    auto pool = PoolSqlite::conectar(arquivo.valor(), op);
    if (!pool.ok()) return pool.erro();
    pools_[endereco] = std::move(pool).valor();
    return endereco;
}

Resultado<std::shared_ptr<PoolSqlite>> ConexoesDoPlugin::pool_de(const std::string& endereco) {
    std::lock_guard<std::mutex> l(mutex_);
    auto it = pools_.find(endereco);
    if (it == pools_.end()) return erro("banco não carregado: " + endereco);
    // The copied pointer keeps the pool object alive for the caller even if fechar erases the
    // entry right after the lock is released.
    return it->second;
}

Resultado<json> ConexoesDoPlugin::consultar(const std::string& endereco, const std::string& sql,
                                            const json& valores) {
    auto pool = pool_de(endereco);
    if (!pool.ok()) return pool.erro();
    return pool.valor()->usar<json>([&](sqlite3* db) { return consultar_linhas(db, sql, valores); });
}

Resultado<json> ConexoesDoPlugin::executar(const std::string& endereco, const std::string& sql,
                                           const json& valores) {
    auto pool = pool_de(endereco);
    if (!pool.ok()) return pool.erro();
    auto r = pool.valor()->usar<ResultadoExecucao>([&](sqlite3* db) { return executar_sentencas(db, sql, valores); });
    if (!r.ok()) return r.erro();
    // Positions matter here: inserting one row that gets id 7 answers [1, 7].
    return json::array({r.valor().linhas_afetadas, r.valor().ultimo_id});
}

bool ConexoesDoPlugin::fechar(const std::optional<std::string>& endereco) {
    // Entries leave the map under the lock but are closed after it, so a slow close does not hold
    // up calls on other addresses. An address that was not loaded leaves this empty and the answer
    // is false.
    std::vector<std::shared_ptr<PoolSqlite>> fechados;
    {
        std::lock_guard<std::mutex> l(mutex_);
        if (endereco) {
            auto it = pools_.find(*endereco);
            if (it != pools_.end()) {
                fechados.push_back(it->second);
                pools_.erase(it);
            }
        } else {
            for (auto& [_, p] : pools_) fechados.push_back(p);
            pools_.clear();
        }
    }
    for (auto& p : fechados) p->fechar();
    return !fechados.empty();
}

}  // namespace lumeno::dados
