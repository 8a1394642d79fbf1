#include "host/core/despacho.hpp"

#include <exception>

namespace lumeno {

namespace {

Resposta para_resposta(Resultado<json>&& r) {
    if (r.ok()) return {true, std::move(r).valor()};
    return {false, json(r.texto_erro())};
}

// A command must never take the host down: anything thrown becomes a rejection.
Resultado<json> protegido(const std::function<Resultado<json>()>& trabalho) {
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
    do_shell_[grupo_comando] = std::move(comando);
}

void Despachante::executar(Execucao execucao, std::function<Resultado<json>()> trabalho, Responder responder) {
    if (execucao == Execucao::Imediata) {
        responder(para_resposta(protegido(trabalho)));
        return;
    }
    executor_.em_segundo_plano([this, trabalho = std::move(trabalho), responder = std::move(responder)]() mutable {
        auto resposta = std::make_shared<Resposta>(para_resposta(protegido(trabalho)));
        executor_.no_laco([resposta, responder = std::move(responder)] { responder(std::move(*resposta)); });
    });
}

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
    auto trabalho = [this, comando, carga = std::move(carga)]() -> Resultado<json> {
        auto args = ler_argumentos(comando->nome, comando->argumentos, carga);
        if (!args.ok()) return args.erro();
        return comando->executar(args.valor(), servicos_);
    };
    executar(comando->execucao, std::move(trabalho), std::move(responder));
}

void Despachante::chamar_do_shell(const std::string& nome, const Carga& carga, Responder responder) {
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
    const ComandoDoShell& comando = it->second;
    json args = carga.bytes_crus ? json::object() : carga.objeto;
    executar(comando.execucao, [this, &comando, args = std::move(args)] { return comando.executar(args, servicos_); },
             std::move(responder));
}

}  // namespace lumeno
