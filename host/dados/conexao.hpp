// SQLite connections of the host and the pools that lend them. Each connection lives
// on a thread of its own: it is opened, used and closed there, and a caller hands it
// work and waits for the answer. A pool lends each connection to one caller at a time.
// Every connection runs in WAL mode with synchronous=FULL and a busy time-out, and is
// hardened as SQL from outside needs it (the back office's batches, the page's SQL):
// defensive mode, no extensions nor fts3 tokenizer pointers, no
// other database attached, none of the pragmas that reach outside the file or change
// how the shared connections write, and a time limit on every statement.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "host/core/pool.hpp"
#include "host/core/resultado.hpp"

namespace lumeno::dados {

struct OpcoesDeConexao {
    bool criar = false;  // create the file when missing
    std::chrono::milliseconds espera_ocupado{10000};
    // A statement running longer is interrupted: nothing the host runs takes that long,
    // and an endless one would hold the write lock for as long as the program runs.
    std::chrono::milliseconds limite_por_sentenca{60000};
    // The page's SQL access: each change commits by itself. A transaction opened there
    // would hold the write lock on a connection nobody ends it on.
    bool sem_transacoes = false;
};

// The longest value and the longest statement text a connection takes.
inline constexpr int kMaiorValor = 32 << 20;
inline constexpr int kMaiorSentenca = 32 << 20;

// Starts the time limit of the statement about to run on this thread's connection.
void comecar_sentenca();

// The authorizer every connection of the host carries (its user data is non-null on a
// connection that opens no transactions). Code that swaps in a stricter
// one for a while hands the other actions on to it and puts it back afterwards.
int autorizar(void*, int acao, const char* a, const char* b, const char* c, const char* d);

// Refuses an action from inside an authorizer, keeping `motivo` as the failure's text
// (the SQL layer itself only says "not authorized").
int recusar(std::string motivo);

// The text of the connection's last failure: what the authorizer refused, or that the
// statement ran past the time limit, or SQLite's own message.
std::string texto_do_erro(sqlite3* db);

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
