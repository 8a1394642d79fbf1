#include "host/dados/conexao.hpp"

#include <string_view>

namespace lumeno::dados {

namespace {

// Runs a PRAGMA and answers its first column, as text, of its first row.
Resultado<std::string> pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return erro(sqlite3_errmsg(db));
    std::string valor;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        auto t = sqlite3_column_text(s, 0);
        if (t) valor = reinterpret_cast<const char*>(t);
        rc = sqlite3_step(s);
    }
    if (rc != SQLITE_DONE) {
        Erro e{sqlite3_errmsg(db)};
        sqlite3_finalize(s);
        return e;
    }
    sqlite3_finalize(s);
    return valor;
}

Status preparar(sqlite3* db, const OpcoesDeConexao& op) {
    sqlite3_busy_timeout(db, int(op.espera_ocupado.count()));
    // No connection of the host may open or write another file through SQL.
    sqlite3_set_authorizer(db, autorizar_sem_arquivos, nullptr);
    if (op.restrita) sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    auto modo = pragma(db, "PRAGMA journal_mode=WAL");
    if (!modo.ok()) return modo.erro();
    if (modo.valor() != "wal") return erro("o banco não aceitou o modo WAL (journal_mode=" + modo.valor() + ")");
    auto sinc = pragma(db, "PRAGMA synchronous=FULL");
    if (!sinc.ok()) return sinc.erro();
    return sucesso();
}

}  // namespace

// Refuses ATTACH of a file (and VACUUM INTO, which attaches its target) and lets the
// nameless temporary database through: plain VACUUM attaches one.
int autorizar_sem_arquivos(void*, int acao, const char* arquivo, const char*, const char*, const char*) {
    if (acao != SQLITE_ATTACH) return SQLITE_OK;
    if (arquivo == nullptr || *arquivo == '\0' || std::string_view(arquivo) == ":memory:") return SQLITE_OK;
    return SQLITE_DENY;
}

Conexao::~Conexao() {
    // Queued before the queue stops, so the handle is closed on its own thread.
    fila_.postar([this] {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    });
}

Resultado<std::unique_ptr<Conexao>> Conexao::abrir(const std::filesystem::path& arquivo, const OpcoesDeConexao& op) {
    std::unique_ptr<Conexao> c(new Conexao());
    Status st = c->executar([&](sqlite3*) -> Status {
        // The connection is only ever touched from its own thread.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (op.criar ? SQLITE_OPEN_CREATE : 0);
        sqlite3* db = nullptr;
        // SQLite takes UTF-8 file names on every system (a Windows path is wide).
        const std::u8string nome = arquivo.u8string();
        int rc = sqlite3_open_v2(reinterpret_cast<const char*>(nome.c_str()), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            std::string texto = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close_v2(db);
            return erro(texto);
        }
        if (auto p = preparar(db, op); !p) {
            sqlite3_close_v2(db);
            return p;
        }
        c->db_ = db;
        return sucesso();
    });
    if (!st) return st.erro();
    return c;
}

Resultado<std::shared_ptr<PoolSqlite>> PoolSqlite::conectar(std::filesystem::path arquivo, OpcoesDePool op) {
    std::shared_ptr<PoolSqlite> pool(new PoolSqlite(std::move(arquivo), op));
    auto primeira = Conexao::abrir(pool->arquivo_, op.conexao);
    if (!primeira.ok()) return primeira.erro();
    pool->abertas_ = 1;
    pool->livres_.push_back(std::move(primeira).valor());
    return pool;
}

PoolSqlite::~PoolSqlite() = default;

Resultado<std::unique_ptr<Conexao>> PoolSqlite::emprestar() {
    const auto prazo = std::chrono::steady_clock::now() + op_.espera_por_conexao;
    std::unique_lock<std::mutex> l(mutex_);
    for (;;) {
        if (fechado_) return erro("a conexão com o banco foi fechada");
        if (!livres_.empty()) {
            auto c = std::move(livres_.back());
            livres_.pop_back();
            return c;
        }
        if (abertas_ < op_.maximo) {
            ++abertas_;
            l.unlock();
            auto c = Conexao::abrir(arquivo_, op_.conexao);
            if (!c.ok()) {
                l.lock();
                --abertas_;
                cond_.notify_one();
            }
            return c;
        }
        if (cond_.wait_until(l, prazo) == std::cv_status::timeout && livres_.empty() && !fechado_)
            return erro("tempo esgotado esperando uma conexão livre com o banco");
    }
}

void PoolSqlite::devolver(std::unique_ptr<Conexao> conexao) {
    {
        std::lock_guard<std::mutex> l(mutex_);
        if (!fechado_) {
            livres_.push_back(std::move(conexao));
            cond_.notify_one();
            return;
        }
        --abertas_;
    }
    conexao.reset();  // joins its thread; outside the lock
}

void PoolSqlite::fechar() {
    std::vector<std::unique_ptr<Conexao>> fechar_agora;
    {
        std::lock_guard<std::mutex> l(mutex_);
        fechado_ = true;
        abertas_ -= livres_.size();
        fechar_agora.swap(livres_);
    }
    cond_.notify_all();
}

}  // namespace lumeno::dados
