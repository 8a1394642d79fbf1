// The hand-over message and the take-or-hand-over round, as both systems' guards use them.
#include "host/plataforma/instancia_unica_comum.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <variant>

namespace lumeno::plataforma::instancia {
namespace {

TEST(Entrega, MensagemLidaDeVoltaInteira) {
    // Covers text outside ASCII and an empty argument, which must keep its place in the list.
    const std::vector<std::string> argumentos{"lumeno", "--abrir", "ç ☃", ""};
    const auto s = ler_entrega(mensagem_da_entrega(argumentos, "/loja/pasta com espaço"));
    EXPECT_EQ(s.argumentos, argumentos);
    EXPECT_EQ(s.pasta_de_trabalho, "/loja/pasta com espaço");
}

TEST(Entrega, BytesQueNaoSaoUtf8ChegamSubstituidos) {
    // The literal is split because b is a hex digit and would be read as part of the \xff escape.
    // The folder is a lone lead byte, a sequence cut short.
    const auto s = ler_entrega(mensagem_da_entrega({"a\xff" "b"}, "\xc3"));
    EXPECT_EQ(s.argumentos, (std::vector<std::string>{"a\xef\xbf\xbd" "b"}));
    EXPECT_EQ(s.pasta_de_trabalho, "\xef\xbf\xbd");
}

// Each part is judged alone: a folder of the wrong type does not cost the arguments, and an
// element that is not text is skipped while its neighbours keep their order, so a, 1, null, an
// object and c give a and c.
TEST(Entrega, MensagemForaDeFormaDeixaVazioOQueNaoETexto) {
    struct Caso {
        const char* mensagem;
        std::vector<std::string> argumentos;
        std::string pasta;
    };
    const Caso casos[] = {
        {"", {}, ""},
        {"{\"argumentos\": [\"a\"", {}, ""},
        {"[\"a\", \"b\"]", {}, ""},
        {"\"a\"", {}, ""},
        {"{}", {}, ""},
        {"{\"argumentos\": \"a\", \"pasta\": 3}", {}, ""},
        {"{\"argumentos\": [\"a\", 1, null, {\"b\": 2}, \"c\"], \"pasta\": \"/x\"}", {"a", "c"}, "/x"},
        {"{\"pasta\": [\"/x\"], \"argumentos\": [\"a\"]}", {"a"}, ""},
    };
    for (const auto& c : casos) {
        const auto s = ler_entrega(c.mensagem);
        EXPECT_EQ(s.argumentos, c.argumentos) << c.mensagem;
        EXPECT_EQ(s.pasta_de_trabalho, c.pasta) << c.mensagem;
    }
}

// Holds no name; the tests look only at whether a guard came back.
struct GuardaDeTeste final : GuardaDeInstancia {
    void liberar() override {}
};

// Each try at the name and each hand-over answers the next of its scripted outcomes.
struct Roteiro {
    // true: took the name; false: another holds it; text: failed with it.
    std::deque<std::variant<bool, std::string>> tomadas;
    std::deque<std::variant<Entrega, std::string>> entregas;
    // How often each callback ran, which shows the number of rounds and whether a hand-over was
    // tried at all.
    int tentou = 0, entregou = 0;

    // Running consumes the queues and raises the counters, so a script serves for one run.
    Resultado<Tomada> rodar() {
        return tomar_ou_entregar(
            [this]() -> Resultado<std::unique_ptr<GuardaDeInstancia>> {
                ++tentou;
                // The last outcome is never removed and repeats for as long as the round goes on,
                // so a single false means a name that stays taken. Both queues need at least one
                // entry, because back() on an empty deque is undefined.
                auto r = tomadas.size() > 1 ? tomadas.front() : tomadas.back();
                if (tomadas.size() > 1) tomadas.pop_front();
                if (auto* e = std::get_if<std::string>(&r)) return erro(*e);
                if (std::get<bool>(r)) return std::unique_ptr<GuardaDeInstancia>(std::make_unique<GuardaDeTeste>());
                // Success with a null guard is how a try reports that the name is held.
                return std::unique_ptr<GuardaDeInstancia>();
            },
            [this]() -> Resultado<Entrega> {
                ++entregou;
                // Same rule as for the tries: a lone ninguem_ouve stands for a holder that never
                // listens.
                auto r = entregas.size() > 1 ? entregas.front() : entregas.back();
                if (entregas.size() > 1) entregas.pop_front();
                if (auto* e = std::get_if<std::string>(&r)) return erro(*e);
                return std::get<Entrega>(r);
            },
            "ocupado");
    }
};

// The counts pin the order of the steps. With false, false, true and nobody listening, rounds one
// and two each try and fail to hand over, and round three takes the name: three tries, two
// hand-overs. A free name is taken with no hand-over at all.
TEST(TomarOuEntregar, TomaEntregaOuEsperaODonoQueFecha) {
    struct Caso {
        const char* nome;
        Roteiro roteiro;
        bool guarda, entregue;
        int tentativas, entregas;
    };
    Caso casos[] = {
        {"livre: toma sem entregar", {{true}, {Entrega::entregue}}, true, false, 1, 0},
        {"ocupado: entrega ao dono", {{false}, {Entrega::entregue}}, false, true, 1, 1},
        // the holder closed between the try and the hand-over: the name is free next time
        {"dono fechando: toma depois", {{false, false, true}, {Entrega::ninguem_ouve}}, true, false, 3, 2},
        {"dono abrindo: entrega depois", {{false}, {Entrega::ninguem_ouve, Entrega::entregue}}, false, true, 2, 2},
    };
    // By reference, because the counters read below are changed by the run itself.
    for (auto& c : casos) {
        auto r = c.roteiro.rodar();
        ASSERT_TRUE(r.ok()) << c.nome << ": " << r.texto_erro();
        EXPECT_EQ(bool(r.valor().guarda), c.guarda) << c.nome;
        EXPECT_EQ(r.valor().entregue, c.entregue) << c.nome;
        EXPECT_EQ(c.roteiro.tentou, c.tentativas) << c.nome;
        EXPECT_EQ(c.roteiro.entregou, c.entregas) << c.nome;
    }
}

// An error from either callback comes back with its own text and stops the rounds at once, even
// after earlier rounds found nobody. Only running out of rounds gives "ocupado"; its 50 tries must
// match the limit in tomar_ou_entregar, and that case takes about a second of real pauses.
TEST(TomarOuEntregar, FalhaComOTextoDoPassoQueFalhou) {
    struct Caso {
        const char* nome;
        Roteiro roteiro;
        std::string texto;
        int tentativas;
    };
    Caso casos[] = {
        {"ao tomar", {{std::string("sem permissão")}, {Entrega::entregue}}, "sem permissão", 1},
        {"ao entregar", {{false}, {std::string("cano quebrado")}}, "cano quebrado", 1},
        {"depois de tentar um pouco", {{false, false, std::string("sem memória")}, {Entrega::ninguem_ouve}}, "sem memória", 3},
        // nobody ever listens and the name never frees: it gives up instead of hanging
        {"ninguém ouve nunca", {{false}, {Entrega::ninguem_ouve}}, "ocupado", 50},
    };
    for (auto& c : casos) {
        auto r = c.roteiro.rodar();
        ASSERT_FALSE(r.ok()) << c.nome;
        EXPECT_EQ(r.texto_erro(), c.texto) << c.nome;
        EXPECT_EQ(c.roteiro.tentou, c.tentativas) << c.nome;
    }
}

}  // namespace
}  // namespace lumeno::plataforma::instancia
