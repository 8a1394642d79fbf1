/*
 * Checks the dispatcher's routing, its refusals and the thread each answer would come from,
 * without starting threads. A hand-driven executor keeps lane work and loop posts in two queues,
 * and each test decides when they run. The fixture sends calls through the dispatcher and collects
 * the answers in respostas, so a test can look before and after a queued step.
 */
#include "host/core/despacho.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace lumeno {
namespace {

// Runs pool work and loop posts by hand, so the test sees the order of answers.
class ExecutorManual final : public Executor {
public:
    void em_segundo_plano(Faixa f, std::function<void()> t) override {
        faixas.push_back(f);
        pool.push_back(std::move(t));
    }
    void no_laco(std::function<void()> t) override { laco.push_back(std::move(t)); }
    // Takes one task from each queue in turn until both are empty, including tasks added along the
    // way. Each is removed before it runs, so anything it posts simply joins the end of a queue.
    void rodar_tudo() {
        while (!pool.empty() || !laco.empty()) {
            if (!pool.empty()) { auto t = std::move(pool.front()); pool.pop_front(); t(); }
            if (!laco.empty()) { auto t = std::move(laco.front()); laco.pop_front(); t(); }
        }
    }
    std::deque<std::function<void()>> pool, laco;
    std::vector<Faixa> faixas;
};

// The dispatcher keeps references to servicos and executor, so both are declared before it and
// destroyed after it. Only "window|set_size" is granted.
struct Fixture : ::testing::Test {
    Servicos servicos;
    ExecutorManual executor;
    Despachante despachante{servicos, executor, {"window|set_size"}};
    std::vector<Resposta> respostas;
    Responder guardar() {
        return [this](Resposta r) { respostas.push_back(std::move(r)); };
    }
    void chamar(const std::string& nome, json args) {
        Carga c;
        c.objeto = std::move(args);
        despachante.chamar(nome, std::move(c), guardar());
    }
};

TEST_F(Fixture, NomeDesconhecidoRecusadoComONome) {
    // The table has "append_log", so the capital letter alone makes the lookup fail. The refusal
    // comes at once, with no queue to run.
    chamar("Append_log", json::object());
    ASSERT_EQ(respostas.size(), 1u);
    EXPECT_FALSE(respostas[0].ok);
    EXPECT_EQ(respostas[0].valor, json("Command Append_log not found"));
}

TEST_F(Fixture, ArgumentoInvalidoNaoExecutaEAssincronoRespondeNoLaco) {
    chamar("transacao_executar", {{"sql", 1}, {"params", json::array()}});
    EXPECT_TRUE(respostas.empty());  // asynchronous: nothing answered before the pool ran
    // Two steps are needed: the lane's task finds that sql is a number and posts the rejection,
    // then the loop's task delivers it.
    executor.rodar_tudo();
    ASSERT_EQ(respostas.size(), 1u);
    EXPECT_EQ(respostas[0].valor,
              json("invalid args `sql` for command `transacao_executar`: invalid type: integer `1`, expected a string"));
}

TEST_F(Fixture, DeQualquerThreadSoOAssincronoPulaOLaco) {
    // An asynchronous command is answered by the lane's task itself; anything else waits
    // for the loop, as a call made there would.
    despachante.registrar_do_shell("window|set_size", {Execucao::Imediata, [](const json&, Servicos&) -> Resultado<json> {
                                                           return json("tamanho");
                                                       }});
    struct Caso {
        const char* nome;
        json args;
        // True when the call should go to the lane and be answered there, false when it should
        // wait for the loop.
        bool pela_faixa;
        json valor;
    };
    // One case for each route: a table command that is asynchronous, a name that is not in the
    // table, and a granted shell command.
    const Caso casos[] = {
        {"transacao_executar", {{"sql", 1}, {"params", json::array()}}, true,
         "invalid args `sql` for command `transacao_executar`: invalid type: integer `1`, expected a string"},
        {"Append_log", json::object(), false, "Command Append_log not found"},
        {"plugin:window|set_size", json::object(), false, "tamanho"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        respostas.clear();
        Carga carga;
        carga.objeto = c.args;
        EXPECT_EQ(despachante.chamar_de_qualquer_thread(c.nome, std::move(carga), guardar()), c.pela_faixa);
        // Even the immediate shell command must not run inside the call, since the caller may be
        // on any thread.
        EXPECT_TRUE(respostas.empty());
        ASSERT_EQ(executor.pool.size(), c.pela_faixa ? 1u : 0u);
        ASSERT_EQ(executor.laco.size(), c.pela_faixa ? 0u : 1u);
        // The single task is taken by hand instead of through rodar_tudo, so that a further post
        // would stay in a queue and fail the last check of the loop.
        auto tarefa = std::move(c.pela_faixa ? executor.pool.front() : executor.laco.front());
        (c.pela_faixa ? executor.pool : executor.laco).pop_front();
        tarefa();
        ASSERT_EQ(respostas.size(), 1u);
        EXPECT_EQ(respostas[0].valor, c.valor);
        EXPECT_TRUE(executor.pool.empty() && executor.laco.empty()) << "one stop, no more";
    }
}

TEST_F(Fixture, ComandoDoShellSoComPermissao) {
    int chamadas = 0;
    despachante.registrar_do_shell("window|set_size", {Execucao::Imediata, [&](const json&, Servicos&) -> Resultado<json> {
                                                           ++chamadas;
                                                           return json(nullptr);
                                                       }});
    // Registered but not granted, so the refusal can only come from the grant check. Both handlers
    // raise the same counter, and a final count of 1 shows that this one never ran.
    despachante.registrar_do_shell("window|minimize", {Execucao::Imediata, [&](const json&, Servicos&) -> Resultado<json> {
                                                           ++chamadas;
                                                           return json(nullptr);
                                                       }});
    chamar("plugin:window|set_size", json::object());
    chamar("plugin:window|minimize", json::object());
    ASSERT_EQ(respostas.size(), 2u);
    EXPECT_TRUE(respostas[0].ok);
    EXPECT_FALSE(respostas[1].ok);
    EXPECT_NE(respostas[1].valor.get<std::string>().find("window|minimize"), std::string::npos);
    EXPECT_EQ(chamadas, 1);
}

TEST_F(Fixture, FalhaInternaViraRecusaSemDerrubarOHost) {
    despachante.registrar_do_shell("window|set_size", {Execucao::Imediata, [](const json& a, Servicos&) -> Resultado<json> {
                                                           // The call passes an empty object, so at() throws.
                                                           // The dispatcher's guard must turn that into a
                                                           // rejection instead of letting it reach the test.
                                                           return json(a.at("nao_existe").get<int>());
                                                       }});
    chamar("plugin:window|set_size", json::object());
    ASSERT_EQ(respostas.size(), 1u);
    EXPECT_FALSE(respostas[0].ok);
}

}  // namespace
}  // namespace lumeno
