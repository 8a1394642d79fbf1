/*
 * Registers the load, select, execute and close commands with the dispatcher. Each handler checks
 * its JSON arguments first and then passes plain values to the ConexoesDoPlugin service, which
 * does the database work. The service is fetched from Servicos when a command runs, not at
 * registration. Argument errors and the service's own errors both go back to the caller as a
 * failed Resultado.
 */
#include "host/shell/sql.hpp"

#include <optional>
#include <string>

#include "host/dados/plugin_sql.hpp"

namespace lumeno::sql {

namespace {

// A load without db gives "invalid args `db` for command `load`: expected a string".
Erro argumento_invalido(const char* comando, const char* chave, const char* esperado) {
    return erro(std::string("invalid args `") + chave + "` for command `" + comando + "`: expected " + esperado);
}

Resultado<std::string> texto(const json& args, const char* comando, const char* chave) {
    // The order matters: operator[] on a const json object requires the key to exist, so contains
    // has to come first.
    if (!args.is_object() || !args.contains(chave) || !args[chave].is_string())
        return argumento_invalido(comando, chave, "a string");
    return args[chave].get<std::string>();
}

Resultado<json> valores(const json& args, const char* comando) {
    // A query without parameters may leave out values or send null; both bind an empty array.
    // Another type, such as an object, is an error.
    if (!args.is_object() || !args.contains("values") || args["values"].is_null()) return json::array();
    if (!args["values"].is_array()) return argumento_invalido(comando, "values", "an array");
    return args["values"];
}

// select and execute share their arguments: {db, query, values?}.
template <class F>
Resultado<json> com_consulta(const json& args, const char* comando, F&& f) {
    // The checks run in the order db, query, values, and the first failure is answered without
    // calling f, so no connection is touched with bad arguments.
    auto db = texto(args, comando, "db");
    if (!db.ok()) return db.erro();
    auto query = texto(args, comando, "query");
    if (!query.ok()) return query.erro();
    auto v = valores(args, comando);
    if (!v.ok()) return v.erro();
    return f(db.valor(), query.valor(), v.valor());
}

}  // namespace

void registrar(Despachante& d) {
    // The return type is written out because the body returns both errors and json, from which a
    // lambda can't deduce one type.
    d.registrar_do_shell("sql|load", {Execucao::Assincrona, [](const json& args, Servicos& s) -> Resultado<json> {
                                          auto db = texto(args, "load", "db");
                                          if (!db.ok()) return db.erro();
                                          auto r = s.obter<dados::ConexoesDoPlugin>().carregar(s, db.valor());
                                          if (!r.ok()) return r.erro();
                                          return json(r.valor());
                                      }, Faixa::Sql});
    d.registrar_do_shell("sql|select", {Execucao::Assincrona, [](const json& args, Servicos& s) {
                                            // The captured reference to s stays valid because
                                            // com_consulta calls this lambda before it returns.
                                            return com_consulta(args, "select", [&](auto& db, auto& q, auto& v) {
                                                return s.obter<dados::ConexoesDoPlugin>().consultar(db, q, v);
                                            });
                                        }, Faixa::Sql});
    d.registrar_do_shell("sql|execute", {Execucao::Assincrona, [](const json& args, Servicos& s) {
                                             return com_consulta(args, "execute", [&](auto& db, auto& q, auto& v) {
                                                 return s.obter<dados::ConexoesDoPlugin>().executar(db, q, v);
                                             });
                                         }, Faixa::Sql});
    d.registrar_do_shell("sql|close", {Execucao::Assincrona, [](const json& args, Servicos& s) -> Resultado<json> {
                                           std::optional<std::string> db;
                                           // A missing db and a null one both reach fechar as an
                                           // empty optional, which keeps them distinct from an
                                           // empty string.
                                           if (args.is_object() && args.contains("db") && !args["db"].is_null()) {
                                               if (!args["db"].is_string())
                                                   return argumento_invalido("close", "db", "a string");
                                               db = args["db"].get<std::string>();
                                           }
                                           return json(s.obter<dados::ConexoesDoPlugin>().fechar(db));
                                       }, Faixa::Sql});
}

}  // namespace lumeno::sql
