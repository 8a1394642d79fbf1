/*
 * Connects window commands from the dispatcher to the one JanelaPrincipal. Every command goes
 * through the registrar lambda, which adds the prefix and checks the label before the handler
 * runs; acao adapts actions without arguments to that form and answers null. The handlers keep a
 * reference to the window, so it must outlive their last call. Bad arguments return as error text
 * before the window is touched.
 */
#include "host/shell/comandos_de_janela.hpp"

#include "host/shell/janela.hpp"

namespace lumeno {

namespace {

// "label", when given, must name the window; the rest of the arguments belong to the command.
Status janela_nomeada(const json& args, const char* comando) {
    // Arguments that are not an object count as having no label. The contains test must come
    // first, since the const operator[] below requires an existing key.
    if (!args.is_object() || !args.contains("label")) return sucesso();
    const json& l = args["label"];
    if (l.is_string() && l.get<std::string>() == "main") return sucesso();
    return erro(std::string("window|") + comando + ": janela " + l.dump() + " não existe");
}

// Fractions are cut, so 800.7 gives 800, while 0.5 is refused for being below 1. The range test
// comes before the cast to int, which would be undefined for a number too large to fit.
Resultado<int> pixels(const json& args, const char* chave, const char* comando) {
    if (!args.is_object() || !args.contains(chave))
        return erro(std::string("argumentos inválidos para window|") + comando + ": falta " + chave);
    const json& v = args[chave];
    if (!v.is_number() || v.get<double>() < 1 || v.get<double>() > 100000)
        return erro(std::string("argumentos inválidos para window|") + comando + ": " + chave +
                    " deve ser um número de 1 a 100000");
    return int(v.get<double>());
}

json tamanho(Tamanho t) { return {{"width", t.largura}, {"height", t.altura}}; }

}  // namespace

void registrar_comandos_de_janela(Despachante& d, JanelaPrincipal& j) {
    auto registrar = [&d](const char* comando, std::function<Resultado<json>(const json&)> fn) {
        // comando is kept as a bare pointer inside the stored handler, so callers must pass string
        // literals or text that lives as long.
        d.registrar_do_shell(std::string("window|") + comando,
                             {Execucao::Imediata, [comando, fn](const json& args, Servicos&) -> Resultado<json> {
                                  auto st = janela_nomeada(args, comando);
                                  if (!st.ok()) return st.erro();
                                  return fn(args);
                              }});
    };
    auto acao = [&registrar](const char* comando, std::function<void()> fn) {
        registrar(comando, [fn](const json&) -> Resultado<json> {
            fn();
            return json(nullptr);
        });
    };
    // Both sides are validated before the resize: width 800 with height 0 returns an error and
    // leaves the size as it was.
    registrar("set_size", [&j](const json& a) -> Resultado<json> {
        auto l = pixels(a, "width", "set_size");
        if (!l.ok()) return l.erro();
        auto h = pixels(a, "height", "set_size");
        if (!h.ok()) return h.erro();
        j.definir_tamanho({l.valor(), h.valor()});
        return json(nullptr);
    });
    registrar("set_resizable", [&j](const json& a) -> Resultado<json> {
        // The type test guards get<bool>, which throws on other types; 1 and "true" are refused.
        if (!a.is_object() || !a.contains("value") || !a["value"].is_boolean())
            return erro("argumentos inválidos para window|set_resizable: value deve ser booleano");
        j.definir_redimensionavel(a["value"].get<bool>());
        return json(nullptr);
    });
    acao("center", [&j] { j.centralizar(); });
    acao("maximize", [&j] { j.maximizar(); });
    acao("unmaximize", [&j] { j.desmaximizar(); });
    acao("destroy", [&j] { j.destruir(); });
    acao("close", [&j] { j.pedir_fechamento(); });
    // The queries from here on ignore their arguments, apart from the label check.
    registrar("inner_size", [&j](const json&) -> Resultado<json> { return tamanho(j.tamanho_interno()); });
    registrar("outer_size", [&j](const json&) -> Resultado<json> { return tamanho(j.tamanho_externo()); });
    registrar("scale_factor", [&j](const json&) -> Resultado<json> { return json(j.fator_de_escala()); });
    registrar("current_monitor", [&j](const json&) -> Resultado<json> { return j.monitor_atual(); });
    registrar("is_maximized", [&j](const json&) -> Resultado<json> { return json(j.maximizada()); });
    registrar("is_resizable", [&j](const json&) -> Resultado<json> { return json(j.redimensionavel()); });
}

}  // namespace lumeno
