// Reading a command's named arguments from the JSON object of a call.
// Each argument has a type as it travels (text, integer, bytes, array of values,
// optional text); the first argument that is missing or ill-typed decides the
// rejection text and the command does not run.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/resultado.hpp"

namespace lumeno {

using json = nlohmann::json;

enum class TipoArgumento { Texto, Inteiro, Bytes, Valores, TextoOpcional };

struct DefinicaoArgumento {
    const char* chave;
    TipoArgumento tipo;
};

class Argumentos {
public:
    const std::string& texto(const std::string& chave) const;
    std::int64_t inteiro(const std::string& chave) const;
    const std::vector<std::uint8_t>& bytes(const std::string& chave) const;
    const json& valores(const std::string& chave) const;  // always a JSON array
    const std::optional<std::string>& texto_opcional(const std::string& chave) const;

    // Built by ler_argumentos, or by tests and callers that run a command directly.
    void por_texto(const std::string& chave, std::string v) { textos_[chave] = std::move(v); }
    void por_inteiro(const std::string& chave, std::int64_t v) { inteiros_[chave] = v; }
    void por_bytes(const std::string& chave, std::vector<std::uint8_t> v) { bytes_[chave] = std::move(v); }
    void por_valores(const std::string& chave, json v) { valores_[chave] = std::move(v); }
    void por_texto_opcional(const std::string& chave, std::optional<std::string> v) { opcionais_[chave] = std::move(v); }

private:
    std::map<std::string, std::string> textos_;
    std::map<std::string, std::int64_t> inteiros_;
    std::map<std::string, std::vector<std::uint8_t>> bytes_;
    std::map<std::string, json> valores_;
    std::map<std::string, std::optional<std::string>> opcionais_;
};

// The payload of a call: an argument object, or raw bytes (which no application
// command accepts). A call may also carry one byte argument apart from the object, as
// the body of its request (chave_do_corpo names it): it is read as if it were the
// object's member of that name.
struct Carga {
    bool bytes_crus = false;
    json objeto = json::object();
    std::string chave_do_corpo;
    std::vector<std::uint8_t> corpo;
};

Resultado<Argumentos> ler_argumentos(const std::string& comando,
                                     const std::vector<DefinicaoArgumento>& definicoes,
                                     const Carga& carga);

// Messages from the page are refused when arrays and objects nest deeper than this:
// copying, writing and freeing a value recurse once per level, and a thread's stack
// (far smaller on some systems) must never be what ends a hostile message.
inline constexpr int kAninhamentoMaximo = 128;

// Whether the JSON text nests arrays and objects deeper than limite (strings, escapes
// included, are skipped; the text need not be valid JSON).
bool aninhamento_excede(std::string_view texto, int limite = kAninhamentoMaximo);

// The JSON reader's description of a value that does not fit the expected type,
// worded as "invalid type: string \"5\", expected i64".
std::string descrever_incompatibilidade(const json& valor, TipoArgumento tipo);

}  // namespace lumeno
