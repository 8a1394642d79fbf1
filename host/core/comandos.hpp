// The table of the application commands: name, named arguments in reading order,
// where each runs (at once on the event-loop thread, or on a lane of the asynchronous
// run time)
// and the function that does the work. The table is fixed for the life of the process.
#pragma once

#include <string_view>
#include <vector>

#include "host/core/argumentos.hpp"
#include "host/core/faixas.hpp"
#include "host/core/servicos.hpp"

namespace lumeno {

enum class Execucao { Imediata, Assincrona };

using Manipulador = Resultado<json> (*)(const Argumentos&, Servicos&);

struct Comando {
    const char* nome;
    std::vector<DefinicaoArgumento> argumentos;
    Execucao execucao;
    Manipulador executar;
    Faixa faixa = Faixa::Geral;  // where an asynchronous command runs
    // For a command that answers an object whose members travel in a fixed order.
    std::vector<const char*> membros = {};
};

const std::vector<Comando>& tabela_de_comandos();

// Exact, case-sensitive lookup; nullptr when the name is not in the table.
const Comando* procurar_comando(std::string_view nome);

}  // namespace lumeno
