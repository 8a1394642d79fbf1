// The messages the page's injected script posts to the shell, and the envelope the
// shell answers with. Kept apart from GTK so malformed input is tested directly.
//   message:  {"t": <run token>, "cmd": <name>, "args": <object>, "bytes": <bool>}
//   answer:   {"ok": true, "valor": <result>} or {"ok": false, "valor": <error value>}
// "bytes" is true when the caller passed raw bytes (ArrayBuffer or a typed array)
// instead of an argument object; the command then answers its bytes-payload text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/core/argumentos.hpp"
#include "host/core/despacho.hpp"

namespace lumeno::shell {

struct Chamada {
    std::string nome;
    Carga carga;
};

// Reads one posted message. Refuses text that is not JSON, any other shape, and a
// message without this run's token; the refusal is the answer the poster receives.
Resultado<Chamada> ler_mensagem(std::string_view texto, std::string_view token);

// The same message sent as the header of a request whose body is one byte argument:
// the message also names that argument ("corpo": its key); the body becomes its bytes.
Resultado<Chamada> ler_mensagem_com_corpo(std::string_view texto, std::string_view token,
                                          std::vector<std::uint8_t> corpo);

// Where the script posts such requests, on the application origin.
inline constexpr const char* caminho_do_canal = "/__canal";
inline constexpr const char* cabecalho_do_canal = "X-Lumeno-Chamada";

std::string envelope(const Resposta& resposta);

// A fresh random token for this run (hex).
std::string novo_token();

// The script injected at document start into the application origin's top frame:
// defines window.__lumeno {invoke, listen} and the host's event entry point, both
// holding the token in a closure.
std::string script_do_canal(std::string_view token, std::string_view nome_do_manipulador);

}  // namespace lumeno::shell
