// The single-instance guard's hand-over message and its round of taking the name or
// handing over, the same on every system.
#include "host/plataforma/instancia_unica_comum.hpp"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

namespace lumeno::plataforma::instancia {

std::string mensagem_da_entrega(const std::vector<std::string>& argumentos, const std::string& pasta_de_trabalho) {
    // The replace handler puts U+FFFD in place of invalid UTF-8; with the library's default
    // handler dump would throw on it.
    return nlohmann::json({{"argumentos", argumentos}, {"pasta", pasta_de_trabalho}})
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SegundaInstancia ler_entrega(const std::string& mensagem) {
    // With exceptions off, text that does not parse gives a discarded value, which the is_object
    // check turns away together with arrays and bare strings.
    auto msg = nlohmann::json::parse(mensagem, nullptr, false);
    SegundaInstancia s;
    if (!msg.is_object()) return s;
    if (msg.contains("argumentos") && msg["argumentos"].is_array())
        for (const auto& a : msg["argumentos"])
            if (a.is_string()) s.argumentos.push_back(a.get<std::string>());
    if (msg.contains("pasta") && msg["pasta"].is_string()) s.pasta_de_trabalho = msg["pasta"].get<std::string>();
    return s;
}

Resultado<Tomada> tomar_ou_entregar(const Tomar& tomar, const Entregar& entregar, const std::string& ocupado) {
    // At most 50 rounds with 20 ms pauses, so about one second of waiting. Only a held name with
    // nobody listening leads to another round; an error from either step ends it at once.
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        auto posse = tomar();
        if (!posse.ok()) return posse.erro();
        // A null guard is not a failure: it means another process holds the name.
        if (posse.valor()) {
            Tomada t;
            t.guarda = std::move(posse.valor());
            return t;
        }
        auto entrega = entregar();
        if (!entrega.ok()) return entrega.erro();
        if (entrega.valor() == Entrega::entregue) {
            Tomada t;
            t.entregue = true;
            return t;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return erro(ocupado);
}

}  // namespace lumeno::plataforma::instancia
