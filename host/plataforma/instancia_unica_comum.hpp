// What the single-instance guards of both systems share: the hand-over's message and
// the round of taking the name or handing over to the process that holds it. Each
// system brings how it takes a name and how it reaches the holder.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/resultado.hpp"
#include "host/plataforma/instancia_unica.hpp"

namespace lumeno::plataforma::instancia {

// A larger hand-over is dropped unread: a later start sends a command line, not a file.
constexpr std::size_t limite_da_entrega = 1 << 20;

// A later start's arguments and working folder as the holder reads them; bytes that are
// not UTF-8 travel as U+FFFD.
std::string mensagem_da_entrega(const std::vector<std::string>& argumentos, const std::string& pasta_de_trabalho);

// The start a hand-over describes; a part that is missing or not text is left empty, and
// a message that is not one leaves both empty.
SegundaInstancia ler_entrega(const std::string& mensagem);

enum class Entrega { entregue, ninguem_ouve };

// One try at the name: the guard when this process took it, no guard when another holds it.
using Tomar = std::function<Resultado<std::unique_ptr<GuardaDeInstancia>>()>;
// The hand-over to the holder; nobody listens while the holder is starting or closing.
using Entregar = std::function<Resultado<Entrega>()>;

// Takes the name, or hands over to its holder; a holder that is starting or closing
// leaves neither possible for a moment, so the round is tried again a few times before
// it fails with `ocupado`.
Resultado<Tomada> tomar_ou_entregar(const Tomar& tomar, const Entregar& entregar, const std::string& ocupado);

}  // namespace lumeno::plataforma::instancia
