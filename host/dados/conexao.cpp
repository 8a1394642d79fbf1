#include "host/dados/conexao.hpp"

#include <cstdio>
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

// What the statement running on this thread may still take, and why the last one
// failed when the host itself refused it. Each connection lives on a thread of its
// own, so this is the connection's state.
struct Guarda {
    std::chrono::milliseconds limite{60000};
    std::chrono::steady_clock::time_point prazo = std::chrono::steady_clock::time_point::max();
    std::string motivo;
};
thread_local Guarda guarda;

// Called every few thousand virtual machine steps; a non-zero answer interrupts.
int vigiar(void*) {
    if (std::chrono::steady_clock::now() <= guarda.prazo) return 0;
    const auto s = std::chrono::duration_cast<std::chrono::duration<double>>(guarda.limite).count();
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g", s);
    guarda.motivo = std::string("sentença interrompida: passou do limite de ") + texto + " s";
    return 1;
}

Status preparar(sqlite3* db, const OpcoesDeConexao& op) {
    sqlite3_busy_timeout(db, int(op.espera_ocupado.count()));
    // SQLite's own guidance for SQL it cannot trust: the schema cannot be written
    // around, no extension is loaded and no tokenizer pointer is taken or handed out.
    // The schema stays trusted: the people search keeps its full-text index through
    // triggers, which an untrusted schema may not write; what a trigger could call that
    // reaches outside is refused on its own (extensions, fts3_tokenizer, ATTACH).
    const int opcoes[][2] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                             {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
                             {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0}};
    for (const auto& [opcao, valor] : opcoes) {
        int agora = -1;
        if (sqlite3_db_config(db, opcao, valor, &agora) != SQLITE_OK || agora != valor)
            return erro("o banco não aceitou a configuração de segurança " + std::to_string(opcao));
    }
    // The main database is the only one a connection needs. A single value or SQL text
    // is far below these lengths in everything the terminal stores; a statement's text
    // is also what a batch keeps in memory at once.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaiorValor);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kMaiorSentenca);
    auto modo = pragma(db, "PRAGMA journal_mode=WAL");
    if (!modo.ok()) return modo.erro();
    if (modo.valor() != "wal") return erro("o banco não aceitou o modo WAL (journal_mode=" + modo.valor() + ")");
    auto sinc = pragma(db, "PRAGMA synchronous=FULL");
    if (!sinc.ok()) return sinc.erro();
    // From here on the host's own settings above are no longer SQL's to change.
    static int sem_transacoes = 1;
    sqlite3_set_authorizer(db, autorizar, op.sem_transacoes ? &sem_transacoes : nullptr);
    guarda.limite = op.limite_por_sentenca;
    guarda.prazo = std::chrono::steady_clock::time_point::max();
    sqlite3_progress_handler(db, 4000, vigiar, nullptr);
    return sucesso();
}

bool igual(const char* a, const char* b) { return a != nullptr && sqlite3_stricmp(a, b) == 0; }

}  // namespace

int recusar(std::string motivo) {
    guarda.motivo = std::move(motivo);
    return SQLITE_DENY;
}

int autorizar(void* sem_transacoes, int acao, const char* a, const char* b, const char*, const char*) {
    switch (acao) {
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            if (sem_transacoes) return recusar("o acesso SQL da página não abre transações: cada mudança vale sozinha");
            return SQLITE_OK;
        // Whatever the name: one computed at run time reaches here as NULL. VACUUM (and
        // VACUUM INTO) attach a database too, and go with it.
        case SQLITE_ATTACH:
            return recusar("o SQL não pode anexar outro banco (ATTACH)");
        case SQLITE_DETACH:
            return recusar("o SQL não pode desanexar bancos (DETACH)");
        case SQLITE_PRAGMA: {
            // a: the pragma's name; b: its value, NULL when only read.
            for (const char* p : {"temp_store_directory", "data_store_directory", "writable_schema"})
                if (igual(a, p)) return recusar(std::string("o SQL não pode usar PRAGMA ") + p);
            if (b != nullptr)
                for (const char* p : {"journal_mode", "synchronous"})
                    if (igual(a, p)) return recusar(std::string("o SQL não pode mudar PRAGMA ") + p);
            return SQLITE_OK;
        }
        case SQLITE_FUNCTION:
            // b: the function's name. With one argument it hands out a code address.
            if (igual(b, "fts3_tokenizer")) return recusar("o SQL não pode chamar fts3_tokenizer");
            return SQLITE_OK;
        default:
            return SQLITE_OK;
    }
}

void comecar_sentenca() {
    guarda.motivo.clear();
    guarda.prazo = std::chrono::steady_clock::now() + guarda.limite;
}

std::string texto_do_erro(sqlite3* db) {
    // Set only since the statement began: whatever the host refused or cut in it is why it
    // failed (a refused function fails with a plain error code, not SQLITE_AUTH).
    if (!guarda.motivo.empty()) return guarda.motivo;
    return sqlite3_errmsg(db);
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
