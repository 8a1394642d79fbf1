// Benchmark: a 200,000-row gzip SQL batch through execute_sql_gz, against
// `zcat batch.sql.gz | sqlite3` on the same data in the same run. Both start from an
// empty WAL database with synchronous=FULL; the best of several alternating rounds
// of each is compared. Prints the times and the ratio (ours / reference).
//   bench_lote_sql [linhas] [rodadas]
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/dados/comandos.hpp"
#include "host/dados/gzip_teste.hpp"
#include "host/plataforma/caminhos.hpp"

using namespace lumeno;
namespace fs = std::filesystem;
using relogio = std::chrono::steady_clock;

namespace {

// Builds the whole script as one transaction, so the batch is committed once. Row 1234 becomes
// code C0001234, price 234.34, stock 34 and active 0.
std::string lote(int linhas) {
    std::string sql =
        "CREATE TABLE produtos(id INTEGER PRIMARY KEY, codigo TEXT, descricao TEXT, preco REAL, estoque INTEGER,"
        " ativo INTEGER);\nBEGIN;\n";
    // Large enough for a row even with ten-digit numbers, so snprintf does not cut a statement
    // short.
    char linha[256];
    for (int i = 1; i <= linhas; ++i) {
        std::snprintf(linha, sizeof linha,
                      "INSERT INTO produtos VALUES(%d,'C%07d','Produto número %d, descrição de teste',%d.%02d,%d,%d);\n",
                      i, i, i, i % 1000, i % 100, i % 50, i % 2);
        sql += linha;
    }
    return sql + "COMMIT;\n";
}

// The -wal and -shm files go together with the database, since a log left from the round before
// must not sit beside a new file. WAL mode is stored in the database file, so connections opened
// later find it already set.
void banco_vazio_em_wal(const fs::path& arquivo) {
    fs::remove(arquivo);
    fs::remove(arquivo.string() + "-wal");
    fs::remove(arquivo.string() + "-shm");
    fs::create_directories(arquivo.parent_path());
    sqlite3* db;
    sqlite3_open(arquivo.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Answers the row count as text, or "?" when the query fails, which can never equal the expected
// number. The column text belongs to the statement, so it is copied into r before the finalize.
std::string contar(const fs::path& arquivo) {
    sqlite3* db;
    sqlite3_open(arquivo.c_str(), &db);
    sqlite3_stmt* s;
    std::string r = "?";
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM produtos", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return r;
}

double segundos(relogio::time_point a, relogio::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int rodadas = argc > 2 ? std::atoi(argv[2]) : 3;
    std::string modelo = (fs::temp_directory_path() / "lumeno-bench-lote-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so modelo holds the real
    // folder only after this call.
    if (!mkdtemp(modelo.data())) return 1;
    const fs::path pasta = modelo;
    const fs::path arquivo_gz = pasta / "batch.sql.gz";
    {
        // Compressed once, outside the timed rounds. The temporary stream closes at the end of its
        // statement, so the file is complete before zcat opens it.
        auto gz = dados::teste::gzip(lote(linhas));
        std::ofstream(arquivo_gz, std::ios::binary).write(reinterpret_cast<const char*>(gz.data()), gz.size());
    }
    const fs::path ref = pasta / "ref.db";
    const fs::path base = pasta / "base";
    Servicos servicos;
    // With base given here, the command's database is expected at base/db/data.db, the path that
    // each round empties and counts below.
    servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(base, base, pasta));
    dados::registrar(servicos);

    const std::string esperado = std::to_string(linhas);
    // Starting values far above a real round, so the first measured time replaces them.
    double melhor_ref = 1e9, melhor_nosso = 1e9;
    for (int r = 0; r < rodadas; ++r) {
        banco_vazio_em_wal(ref);
        // Unlike WAL mode, synchronous is not kept in the database file, so it has to be set on
        // the connection that runs the script.
        const std::string cmd = "zcat '" + arquivo_gz.string() + "' | sqlite3 -cmd 'PRAGMA synchronous=FULL' '" +
                                ref.string() + "' >/dev/null";
        auto t0 = relogio::now();
        // The shell reports only the status of the last command in the pipe, so a failing zcat may
        // go unseen there; the row count catches it.
        if (std::system(cmd.c_str()) != 0 || contar(ref) != esperado) {
            std::fprintf(stderr, "referência falhou\n");
            return 1;
        }
        auto t1 = relogio::now();
        melhor_ref = std::min(melhor_ref, segundos(t0, t1));

        banco_vazio_em_wal(base / "db" / "data.db");
        // The clock starts before the file is read, since the reference also pays for reading it
        // through zcat.
        auto t2 = relogio::now();
        std::ifstream f(arquivo_gz, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        Argumentos a;
        a.por_bytes("gz", std::move(bytes));
        auto res = dados::execute_sql_gz(a, servicos);
        auto t3 = relogio::now();
        // A success answer alone is not enough: a run that stored another number of rows ends the
        // benchmark instead of giving a time.
        if (!res.ok() || contar(base / "db" / "data.db") != esperado) {
            std::fprintf(stderr, "execute_sql_gz falhou: %s\n", res.ok() ? "contagem" : res.texto_erro().c_str());
            return 1;
        }
        melhor_nosso = std::min(melhor_nosso, segundos(t2, t3));
    }
    // Below 1 the command is the faster one: 1.9 s against 2.0 s gives 0.95 and meets the goal,
    // 2.2 s gives 1.10 and misses it. The verdict is only printed; the exit code stays 0 either
    // way.
    const double razao = melhor_nosso / melhor_ref;
    std::printf("lote gzip de %d linhas, melhor de %d rodadas\n", linhas, rodadas);
    std::printf("  zcat | sqlite3   %.3f s\n  execute_sql_gz   %.3f s\n  razão            %.3f (meta <= 1.05: %s)\n",
                melhor_ref, melhor_nosso, razao, razao <= 1.05 ? "atingida" : "não atingida");
    fs::remove_all(pasta);
    return 0;
}
