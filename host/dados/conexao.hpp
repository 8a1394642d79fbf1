// SQLite connections of the host and the pools that lend them. Each connection lives
// on a thread of its own: it is opened, used and closed there, and a caller hands it
// work and waits for the answer. A pool lends each connection to one caller at a time.
// Every connection runs in WAL mode with synchronous=FULL and a busy time-out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "host/core/pool.hpp"
#include "host/core/resultado.hpp"

namespace lumeno::dados {

struct OpcoesDeConexao {
    bool criar = false;  // create the file when missing
    std::chrono::milliseconds espera_ocupado{10000};
    // Every connection refuses ATTACH of a file (and VACUUM INTO), so no SQL text can
    // open or write other files. For SQL that comes from outside (the back office's
    // batches) also SQLite's defensive mode, so it cannot corrupt the file through the
    // schema.
    bool restrita = false;
};

// The authorizer every connection of the host carries: refuses ATTACH of a file. Code
// that swaps in a stricter one for a while hands the other actions on to it and puts
// it back afterwards.
int autorizar_sem_arquivos(void*, int acao, const char* arquivo, const char*, const char*, const char*);

class Conexao {
public:
    static Resultado<std::unique_ptr<Conexao>> abrir(const std::filesystem::path& arquivo, const OpcoesDeConexao& op);
    ~Conexao();  // closes on its own thread; an open transaction is discarded
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    // Runs trabalho on the connection's thread and waits for its answer.
    template <class F>
    auto executar(F&& trabalho) -> decltype(trabalho(static_cast<sqlite3*>(nullptr))) {
        using R = decltype(trabalho(static_cast<sqlite3*>(nullptr)));
        std::packaged_task<R()> tarefa([&] { return trabalho(db_); });
        auto futuro = tarefa.get_future();
        fila_.postar([&tarefa] { tarefa(); });
        return futuro.get();
    }

private:
    Conexao() = default;

    sqlite3* db_ = nullptr;
    // One thread: every use of db_ happens on it. Declared last so it drains and joins
    // before anything else of the object goes.
    FilaDeTarefas fila_{1};
};

struct OpcoesDePool {
    OpcoesDeConexao conexao;
    size_t maximo = 1;
    std::chrono::milliseconds espera_por_conexao{30000};
};

class PoolSqlite {
public:
    // Opens the first connection at once, so a bad address or file fails here.
    static Resultado<std::shared_ptr<PoolSqlite>> conectar(std::filesystem::path arquivo, OpcoesDePool op);
    ~PoolSqlite();

    // Lends a connection (waiting up to espera_por_conexao for one) and runs trabalho on
    // its thread. With maximo 1 every call runs on the same connection, one at a time.
    template <class T>
    Resultado<T> usar(const std::function<Resultado<T>(sqlite3*)>& trabalho) {
        auto c = emprestar();
        if (!c.ok()) return c.erro();
        struct Devolucao {
            PoolSqlite* pool;
            std::unique_ptr<Conexao> conexao;
            ~Devolucao() { pool->devolver(std::move(conexao)); }
        } emprestada{this, std::move(c).valor()};
        return emprestada.conexao->executar(trabalho);
    }

    // Closes the idle connections now and each lent one when it comes back; later
    // calls of usar fail.
    void fechar();

private:
    PoolSqlite(std::filesystem::path arquivo, OpcoesDePool op) : arquivo_(std::move(arquivo)), op_(op) {}
    Resultado<std::unique_ptr<Conexao>> emprestar();
    void devolver(std::unique_ptr<Conexao> conexao);

    const std::filesystem::path arquivo_;
    const OpcoesDePool op_;
    std::mutex mutex_;
    std::condition_variable cond_;
    std::vector<std::unique_ptr<Conexao>> livres_;
    size_t abertas_ = 0;
    bool fechado_ = false;
};

}  // namespace lumeno::dados
