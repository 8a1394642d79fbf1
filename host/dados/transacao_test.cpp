// The native transaction slot: its transitions, overlapping starts, a busy database,
// a lost page, and the settings of its connection.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "host/dados/plugin_sql.hpp"
#include "host/dados/teste_banco.hpp"
#include "host/dados/transacao.hpp"

namespace lumeno::dados::teste {
namespace {

using namespace std::chrono_literals;

// Drives the transaction commands step by step and compares each answer with an expected error
// text or with success. The table-driven test feeds lists of steps through one dispatcher, while
// the others arrange threads, a rival connection or a lost page by hand. All of them share the
// fixture's services, so the slot left by one command is what the next one finds, and a test that
// opens a transaction has to see it ended. The later tests set the page's SQL access beside the
// transaction, to show what each connection sees, waits for and refuses.
enum class Cmd { Iniciar, Executar, Consultar, Confirmar, Desfazer };

// sql is read only for Executar and Consultar; the other commands ignore it, so their steps leave
// it empty.
struct Passo {
    Cmd cmd;
    std::string sql;
    std::string esperado;  // "" = success; else the error text, or its start when it ends in "…"
};

// The count is kept as text because the query helper it is compared with answers text.
struct CasoDeSlot {
    const char* nome;
    std::vector<Passo> passos;
    const char* linhas_no_fim;  // count(*) of t once the case is over
};

const std::string kNao = "não há transação aberta";
// The value is fixed and t.v is unique, so running this twice without emptying the table is a
// ready-made failing statement.
const std::string kIns = "INSERT INTO t(v) VALUES('a')";

class Slot : public BancoTemporario {
protected:
    // Each step goes through the command functions rather than the slot's class, so the texts
    // compared are those the commands answer.
    Resultado<json> rodar(const Passo& p) {
        switch (p.cmd) {
            case Cmd::Iniciar: return transacao_iniciar({}, servicos);
            case Cmd::Executar: return transacao_executar(sql(p.sql), servicos);
            case Cmd::Consultar: return transacao_consultar(sql(p.sql), servicos);
            case Cmd::Confirmar: return transacao_confirmar({}, servicos);
            case Cmd::Desfazer: return transacao_desfazer({}, servicos);
        }
        // Reached only by a value outside the enum; the switch returns for each of its five names.
        return erro("?");
    }
    TransacaoAberta::Estado estado() { return servicos.obter<TransacaoAberta>().estado(); }
};

TEST_F(Slot, TransicoesDoSlot) {
    // In the failed COMMIT case, a COMMIT sent as an ordinary statement ends the transaction
    // inside SQLite while the slot still counts it as open. Confirming then fails with "cannot
    // commit…" but empties the slot all the same, so undoing finds nothing and a new start works.
    // In the last case the UNIQUE failure cancels just its own statement: the first insert
    // survives, can still be queried and is committed, which leaves 1 row.
    const std::vector<CasoDeSlot> casos = {
        {"início duplo: o segundo é recusado e o primeiro confirma normalmente",
         {{Cmd::Iniciar, "", ""}, {Cmd::Iniciar, "", kJa}, {Cmd::Executar, kIns, ""}, {Cmd::Confirmar, "", ""}},
         "1"},
        {"comandos sem transação",
         {{Cmd::Executar, kIns, kNao}, {Cmd::Consultar, "SELECT 1", kNao}, {Cmd::Confirmar, "", kNao},
          {Cmd::Desfazer, "", kNao}},
         "0"},
        {"confirmar duas vezes",
         {{Cmd::Iniciar, "", ""}, {Cmd::Executar, kIns, ""}, {Cmd::Confirmar, "", ""}, {Cmd::Confirmar, "", kNao}},
         "1"},
        {"desfazer depois de um COMMIT que falhou: o COMMIT falho já encerrou a transação",
         {{Cmd::Iniciar, "", ""},
          {Cmd::Executar, "COMMIT", ""},
          {Cmd::Confirmar, "", "cannot commit…"},
          {Cmd::Desfazer, "", kNao},
          {Cmd::Iniciar, "", ""},
          {Cmd::Desfazer, "", ""}},
         "0"},
        {"desfazer descarta o que foi escrito",
         {{Cmd::Iniciar, "", ""}, {Cmd::Executar, kIns, ""}, {Cmd::Desfazer, "", ""}, {Cmd::Desfazer, "", kNao}},
         "0"},
        {"uma sentença que falha deixa a transação aberta",
         {{Cmd::Iniciar, "", ""},
          {Cmd::Executar, kIns, ""},
          {Cmd::Executar, kIns, "UNIQUE constraint failed: t.v"},
          {Cmd::Consultar, "SELECT count(*) AS n FROM t", ""},
          {Cmd::Confirmar, "", ""}},
         "1"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // An 'a' left by the previous case would make the next kIns fail on the unique column and
        // spoil the final count.
        Direto(arquivo()).exec("DELETE FROM t");
        for (size_t i = 0; i < caso.passos.size(); ++i) {
            // Steps are numbered from 1 within the case named by the outer trace, so a failure
            // points to one entry of the table.
            SCOPED_TRACE("passo " + std::to_string(i + 1));
            const auto& p = caso.passos[i];
            auto r = rodar(p);
            if (p.esperado.empty()) {
                EXPECT_TRUE(r.ok()) << r.texto_erro();
            } else if (p.esperado.size() > 3 && p.esperado.ends_with("…")) {
                ASSERT_FALSE(r.ok());
                // Dropping the three bytes of "…" turns "cannot commit…" into "cannot commit",
                // which must open the message.
                EXPECT_EQ(r.texto_erro().rfind(p.esperado.substr(0, p.esperado.size() - 3), 0), 0u) << r.texto_erro();
            } else {
                ASSERT_FALSE(r.ok());
                EXPECT_EQ(r.texto_erro(), p.esperado);
            }
        }
        // Holds for each case because each list ends with its transaction confirmed, undone or
        // never opened.
        EXPECT_EQ(estado(), TransacaoAberta::Estado::Vazio);
        EXPECT_EQ(linhas("SELECT count(*) FROM t"), caso.linhas_no_fim);
    }
}

TEST_F(Slot, DoisIniciosSimultaneosAbremExatamenteUma) {
    // Repeated because a single round could pass by lucky timing.
    for (int rodada = 0; rodada < 20; ++rodada) {
        std::atomic<int> prontos{0};
        // Sized before the threads start, so each one writes its own element and neither needs a
        // lock.
        std::vector<Resultado<json>> r(2, Resultado<json>(erro("não rodou")));
        std::vector<std::thread> ts;
        for (int i = 0; i < 2; ++i)
            ts.emplace_back([&, i] {
                ++prontos;
                // Spins until both threads have arrived, so the two starts are issued as close
                // together as possible. Sleeping here would spread them apart.
                while (prontos.load() < 2) {
                }
                r[i] = transacao_iniciar({}, servicos);
            });
        for (auto& t : ts) t.join();
        const int abertas = int(r[0].ok()) + int(r[1].ok());
        ASSERT_EQ(abertas, 1) << (r[0].ok() ? "" : r[0].texto_erro()) << " / " << (r[1].ok() ? "" : r[1].texto_erro());
        // The loser must be told that a transaction already exists, not "database is locked": the
        // slot turns it away before it competes for SQLite's lock.
        EXPECT_EQ((r[0].ok() ? r[1] : r[0]).texto_erro(), kJa);
        // Frees the slot for the next round; otherwise both starts would be refused there and the
        // count would be 0 instead of 1.
        ASSERT_TRUE(transacao_desfazer({}, servicos).ok());
    }
}

TEST_F(Slot, BeginImmediateOcupadoDeixaOSlotVazio) {
    Direto outro(arquivo());
    ASSERT_EQ(outro.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    auto r = transacao_iniciar({}, servicos);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "database is locked");
    EXPECT_EQ(estado(), TransacaoAberta::Estado::Vazio);
    // A start that failed counts as no start at all, so a statement sent after it is refused
    // rather than run outside a transaction.
    EXPECT_EQ(transacao_executar(sql(kIns), servicos).texto_erro(), kNao);
    ASSERT_EQ(outro.exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(transacao_iniciar({}, servicos).ok());
    EXPECT_TRUE(transacao_desfazer({}, servicos).ok());
}

TEST_F(Slot, BancoInexistenteNaoECriadoEDeixaOSlotVazio) {
    // The file goes away before the first start, so opening has nothing to find. The start must
    // report that and not leave a new, empty database in its place.
    std::filesystem::remove(arquivo());
    auto r = transacao_iniciar({}, servicos);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.texto_erro(), "unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(arquivo()));
    EXPECT_EQ(estado(), TransacaoAberta::Estado::Vazio);
}

TEST_F(Slot, PaginaPerdidaDesfazATransacaoEFechaOAcessoSql) {
    auto& plugin = servicos.obter<ConexoesDoPlugin>();
    ASSERT_TRUE(plugin.carregar(servicos, endereco()).ok());
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    ASSERT_TRUE(transacao_executar(sql(kIns), servicos).ok());

    ao_perder_a_pagina(servicos);

    // Can be checked straight after the call because the slot is emptied at once, even if the
    // rollback is still running on its own thread.
    EXPECT_EQ(estado(), TransacaoAberta::Estado::Vazio);
    // The SQL access forgets the address as well, so a page that comes next has to load it again
    // before querying.
    EXPECT_EQ(plugin.consultar(endereco(), "SELECT 1", json::array()).texto_erro(), "banco não carregado: " + endereco());
    // The write lock comes free without anyone confirming or undoing.
    Direto outro(arquivo(), 5000);
    ASSERT_EQ(outro.exec("BEGIN IMMEDIATE"), SQLITE_OK) << outro.erro();
    // Zero rows shows that the pending insert was rolled back; a free lock alone would also fit a
    // commit.
    EXPECT_EQ(outro.valor("SELECT count(*) FROM t"), "0");
    outro.exec("ROLLBACK");
}

TEST_F(Slot, InicioEmCursoQuandoAPaginaSePerdeNaoDeixaTransacao) {
    // A long wait keeps the start blocked on the rival's lock while the page is lost. With a short
    // one it could give up first and fail for the wrong reason.
    servicos.obter<AjustesDoBanco>().espera_ocupado = 5000ms;
    Direto outro(arquivo());
    ASSERT_EQ(outro.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    Resultado<json> r = erro("não rodou");
    std::thread t([&] { r = transacao_iniciar({}, servicos); });
    while (estado() != TransacaoAberta::Estado::Abrindo) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);  // inside BEGIN IMMEDIATE, waiting for the lock
    ao_perder_a_pagina(servicos);
    // Lets the waiting BEGIN IMMEDIATE go through after the page is gone. The start must then give
    // its transaction up and answer an error, though SQLite granted the lock.
    outro.exec("COMMIT");
    t.join();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(estado(), TransacaoAberta::Estado::Vazio);
    Direto terceiro(arquivo(), 100);
    EXPECT_EQ(terceiro.exec("BEGIN IMMEDIATE"), SQLITE_OK) << "the lock stayed held";
    terceiro.exec("ROLLBACK");
}

TEST_F(Slot, ConexoesEmWalComSincroniaTotalEEsperaDeDezSegundos) {
    // Must come before the two connections are opened below, as it is the settings in force at
    // that point that are under test.
    servicos.obter<AjustesDoBanco>() = AjustesDoBanco{};  // the program's own waits
    auto& plugin = servicos.obter<ConexoesDoPlugin>();
    ASSERT_TRUE(plugin.carregar(servicos, endereco()).ok());
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    // synchronous answers 2 for FULL, and busy_timeout is in milliseconds, so 10000 is ten
    // seconds. WAL mode is stored in the database file, but the other two belong to each
    // connection, which is why both connections are asked.
    const std::vector<std::pair<std::string, json>> pragmas = {
        {"PRAGMA journal_mode", "wal"}, {"PRAGMA synchronous", 2}, {"PRAGMA busy_timeout", 10000}};
    for (const auto& [pragma, esperado] : pragmas) {
        SCOPED_TRACE(pragma);
        auto na_transacao = transacao_consultar(sql(pragma), servicos);
        ASSERT_TRUE(na_transacao.ok()) << na_transacao.texto_erro();
        EXPECT_EQ(na_transacao.valor()[0].begin().value(), esperado);
        auto no_plugin = plugin.consultar(endereco(), pragma, json::array());
        ASSERT_TRUE(no_plugin.ok()) << no_plugin.texto_erro();
        EXPECT_EQ(no_plugin.valor()[0].begin().value(), esperado);
    }
    EXPECT_TRUE(transacao_desfazer({}, servicos).ok());
}

TEST_F(Slot, LeiturasDoAcessoSqlSeguemDuranteATransacaoEEscritasEsperam) {
    auto& plugin = servicos.obter<ConexoesDoPlugin>();
    ASSERT_TRUE(plugin.carregar(servicos, endereco()).ok());
    ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
    ASSERT_TRUE(transacao_executar(sql(kIns), servicos).ok());
    // In WAL mode a reader works from the last committed state, so it neither waits for the open
    // transaction nor sees its row.
    auto leitura = plugin.consultar(endereco(), "SELECT count(*) AS n FROM t", json::array());
    ASSERT_TRUE(leitura.ok()) << leitura.texto_erro();
    EXPECT_EQ(leitura.valor(), json::parse(R"([{"n":0}])"));  // not the uncommitted row
    auto escrita = plugin.executar(endereco(), "INSERT INTO t(v) VALUES('b')", json::array());
    // SQLite allows one writer at a time, so this insert waits for its busy timeout and then fails
    // while the transaction stays open.
    EXPECT_EQ(escrita.texto_erro(), "database is locked");
    ASSERT_TRUE(transacao_confirmar({}, servicos).ok());
    // One row changed, with id 2: the committed 'a' took id 1 and the refused insert used up none.
    EXPECT_EQ(plugin.executar(endereco(), "INSERT INTO t(v) VALUES('b')", json::array()).valor(),
              json::parse("[1,2]"));
}

}  // namespace
}  // namespace lumeno::dados::teste

namespace lumeno::dados::teste {
namespace {

TEST_F(Slot, AcessoSqlSoNoBancoDoTerminalENenhumaConexaoAnexaArquivos) {
    auto& plugin = servicos.obter<ConexoesDoPlugin>();
    const std::string intruso = (pasta / "intruso.db").string();
    // Besides a different file, variants of the accepted address are refused too: an added query,
    // a "-wal" suffix and a path with a "." component.
    for (const std::string& outro : {"sqlite:" + intruso, endereco() + "?mode=memory", endereco() + "-wal",
                                    "sqlite:" + (pasta / "db" / "." / "data.db").string()}) {
        auto r = plugin.carregar(servicos, outro);
        ASSERT_FALSE(r.ok()) << outro;
        EXPECT_EQ(r.texto_erro(), "endereço de banco inválido: " + outro);
    }
    EXPECT_FALSE(std::filesystem::exists(intruso));
    ASSERT_TRUE(plugin.carregar(servicos, endereco()).ok());

    // The two errors are kept apart because SQLite may reject a statement for being inside a
    // transaction before the ban on attaching comes into play, as with VACUUM INTO.
    struct Caso {
        const char* sql;
        const char* erro;
        const char* erro_na_transacao;
    };
    const Caso casos[] = {
        {"ATTACH '@' AS x", "o SQL não pode anexar outro banco (ATTACH)", "o SQL não pode anexar outro banco (ATTACH)"},
        {"VACUUM INTO '@'", "o SQL não pode anexar outro banco (ATTACH)", "cannot VACUUM from within a transaction"},
    };
    for (const auto& c : casos) {
        std::string texto = c.sql;
        // Swaps the one "@" for the full path, so "ATTACH '@' AS x" names a file whose existence
        // can be checked afterwards.
        texto.replace(texto.find('@'), 1, intruso);
        SCOPED_TRACE(texto);
        auto pelo_plugin = plugin.executar(endereco(), texto, json::array());
        // Compares only as many characters as the expected text has, so anything the SQL access
        // appends is tolerated. The transaction's error below must match whole.
        EXPECT_EQ(pelo_plugin.ok() ? "(sucesso)" : pelo_plugin.texto_erro().substr(0, std::strlen(c.erro)), c.erro);
        ASSERT_TRUE(transacao_iniciar({}, servicos).ok());
        auto na_transacao = transacao_executar(sql(texto), servicos);
        EXPECT_EQ(na_transacao.ok() ? "(sucesso)" : na_transacao.texto_erro(), c.erro_na_transacao);
        // The refused statement leaves the transaction open, so undoing must succeed, and the next
        // round can then start its own.
        ASSERT_TRUE(transacao_desfazer({}, servicos).ok());
        EXPECT_FALSE(std::filesystem::exists(intruso));
    }
    // A plain VACUUM attaches a database of its own, and goes with it (the terminal never
    // runs one); a temporary table is no attached database.
    EXPECT_EQ(plugin.executar(endereco(), "VACUUM", json::array()).texto_erro(), "o SQL não pode anexar outro banco (ATTACH)");
    EXPECT_TRUE(plugin.executar(endereco(), "CREATE TEMP TABLE tmp_x(a)", json::array()).ok());
}

}  // namespace
}  // namespace lumeno::dados::teste
