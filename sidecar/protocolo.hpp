// The companion's line protocol: one JSON command per line in, one compact JSON
// answer per line out. The reader here is our own so that its messages (with the
// line and column where reading stopped) are exactly the ones callers rely on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarnel {

// The only command.
struct Versao {};
using Comando = std::variant<Versao>;

struct Resposta {
    bool ok = false;
    std::optional<std::string> nome;
    std::optional<std::string> versao;
    std::optional<std::string> erro;
};

// The command, or the reader's message ending in " at line L column C".
std::variant<Comando, std::string> desserializar_comando(std::string_view texto);

// Compact JSON, members in the order ok, nome, versao, erro; absent members left out.
// Empty when the answer cannot be written (a text that is not valid UTF-8).
std::optional<std::string> serializar_resposta(const Resposta& r);

Resposta resposta_erro(std::string mensagem);
const std::string& resposta_reserva();

// One trimmed, non-empty line to its answer text (without the LF).
std::string responder_linha(std::string_view linha_aparada);

}  // namespace tarnel
