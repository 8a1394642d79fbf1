/*
 * Routes a named call to its handler and turns the outcome into an answer. Names starting with
 * "plugin:" pass the grant set and then the registered shell commands; other names are looked up
 * in the command table. Both paths meet in executar, which runs the work at once, or on a lane
 * with the answer posted back to the loop; chamar_de_qualquer_thread can let the lane answer
 * directly. Queued work holds the dispatcher's address, so the dispatcher must outlive it.
 */
#include "host/core/despacho.hpp"

#include <algorithm>
#include <exception>

namespace lumeno {

namespace {

Resposta para_resposta(Resultado<json>&& r) {
    // membros stays null here; com_membros sets it later for commands with a fixed order.
    if (r.ok()) return {true, std::move(r).valor()};
    return {false, json(r.texto_erro())};
}

// A command must never take the host down: anything thrown becomes a rejection.
Resultado<json> protegido(const std::function<Resultado<json>()>& trabalho) {
    // Only the work runs inside this guard. The responder is called outside it, so an exception
    // from the responder does not lead to a second answer.
    try {
        return trabalho();
    } catch (const std::exception& e) {
        return erro(std::string("falha interna: ") + e.what());
    } catch (...) {
        return erro("falha interna");
    }
}

}  // namespace

Despachante::Despachante(Servicos& servicos, Executor& executor, std::set<std::string> permitidos)
    : servicos_(servicos), executor_(executor), permitidos_(std::move(permitidos)) {}

void Despachante::registrar_do_shell(const std::string& grupo_comando, ComandoDoShell comando) {
    // Registering a name again replaces its handler. It grants nothing: chamar_do_shell checks
    // permitidos_ first.
    do_shell_[grupo_comando] = std::move(comando);
}

std::string escrever_valor(const Resposta& r) {
    // With the replace handler, invalid UTF-8 does not make dump throw, which matters because this
    // runs outside protegido.
    const auto escrever = [](const json& j) { return j.dump(-1, ' ', true, json::error_handler_t::replace); };
    if (!r.ok || r.membros == nullptr || !r.valor.is_object()) return escrever(r.valor);
    std::string s = "{";
    std::vector<std::string> escritos;
    auto membro = [&](const std::string& chave, const json& v) {
        // Only the opening brace is there before the first member, so a size of 1 means no comma
        // yet.
        if (s.size() > 1) s += ',';
        s += escrever(json(chave)) + ':' + escrever(v);
    };
    for (const char* chave : *r.membros) {
        auto it = r.valor.find(chave);
        // A listed member the result lacks is left out, not written as null.
        if (it == r.valor.end()) continue;
        membro(chave, *it);
        escritos.emplace_back(chave);
    }
    for (const auto& [chave, v] : r.valor.items())
        if (std::find(escritos.begin(), escritos.end(), chave) == escritos.end()) membro(chave, v);
    return s + '}';
}

std::string escrever_envelope(const Resposta& r) {
    return std::string("{\"ok\":") + (r.ok ? "true" : "false") + ",\"valor\":" + escrever_valor(r) + "}";
}

void Despachante::executar(Execucao execucao, Faixa faixa, std::function<Resultado<json>()> trabalho,
                           Responder responder) {
    if (execucao == Execucao::Imediata) {
        responder(para_resposta(protegido(trabalho)));
        return;
    }
    executor_.em_segundo_plano(faixa, [this, trabalho = std::move(trabalho), responder = std::move(responder)]() mutable {
        // Shared so that the loop's task, whose own captures are const, can still move the answer
        // out instead of copying it.
        auto resposta = std::make_shared<Resposta>(para_resposta(protegido(trabalho)));
        executor_.no_laco([resposta, responder = std::move(responder)] { responder(std::move(*resposta)); });
    });
}

std::function<Resultado<json>()> Despachante::trabalho_de(const Comando& comando, Carga carga) {
    // Arguments are read when the work runs, not when it is queued, so for an asynchronous command
    // a bad argument is found on the lane. The command is kept by address, which is valid because
    // the table is static.
    return [this, comando = &comando, carga = std::move(carga)]() -> Resultado<json> {
        auto args = ler_argumentos(comando->nome, comando->argumentos, carga);
        if (!args.ok()) return args.erro();
        return comando->executar(args.valor(), servicos_);
    };
}

namespace {

// An object answer travels with its members in the command's order.
Responder com_membros(const Comando& comando, Responder responder) {
    if (comando.membros.empty()) return responder;
    return [membros = &comando.membros, responder = std::move(responder)](Resposta r) {
        if (r.ok) r.membros = membros;
        responder(std::move(r));
    };
}

}  // namespace

void Despachante::chamar(const std::string& nome, Carga carga, Responder responder) {
    if (nome.rfind("plugin:", 0) == 0) {
        chamar_do_shell(nome, carga, std::move(responder));
        return;
    }
    const Comando* comando = procurar_comando(nome);
    if (comando == nullptr) {
        responder({false, json("Command " + nome + " not found")});
        return;
    }
    executar(comando->execucao, comando->faixa, trabalho_de(*comando, std::move(carga)),
             com_membros(*comando, std::move(responder)));
}

bool Despachante::chamar_de_qualquer_thread(const std::string& nome, Carga carga, Responder responder) {
    // The table is fixed from the start: looking a name up needs no lock.
    const Comando* comando = nome.rfind("plugin:", 0) == 0 ? nullptr : procurar_comando(nome);
    if (comando == nullptr || comando->execucao != Execucao::Assincrona) {
        // The name is copied, as the caller's string may be gone when the loop gets here. Shell
        // names take this way even when asynchronous, because do_shell_ has no lock.
        executor_.no_laco([this, nome, carga = std::move(carga), responder = std::move(responder)]() mutable {
            chamar(nome, std::move(carga), std::move(responder));
        });
        return false;
    }
    // The lane may answer before this method returns true.
    executor_.em_segundo_plano(comando->faixa, [trabalho = trabalho_de(*comando, std::move(carga)),
                                                responder = com_membros(*comando, std::move(responder))] {
        responder(para_resposta(protegido(trabalho)));
    });
    return true;
}

void Despachante::chamar_do_shell(const std::string& nome, const Carga& carga, Responder responder) {
    // "plugin:" is 7 characters, so "plugin:window|set_size" leaves "window|set_size".
    const std::string grupo_comando = nome.substr(7);  // "grupo|comando"
    if (permitidos_.count(grupo_comando) == 0) {
        responder({false, json(grupo_comando + " not allowed. Command not found or not granted: " + nome)});
        return;
    }
    auto it = do_shell_.find(grupo_comando);
    if (it == do_shell_.end()) {
        responder({false, json("Command " + nome + " not found")});
        return;
    }
    // std::map keeps references valid while other entries are added, so queued work can hold this
    // one.
    const ComandoDoShell& comando = it->second;
    json args = carga.bytes_crus ? json::object() : carga.objeto;
    executar(comando.execucao, comando.faixa, [this, &comando, args = std::move(args)] { return comando.executar(args, servicos_); },
             std::move(responder));
}

}  // namespace lumeno
