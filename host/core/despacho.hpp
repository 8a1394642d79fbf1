// Delivery of one call of the channel: an application command from the table, or a
// shell command "plugin:<grupo>|<comando>" under the grant table. Inline commands run
// on the calling (event-loop) thread; asynchronous ones are handed to the pool and
// their answer is posted back to the event loop. Every call is answered exactly once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "host/core/argumentos.hpp"
#include "host/core/comandos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno {

struct Resposta {
    bool ok = false;
    json valor;  // the result, or the error value (a JSON string) of a rejection
};

using Responder = std::function<void(Resposta)>;

// Where work runs. em_segundo_plano: the worker pool. no_laco: posts to the event-loop
// thread (the GTK thread in the program).
class Executor {
public:
    virtual ~Executor() = default;
    virtual void em_segundo_plano(std::function<void()> tarefa) = 0;
    virtual void no_laco(std::function<void()> tarefa) = 0;
};

// A shell command reached as "plugin:<grupo>|<comando>".
struct ComandoDoShell {
    Execucao execucao = Execucao::Imediata;
    std::function<Resultado<json>(const json& args, Servicos&)> executar;
};

class Despachante {
public:
    // permitidos: the granted shell commands, as "grupo|comando".
    Despachante(Servicos& servicos, Executor& executor, std::set<std::string> permitidos);

    void registrar_do_shell(const std::string& grupo_comando, ComandoDoShell comando);

    // Must be called on the event-loop thread; responder is called on that thread too.
    void chamar(const std::string& nome, Carga carga, Responder responder);

    Servicos& servicos() { return servicos_; }

private:
    void chamar_do_shell(const std::string& nome, const Carga& carga, Responder responder);
    void executar(Execucao execucao, std::function<Resultado<json>()> trabalho, Responder responder);

    Servicos& servicos_;
    Executor& executor_;
    std::set<std::string> permitidos_;
    std::map<std::string, ComandoDoShell> do_shell_;
};

}  // namespace lumeno
