// The connections of the shell's SQL access (load, select, execute, close): one pool
// per loaded address, apart from the native transaction's connection. They live here,
// beside the other connections, so that losing the page can close them too.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "host/core/argumentos.hpp"
#include "host/core/servicos.hpp"
#include "host/dados/conexao.hpp"

namespace lumeno::dados {

class ConexoesDoPlugin {
public:
    // Opens (creating the file when missing) and answers the address; loading an
    // address already loaded answers it again on the same pool.
    Resultado<std::string> carregar(Servicos& servicos, const std::string& endereco);
    Resultado<json> consultar(const std::string& endereco, const std::string& sql, const json& valores);
    // [rowsAffected, lastInsertId].
    Resultado<json> executar(const std::string& endereco, const std::string& sql, const json& valores);
    // One address, or every one when none is given; true when something was open.
    bool fechar(const std::optional<std::string>& endereco);

private:
    Resultado<std::shared_ptr<PoolSqlite>> pool_de(const std::string& endereco);

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<PoolSqlite>> pools_;
};

}  // namespace lumeno::dados
