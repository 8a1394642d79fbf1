#include "host/dados/sentencas.hpp"

#include "host/dados/conexao.hpp"
#include "host/dados/valores.hpp"

namespace lumeno::dados {

namespace {

// Whether anything but blanks, comments and empty statements follows `p`. Text that
// does not even compile counts as a statement: it is not ours to skip.
bool ha_outra_sentenca(sqlite3* db, const char* p, const char* fim) {
    while (p < fim) {
        sqlite3_stmt* s = nullptr;
        const char* cauda = nullptr;
        const int rc = sqlite3_prepare_v2(db, p, -1, &s, &cauda);
        sqlite3_finalize(s);
        if (rc != SQLITE_OK || s != nullptr) return true;
        if (cauda == nullptr || cauda <= p) return true;  // a NUL byte hides the rest
        p = cauda;
    }
    return false;
}

// Prepares and steps each statement of the text in turn; ao_linha runs on every
// row and ao_fim after each statement, told whether it changed rows. With `uma`, a
// text holding more than one statement is refused before anything runs.
template <class AoLinha, class AoFim>
Status percorrer(sqlite3* db, const std::string& sql, const json* valores, bool uma, AoLinha&& ao_linha,
                 AoFim&& ao_fim) {
    const char* p = sql.data();
    const char* const fim = sql.data() + sql.size();
    while (p < fim) {
        sqlite3_stmt* s = nullptr;
        const char* cauda = nullptr;
        // -1: read up to the string's own terminator. With a byte count that stops short
        // of it SQLite copies the whole rest of the text for every statement.
        comecar_sentenca();
        if (sqlite3_prepare_v2(db, p, -1, &s, &cauda) != SQLITE_OK) {
            Erro e{texto_do_erro(db)};
            sqlite3_finalize(s);
            return e;
        }
        if (s == nullptr) {  // only blanks or comments up to here
            if (cauda != nullptr && cauda > p) {
                p = cauda;
                continue;
            }
            // SQLite stops reading at a NUL byte: the rest would be skipped unseen.
            if (*p == '\0') return erro("o texto SQL contém um byte nulo");
            break;
        }
        if (uma && ha_outra_sentenca(db, cauda, fim)) {
            sqlite3_finalize(s);
            return erro("o texto SQL tem mais de uma sentença; envie uma por chamada");
        }
        if (valores != nullptr) {
            if (auto st = vincular_parametros(s, *valores, true); !st) {
                sqlite3_finalize(s);
                return st;
            }
        }
        const auto antes = sqlite3_total_changes64(db);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) ao_linha(s);
        if (rc != SQLITE_DONE) {
            Erro e{texto_do_erro(db)};
            sqlite3_finalize(s);
            return e;
        }
        ao_fim(sqlite3_total_changes64(db) != antes);
        sqlite3_finalize(s);
        p = cauda;
    }
    return sucesso();
}

}  // namespace

Resultado<ResultadoExecucao> executar_sentencas(sqlite3* db, const std::string& sql, const json& valores) {
    ResultadoExecucao r;
    auto st = percorrer(
        db, sql, &valores, true, [](sqlite3_stmt*) {},
        [&](bool mudou) {
            // sqlite3_changes64 keeps the count of the last DML statement, so a
            // statement that changed nothing must not repeat it.
            if (mudou) r.linhas_afetadas += std::uint64_t(sqlite3_changes64(db));
        });
    if (!st) return st.erro();
    r.ultimo_id = sqlite3_last_insert_rowid(db);
    return r;
}

Resultado<json> consultar_linhas(sqlite3* db, const std::string& sql, const json& valores) {
    json linhas = json::array();
    auto st = percorrer(
        db, sql, &valores, true,
        [&](sqlite3_stmt* s) {
            json linha = json::object();
            const int colunas = sqlite3_column_count(s);
            for (int c = 0; c < colunas; ++c) {
                const char* nome = sqlite3_column_name(s, c);
                linha[nome ? utf8_com_substituicao(nome) : std::string()] = valor_sqlite_para_json(s, c);
            }
            linhas.push_back(std::move(linha));
        },
        [](bool) {});
    if (!st) return st.erro();
    return linhas;
}

Status executar_script(sqlite3* db, const std::string& texto) {
    return percorrer(db, texto, nullptr, false, [](sqlite3_stmt*) {}, [](bool) {});
}

}  // namespace lumeno::dados
