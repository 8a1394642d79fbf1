// Statement batches in one transaction: all stored or none, what is refused before
// anything runs, and how a batch shares the slot with the step-by-step transaction.
#include <thread>

#include "host/dados/teste_banco.hpp"
#include "host/dados/transacao.hpp"

namespace lumeno::dados::teste {
namespace {

// Runs lists of statements through the batch command against a temporary SQLite file, then checks
// the answer, what the table holds, the slot's state and whether the write lock is free. Other
// connections play the rival writer: holding BEGIN IMMEDIATE makes a batch fail or wait, and
// taking it afterwards proves that nothing was left locked. Errors that belong to a statement
// carry its position counted from 1, while a taken slot or a busy database is reported without
// one. Batches and step-by-step commands go through the same services object, so both meet in one
// slot.
const std::string kSemControle = "o lote não pode abrir nem encerrar transações";

// With no second argument the statement still carries an empty params array, since a missing field
// is refused. A braced {"a"} becomes the JSON array ["a"], whose one element feeds $1.
json cmd(const std::string& sql, json params = json::array()) { return json{{"sql", sql}, {"params", std::move(params)}}; }

class LoteNaTransacao : public BancoTemporario {
protected:
    // Goes in by the command's own entry, with the list under the argument name "comandos", so the
    // checks on malformed elements are exercised too.
    Resultado<json> lote(json comandos) {
        Argumentos a;
        a.por_valores("comandos", std::move(comandos));
        return transacao_lote(a, servicos);
    }
    TransacaoAberta::Estado estado() { return servicos.obter<TransacaoAberta>().estado(); }
    // The inner query hands the values over in id order. group_concat gives NULL over no rows, and
    // ifnull turns that into "", so an empty table compares equal to "".
    std::string valores() { return linhas("SELECT ifnull(group_concat(v, ','), '') FROM (SELECT v FROM t ORDER BY id)"); }
};

TEST_F(LoteNaTransacao, TudoOuNada) {
    const std::string ins = "INSERT INTO t(v) VALUES($1)";
    struct Caso {
        const char* nome;
        json comandos;
        std::string erro;     // "" = success
        const char* linhas;   // t's values afterwards, in id order
        json resposta;        // checked on success
    };
    // In the first case the inserts get ids 1 and 2. The UPDATE changes one row and still answers
    // lastInsertId 2, because SQLite keeps the connection's last inserted id until another insert.
    // In the failing cases a good statement usually comes first, so an empty table afterwards
    // shows that it was rolled back or never ran.
    const std::vector<Caso> casos = {
        {"dois inserts e um update", json::array({cmd(ins, {"a"}), cmd(ins, {"b"}), cmd("UPDATE t SET v = v || '!' WHERE v = $1", {"a"})}),
         "", "a!,b",
         json::parse(R"([{"lastInsertId":1,"rowsAffected":1},{"lastInsertId":2,"rowsAffected":1},{"lastInsertId":2,"rowsAffected":1}])")},
        {"lote vazio", json::array(), "", "", json::array()},
        {"a segunda falha: a primeira volta junto", json::array({cmd(ins, {"a"}), cmd(ins, {"a"}), cmd(ins, {"c"})}),
         "comando 2 do lote: UNIQUE constraint failed: t.v", "", {}},
        {"a última falha: as anteriores voltam", json::array({cmd(ins, {"a"}), cmd(ins, {"b"}), cmd("INSERT INTO nada VALUES(1)")}),
         "comando 3 do lote: no such table: nada", "", {}},
        {"valor faltando para um marcador", json::array({cmd(ins, {"a"}), cmd("INSERT INTO t(v) VALUES($1)")}),
         "comando 2 do lote: …", "", {}},
        {"duas sentenças num texto", json::array({cmd(ins, {"a"}), cmd("INSERT INTO t(v) VALUES('b'); DELETE FROM t")}),
         "comando 2 do lote: …", "", {}},
        {"COMMIT no meio não confirma a parte já feita", json::array({cmd(ins, {"a"}), cmd("COMMIT"), cmd(ins, {"b"})}),
         "comando 2 do lote: " + kSemControle, "", {}},
        {"ROLLBACK", json::array({cmd(ins, {"a"}), cmd("ROLLBACK")}), "comando 2 do lote: " + kSemControle, "", {}},
        {"END", json::array({cmd(ins, {"a"}), cmd("END")}), "comando 2 do lote: " + kSemControle, "", {}},
        {"BEGIN", json::array({cmd("BEGIN"), cmd(ins, {"a"})}), "comando 1 do lote: " + kSemControle, "", {}},
        {"SAVEPOINT e RELEASE", json::array({cmd("SAVEPOINT s"), cmd(ins, {"a"}), cmd("RELEASE s")}),
         "comando 1 do lote: " + kSemControle, "", {}},
        {"ROLLBACK TO", json::array({cmd(ins, {"a"}), cmd("ROLLBACK TO s")}), "comando 2 do lote: " + kSemControle, "", {}},
        // Checked before anything opens: the valid first element never runs.
        {"elemento que não é objeto", json::array({cmd(ins, {"a"}), "DELETE FROM t"}),
         "comando 2 do lote: esperava um objeto {sql, params}", "", {}},
        {"sem sql", json::array({cmd(ins, {"a"}), json{{"params", json::array()}}}), "comando 2 do lote: missing field `sql`", "", {}},
        {"sem params", json::array({cmd(ins, {"a"}), json{{"sql", "DELETE FROM t"}}}), "comando 2 do lote: missing field `params`", "",
         {}},
        {"sql que não é texto", json::array({json{{"sql", 5}, {"params", json::array()}}}),
         "comando 1 do lote: sql: invalid type: integer `5`, expected a string", "", {}},
        {"params que não é lista", json::array({json{{"sql", ins}, {"params", "a"}}}),
         "comando 1 do lote: params: invalid type: string \"a\", expected a sequence", "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clearing sqlite_sequence restarts the AUTOINCREMENT counter, so the ids expected in the
        // answers don't depend on which cases ran before.
        Direto(arquivo()).exec("DELETE FROM t; DELETE FROM sqlite_sequence");
        auto r = lote(c.comandos);
        if (c.erro.empty()) {
            ASSERT_TRUE(r.ok()) << r.texto_erro();
            EXPECT_EQ(r.valor(), c.resposta);
        } else if (c.erro.ends_with("…")) {
            ASSERT_FALSE(r.ok());
            // The "…" takes three bytes in UTF-8, so cutting three leaves the bare prefix, such as
            // "comando 2 do lote: ". rfind starting at 0 can only match at the very beginning,
            // which leaves the rest of the message open.
            EXPECT_EQ(r.texto_erro().rfind(c.erro.substr(0, c.erro.size() - 3), 0), 0u) << r.texto_erro();
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.texto_erro(), c.erro);
        }
        EXPECT_EQ(valores(), c.linhas);
        EXPECT_EQ(estado(), TransacaoAberta::Estado::Vazio);
        // The write lock is free again whatever happened.
        Direto outro(arquivo(), 100);
        // IMMEDIATE asks for the write lock at once. A plain BEGIN would succeed even while
        // another connection was still writing.
        EXPECT_EQ(outro.exec("BEGIN IMMEDIATE"), SQLITE_OK) << outro.erro();
        outro.exec("ROLLBACK");
    }
}

// The refused ATTACH is second on purpose: the insert before it must be undone as well, and no
// file may appear at the path it names.
TEST_F(LoteNaTransacao, NaoAnexaArquivos) {
    const std::string intruso = (pasta / "intruso.db").string();
    auto r = lote(json::array({cmd("INSERT INTO t(v) VALUES('a')"), cmd("ATTACH '" + intruso + "' AS x")}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "comando 2 do lote: o SQL não pode anexar outro banco (ATTACH)");
    EXPECT_FALSE(std::filesystem::exists(intruso));
    EXPECT_EQ(valores(), "");
}

TEST_F(LoteNaTransacao, DivideOSlotComATransacaoPassoAPasso) {
    const json um = json::array({cmd("INSERT INTO t(v) VALUES('lote')")});
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    ASSERT_TRUE(transacao_executar(sql("INSERT INTO t(v) VALUES('aberta')"), servicos).ok());
    // The refusal is the same text a second start gets, as both find the slot taken.
    EXPECT_EQ(lote(um).texto_erro(), kJa);
    // The open transaction is untouched by the refused batch.
    EXPECT_EQ(estado(), TransacaoAberta::Estado::Aberto);
    ASSERT_TRUE(transacao_confirmar({}, servicos).ok());
    // Only the step-by-step row is there, so the refused batch was neither run nor queued for
    // later.
    EXPECT_EQ(valores(), "aberta");
    ASSERT_TRUE(lote(um).ok());
    EXPECT_EQ(valores(), "aberta,lote");
    // After a batch the slot takes a step-by-step transaction again.
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    ASSERT_TRUE(transacao_desfazer({}, servicos).ok());
}

TEST_F(LoteNaTransacao, BancoOcupadoNadaGravaEDeixaOSlotVazio) {
    Direto outro(arquivo());
    ASSERT_EQ(outro.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    auto r = lote(json::array({cmd("INSERT INTO t(v) VALUES('a')")}));
    ASSERT_FALSE(r.ok());
    // The text has no "comando 1 do lote" prefix: the batch failed to get its transaction, before
    // its first statement had a turn.
    EXPECT_EQ(r.texto_erro(), "database is locked");
    EXPECT_EQ(estado(), TransacaoAberta::Estado::Vazio);
    ASSERT_EQ(outro.exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(valores(), "");
    // The same batch succeeds once the rival commits, so the failed attempt left nothing behind
    // that blocks a retry.
    EXPECT_TRUE(lote(json::array({cmd("INSERT INTO t(v) VALUES('a')")})).ok());
    EXPECT_EQ(valores(), "a");
}

TEST_F(LoteNaTransacao, UmaConexaoDeLoteALoteRenovadaDepoisDeFalhaOuDaPaginaPerdida) {
    // A temporary table lives as long as its connection: it shows which one a batch ran on.
    const json criar = json::array({cmd("CREATE TEMP TABLE marca(v)")});
    const json usar = json::array({cmd("INSERT INTO marca VALUES (1)")});
    const std::string sem = "comando 1 do lote: no such table: marca";
    ASSERT_TRUE(lote(criar).ok());
    EXPECT_TRUE(lote(usar).ok()) << "the next batch ran on another connection";
    // The first insert works and the second fails, which also undoes the first. The rollback alone
    // would leave marca in place, as an earlier batch had committed it, so its absence on the next
    // line can only mean a new connection.
    EXPECT_FALSE(lote(json::array({cmd("INSERT INTO marca VALUES (1)"), cmd("INSERT INTO nada VALUES (1)")})).ok());
    EXPECT_EQ(lote(usar).texto_erro(), sem) << "a failed batch's connection was kept";
    ASSERT_TRUE(lote(criar).ok());
    ao_perder_a_pagina(servicos);
    EXPECT_EQ(lote(usar).texto_erro(), sem) << "the lost page's connection was kept";
}

TEST_F(LoteNaTransacao, PaginaPerdidaNaoDeixaLoteAMeio) {
    // A page lost while the batch waits for the lock: the batch still ends whole, and
    // leaves neither the slot taken nor the lock held.
    servicos.obter<AjustesDoBanco>().espera_ocupado = std::chrono::milliseconds(5000);
    Direto outro(arquivo());
    ASSERT_EQ(outro.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    // Starts as an error so that a thread that never stored its answer fails the test instead of
    // passing for a success.
    Resultado<json> r = erro("não rodou");
    std::thread t([&] { r = lote(json::array({cmd("INSERT INTO t(v) VALUES('a')"), cmd("INSERT INTO t(v) VALUES('b')")})); });
    while (estado() != TransacaoAberta::Estado::Lote) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The rival still holds the write lock here, so neither insert can have been stored when the
    // page is lost.
    ao_perder_a_pagina(servicos);
    ASSERT_EQ(outro.exec("COMMIT"), SQLITE_OK);
    // The join must come before r is read, since the other thread writes it.
    t.join();
    ASSERT_TRUE(r.ok()) << r.texto_erro();
    EXPECT_EQ(valores(), "a,b");
    EXPECT_EQ(estado(), TransacaoAberta::Estado::Vazio);
    Direto terceiro(arquivo(), 100);
    EXPECT_EQ(terceiro.exec("BEGIN IMMEDIATE"), SQLITE_OK) << "the lock stayed held";
    terceiro.exec("ROLLBACK");
}

}  // namespace
}  // namespace lumeno::dados::teste
