// Delivery of one call of the channel: an application command from the table, or a
// shell command "plugin:<grupo>|<comando>" under the grant table. Inline commands run
// on the calling (event-loop) thread; asynchronous ones are handed to their lane and
// their answer is posted back to the event loop. Every call is answered exactly once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/core/argumentos.hpp"
#include "host/core/comandos.hpp"
#include "host/core/servicos.hpp"

namespace lumeno {

struct Resposta {
    bool ok = false;
    json valor;  // the result, or the error value (a JSON string) of a rejection
    // Members of an object result in the order they travel (the command's own, from the
    // table); null when the order is free.
    const std::vector<const char*>* membros = nullptr;
};

// The JSON text of the answer's value: an object result with a fixed member order is
// written in that order (members it does not name follow, sorted), anything else as is.
// Text is ASCII with \u escapes; invalid UTF-8 is replaced.
std::string escrever_valor(const Resposta& resposta);

// {"ok":…,"valor":…}, as the channel and the test host send it.
std::string escrever_envelope(const Resposta& resposta);

using Responder = std::function<void(Resposta)>;

// Where work runs. em_segundo_plano: a lane of the asynchronous run time. no_laco:
// posts to the event-loop thread (the GTK thread in the program).
class Executor {
public:
    virtual ~Executor() = default;
    virtual void em_segundo_plano(Faixa faixa, std::function<void()> tarefa) = 0;
    virtual void no_laco(std::function<void()> tarefa) = 0;
};

// A shell command reached as "plugin:<grupo>|<comando>".
struct ComandoDoShell {
    Execucao execucao = Execucao::Imediata;
    std::function<Resultado<json>(const json& args, Servicos&)> executar;
    Faixa faixa = Faixa::Geral;
};

class Despachante {
public:
    // permitidos: the granted shell commands, as "grupo|comando".
    Despachante(Servicos& servicos, Executor& executor, std::set<std::string> permitidos);

    void registrar_do_shell(const std::string& grupo_comando, ComandoDoShell comando);

    // Must be called on the event-loop thread; responder is called on that thread too.
    void chamar(const std::string& nome, Carga carga, Responder responder);

    // From any thread, for a caller whose responder may run on any thread. An
    // asynchronous command of the table goes from here straight to its lane, and the
    // thread that ran it answers, with no stop at the event loop on either side; anything
    // else is called on the loop as chamar does, and answered there. True when the
    // lane's thread answers.
    bool chamar_de_qualquer_thread(const std::string& nome, Carga carga, Responder responder);

    Servicos& servicos() { return servicos_; }

private:
    void chamar_do_shell(const std::string& nome, const Carga& carga, Responder responder);
    void executar(Execucao execucao, Faixa faixa, std::function<Resultado<json>()> trabalho, Responder responder);
    std::function<Resultado<json>()> trabalho_de(const Comando& comando, Carga carga);

    Servicos& servicos_;
    Executor& executor_;
    std::set<std::string> permitidos_;
    std::map<std::string, ComandoDoShell> do_shell_;
};

}  // namespace lumeno
