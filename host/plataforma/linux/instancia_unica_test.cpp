/*
 * Exercises the single-instance guard with both roles played inside one process: the first call
 * holds the name and its thread receives what the second call sends. The callback runs on that
 * thread, so the received items are collected under a mutex and awaited through a condition
 * variable. A last test checks the stack size of a thread started by executar_em_thread.
 */
#include "host/plataforma/instancia_unica.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/plataforma/linha_de_execucao.hpp"

namespace lumeno::plataforma {
namespace {

// The process id keeps test runs going on at the same time from taking each other's names.
std::string identificador_unico(const char* nome) {
    return std::string("teste.") + nome + "." + std::to_string(::getpid());
}

// The callback captures this object, so it must outlive the guard; declaring it before the guard
// ensures that.
struct Recebidas {
    std::mutex m;
    std::condition_variable c;
    std::vector<SegundaInstancia> lista;
    std::function<void(SegundaInstancia)> callback() {
        return [this](SegundaInstancia s) {
            std::lock_guard<std::mutex> l(m);
            lista.push_back(std::move(s));
            c.notify_all();
        };
    }
    bool esperar(std::size_t n) {
        std::unique_lock<std::mutex> l(m);
        // The predicate also covers an item that arrived before the wait began.
        return c.wait_for(l, std::chrono::seconds(5), [&] { return lista.size() >= n; });
    }
};

TEST(InstanciaUnica, SegundaEntregaArgumentosEAPrimeiraRecebe) {
    Recebidas recebidas;
    const auto id = identificador_unico("entrega");
    auto primeira = tomar_instancia(id, {"lumeno"}, "/", recebidas.callback());
    ASSERT_TRUE(primeira.ok()) << primeira.texto_erro();
    ASSERT_TRUE(primeira.valor().guarda);
    EXPECT_FALSE(primeira.valor().entregue);

    // The non-ASCII argument checks that its bytes survive the trip.
    auto segunda = tomar_instancia(id, {"lumeno", "--x", "ç"}, "/tmp/pasta", nullptr);
    ASSERT_TRUE(segunda.ok()) << segunda.texto_erro();
    EXPECT_TRUE(segunda.valor().entregue);
    EXPECT_FALSE(segunda.valor().guarda);
    // The sender gets its reply before the callback runs, so the item may not be in the list yet.
    ASSERT_TRUE(recebidas.esperar(1));
    EXPECT_EQ(recebidas.lista[0].argumentos, (std::vector<std::string>{"lumeno", "--x", "ç"}));
    EXPECT_EQ(recebidas.lista[0].pasta_de_trabalho, "/tmp/pasta");
}

TEST(InstanciaUnica, OutraInstalacaoTomaSeuProprioNome) {
    const auto a = tomar_instancia(identificador_unico("a"), {}, "", nullptr);
    const auto b = tomar_instancia(identificador_unico("b"), {}, "", nullptr);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_TRUE(a.valor().guarda && b.valor().guarda);
}

TEST(InstanciaUnica, NomeLiberadoPodeSerTomadoDeNovo) {
    const auto id = identificador_unico("liberar");
    auto primeira = tomar_instancia(id, {}, "", nullptr);
    ASSERT_TRUE(primeira.ok() && primeira.valor().guarda);
    // The guard object still exists here, so it is the call, not the destructor, that must free
    // the name.
    primeira.valor().guarda->liberar();
    auto nova = tomar_instancia(id, {}, "", nullptr);
    ASSERT_TRUE(nova.ok()) << nova.texto_erro();
    EXPECT_TRUE(nova.valor().guarda);
    EXPECT_FALSE(nova.valor().entregue);
}

TEST(LinhaDeExecucao, RodaComAPilhaPedidaEEspera) {
    std::size_t pilha = 0;
    // 8u << 20 is 8388608 bytes, or 8 MiB. Capturing pilha by reference works because the call
    // returns only after the body has ended.
    auto st = executar_em_thread(8u << 20, "teste-pilha", [&] {
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &pilha);
        pthread_attr_destroy(&attr);
    });
    ASSERT_TRUE(st.ok());
    EXPECT_GE(pilha, std::size_t(8u << 20));
}

}  // namespace
}  // namespace lumeno::plataforma
