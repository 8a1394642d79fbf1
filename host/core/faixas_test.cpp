// The lanes under the real command table: slow work of one kind, stalled for as long
// as the test keeps it so, must not hold up the commands of a sale.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "host/core/comandos.hpp"
#include "host/core/despacho.hpp"
#include "host/core/faixas.hpp"
#include "host/core/inicio.hpp"
#include "host/imagens/ajustes.hpp"
#include "host/imagens/servidor_teste.hpp"

namespace lumeno {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ExecutorDeFaixas final : public Executor {
public:
    void em_segundo_plano(Faixa f, std::function<void()> t) override { faixas_.postar(f, std::move(t)); }
    void no_laco(std::function<void()> t) override { laco_.postar(std::move(t)); }

private:
    FilaDeTarefas laco_{1};
    FaixasDeTrabalho faixas_;  // last: its threads drain before the loop goes
};

class Faixas : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("NO_PROXY", "*", 1);
        char modelo[] = "/tmp/lumeno-faixas-XXXXXX";
        base = mkdtemp(modelo);
        registrar_servicos(servicos, plataforma::caminhos_fixos(base, base, base));
        // The database file, as the page's first load makes it.
        fs::create_directories(base / "db");
        sqlite3* db = nullptr;
        sqlite3_open((base / "db" / "data.db").c_str(), &db);
        sqlite3_close(db);
        ajustes = std::make_shared<imagens::AjustesDownload>();
        servicos.gerir<imagens::AjustesDownload>(ajustes);
        despachante = std::make_unique<Despachante>(servicos, *executor, std::set<std::string>{});
    }
    void TearDown() override {
        std::ofstream(base / "soltar");  // frees the stand-in PDF program
        executor.reset();  // lets every lane drain first: their answers go through the dispatcher
        despachante.reset();
        fs::remove_all(base);
    }

    // Calls as the window does (or, de_qualquer_thread, as the test host does, answered
    // from the lane); records the order of answers.
    void chamar(const std::string& rotulo, const std::string& nome, json args, bool de_qualquer_thread = false) {
        Carga c;
        c.objeto = std::move(args);
        Responder anotar = [this, rotulo](Resposta r) {
            std::lock_guard<std::mutex> l(m);
            ordem.push_back(rotulo + (r.ok ? "" : ": " + r.valor.get<std::string>()));
            cv.notify_all();
        };
        if (de_qualquer_thread) despachante->chamar_de_qualquer_thread(nome, std::move(c), std::move(anotar));
        else despachante->chamar(nome, std::move(c), std::move(anotar));
    }
    // Waits (bounded, so a regression fails instead of hanging) for n answers.
    std::vector<std::string> esperar(std::size_t n, std::chrono::seconds ate = 60s) {
        std::unique_lock<std::mutex> l(m);
        cv.wait_for(l, ate, [&] { return ordem.size() >= n; });
        return ordem;
    }

    fs::path base;
    Servicos servicos;
    std::shared_ptr<imagens::AjustesDownload> ajustes;
    std::unique_ptr<ExecutorDeFaixas> executor = std::make_unique<ExecutorDeFaixas>();
    std::unique_ptr<Despachante> despachante;
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> ordem;
};

TEST_F(Faixas, DozeDownloadsParadosNaoAtrasamATransacao) {
    // A server that accepts and then says nothing for longer than the downloads wait.
    imagens::teste::ServidorTeste mudo;
    mudo.rota("/mudo", {{"", 6s}});
    ajustes->limite_imagem = 3s;
    for (int i = 0; i < 12; ++i)
        chamar("download", "img_baixar", {{"produtoId", 1}, {"arquivo", "f" + std::to_string(i) + ".png"},
                                          {"url", mudo.url("/mudo")}});
    chamar("iniciar", "transacao_iniciar", json::object());
    auto r = esperar(1);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0], "iniciar") << "the transaction answered only after a stalled download";
    chamar("executar", "transacao_executar", {{"sql", "CREATE TABLE t(v)"}, {"params", json::array()}});
    chamar("confirmar", "transacao_confirmar", json::object());
    r = esperar(3);
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 3),
              (std::vector<std::string>{"iniciar", "executar", "confirmar"}));
}

TEST_F(Faixas, DownloadsParadosNaoSeguramOsOutrosDownloads) {
    // Eight servers that accept and then say nothing, asked first so that they take the
    // lane's threads; then 192 pictures and the logo from a server that answers at once.
    // Every good one must be answered before any stalled one reaches its limit, whether
    // the call came through the loop or straight to the lane.
    std::vector<std::unique_ptr<imagens::teste::ServidorTeste>> mudos;
    for (int i = 0; i < 8; ++i) {
        mudos.push_back(std::make_unique<imagens::teste::ServidorTeste>());
        mudos.back()->rota("/mudo", {{"", 60s}});
    }
    imagens::teste::ServidorTeste bom;
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR-corpo-do-teste";
    bom.rota("/png", imagens::teste::resposta_viva(200, png));
    ajustes->limite_imagem = 20s;
    ajustes->limite_logo = 20s;
    for (int i = 0; i < 8; ++i)
        chamar("parado", "img_baixar", {{"produtoId", 1}, {"arquivo", "p" + std::to_string(i) + ".png"},
                                        {"url", mudos[i]->url("/mudo")}}, i % 2 == 1);
    for (int i = 0; i < 192; ++i)
        chamar("bom", "img_baixar", {{"produtoId", 2 + i % 24}, {"arquivo", "b" + std::to_string(i) + ".png"},
                                     {"url", bom.url("/png")}}, i % 2 == 1);
    chamar("logo", "logo_baixar", {{"url", bom.url("/png")}}, true);

    auto r = esperar(193, 120s);
    ASSERT_GE(r.size(), 193u);
    std::map<std::string, int> primeiros;
    for (std::size_t i = 0; i < 193; ++i) ++primeiros[r[i]];
    EXPECT_EQ(primeiros, (std::map<std::string, int>{{"bom", 192}, {"logo", 1}}))
        << "a good download waited behind a stalled one";
    // The stalled ones end at their own limit, each with its failure.
    r = esperar(201, 120s);
    ASSERT_EQ(r.size(), 201u);
    for (std::size_t i = 193; i < 201; ++i) EXPECT_EQ(r[i].rfind("parado: rede: ", 0), 0u) << r[i];
    std::size_t arquivos = 0;
    for (const auto& p : fs::recursive_directory_iterator(base / "img"))
        if (p.is_regular_file() && p.path().extension() == ".png") ++arquivos;
    EXPECT_EQ(arquivos, 192u);
    // Each picture came over a connection of its own.
    EXPECT_EQ(bom.conexoes(), 193);
}

TEST_F(Faixas, QuatroPdfsPenduradosNaoParamTransacaoNemImpressaoCrua) {
    // The PDF printing program beside the executable waits until the test lets it go.
    const fs::path programa = base / "SumatraPDF.exe";
    std::ofstream(programa) << "#!/bin/sh\nwhile [ ! -e '" << (base / "soltar").string() << "' ]; do sleep 0.05; done\n";
    fs::permissions(programa, fs::perms::owner_all);
    const fs::path porta = base / "porta";
    std::ofstream(porta).flush();
    const json pdf = json::array({'%', 'P', 'D', 'F'});
    for (int i = 0; i < 4; ++i) chamar("pdf", "imprimir_pdf", {{"impressora", "Fila"}, {"bytes", pdf}});
    chamar("iniciar", "transacao_iniciar", json::object());
    chamar("cru", "imprimir_bytes", {{"impressora", porta.string()}, {"bytes", json::array({27, 64})}});
    auto r = esperar(2);
    ASSERT_EQ(r.size(), 2u) << "a hung PDF print held up the others";
    EXPECT_EQ(std::set<std::string>(r.begin(), r.end()), (std::set<std::string>{"iniciar", "cru"}));
    chamar("desfazer", "transacao_desfazer", json::object());
    r = esperar(3);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2], "desfazer");
    std::ifstream f(porta, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "\x1b@");
    // Let the four go: each answers.
    std::ofstream(base / "soltar");
    r = esperar(7);
    EXPECT_EQ(std::count(r.begin(), r.end(), "pdf"), 4);
}

TEST(FaixasDoTabela, CadaComandoAssincronoNaSuaFaixa) {
    const std::map<std::string, Faixa> esperadas = {
        {"transacao_iniciar", Faixa::Transacao}, {"transacao_executar", Faixa::Transacao},
        {"transacao_consultar", Faixa::Transacao}, {"transacao_confirmar", Faixa::Transacao},
        {"transacao_desfazer", Faixa::Transacao}, {"transacao_lote", Faixa::Transacao},
        {"execute_sql_gz", Faixa::Lote}, {"lote_abrir", Faixa::Lote}, {"lote_acrescentar", Faixa::Lote},
        {"lote_aplicar", Faixa::Lote}, {"lote_descartar", Faixa::Lote},
        {"imprimir_bytes", Faixa::Impressao}, {"imprimir_pdf", Faixa::Pdf},
        {"list_printers", Faixa::Listas}, {"list_ports", Faixa::Listas},
        {"img_baixar", Faixa::Downloads}, {"logo_baixar", Faixa::Downloads},
    };
    for (const auto& c : tabela_de_comandos()) {
        if (c.execucao != Execucao::Assincrona) continue;
        ASSERT_TRUE(esperadas.count(c.nome)) << c.nome << " has no lane here";
        EXPECT_EQ(c.faixa, esperadas.at(c.nome)) << c.nome;
    }
}

}  // namespace
}  // namespace lumeno

namespace lumeno {
namespace {

// Every object answer of the table travels with its members in the documented order;
// the commands not listed here answer no object at all.
TEST_F(Faixas, OrdemDosMembrosDasRespostas) {
    const std::map<std::string, std::vector<std::string>> ordens = {
        {"wb_auth", {"data-auth", "wb-signature"}},
        {"transacao_executar", {"rowsAffected", "lastInsertId"}},
    };
    for (const auto& c : tabela_de_comandos()) {
        std::vector<std::string> membros(c.membros.begin(), c.membros.end());
        auto it = ordens.find(c.nome);
        EXPECT_EQ(membros, it == ordens.end() ? std::vector<std::string>{} : it->second) << c.nome;
    }
    std::vector<std::string> textos;
    std::mutex mt;
    std::condition_variable cvt;
    auto chamar_texto = [&](const std::string& nome, json args) {
        Carga carga;
        carga.objeto = std::move(args);
        despachante->chamar(nome, std::move(carga), [&](Resposta r) {
            std::lock_guard<std::mutex> l(mt);
            textos.push_back(escrever_envelope(r));
            cvt.notify_all();
        });
        std::unique_lock<std::mutex> l(mt);
        cvt.wait_for(l, 60s, [&] { return !textos.empty(); });
        std::string t = textos.empty() ? "" : textos.back();
        textos.clear();
        return t;
    };
    const std::string auth = chamar_texto("wb_auth", json::object());
    EXPECT_EQ(auth.rfind(R"({"ok":true,"valor":{"data-auth":")", 0), 0u) << auth;
    EXPECT_NE(auth.find(R"(","wb-signature":")"), std::string::npos) << auth;
    EXPECT_EQ(chamar_texto("transacao_iniciar", json::object()), R"({"ok":true,"valor":null})");
    EXPECT_EQ(chamar_texto("transacao_executar", {{"sql", "CREATE TABLE t(v)"}, {"params", json::array()}}),
              R"({"ok":true,"valor":{"rowsAffected":0,"lastInsertId":0}})");
    EXPECT_EQ(chamar_texto("transacao_executar", {{"sql", "INSERT INTO t(v) VALUES ($1)"}, {"params", {"x"}}}),
              R"({"ok":true,"valor":{"rowsAffected":1,"lastInsertId":1}})");
    EXPECT_EQ(chamar_texto("transacao_confirmar", json::object()), R"({"ok":true,"valor":null})");
    // A failure is its text, whatever the command's order.
    EXPECT_EQ(chamar_texto("transacao_executar", {{"sql", 1}, {"params", json::array()}}),
              R"({"ok":false,"valor":"invalid args `sql` for command `transacao_executar`: invalid type: integer `1`, expected a string"})");
}

}  // namespace
}  // namespace lumeno
