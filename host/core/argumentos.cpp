/*
 * Turns the payload of a call into typed arguments that a command reads by key. ler_argumentos
 * goes through the command's definitions in order, takes each value from the binary body or the
 * JSON object, and has converter check its type and store it; the first mismatch ends the reading
 * with an error text. The accessors then look in one map per type through buscar.
 * aninhamento_excede stands apart: it scans raw text and needs no parsed value.
 */
#include "host/core/argumentos.hpp"

#include <limits>
#include <stdexcept>

namespace lumeno {

namespace {

// Throws instead of returning an error, because a missing key here is a mistake in the calling
// code: it was not declared, or was declared with another type. The reference points into the map,
// so it must not outlive the Argumentos.
template <class M>
const auto& buscar(const M& mapa, const std::string& chave) {
    auto it = mapa.find(chave);
    if (it == mapa.end()) throw std::logic_error("argumento não lido: " + chave);
    return it->second;
}

std::string esperado(TipoArgumento tipo) {
    switch (tipo) {
        case TipoArgumento::Texto:
        case TipoArgumento::TextoOpcional: return "a string";
        case TipoArgumento::Inteiro: return "i64";
        case TipoArgumento::Bytes:
        case TipoArgumento::Valores: return "a sequence";
    }
    return "a value";
}

// Signed and unsigned integers are read separately so that a value above the signed range prints
// as it is and not as a negative number. Arrays and objects are named only by kind, so their
// contents never enter the message.
std::string descrever_valor(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
        case json::value_t::number_integer: return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
        case json::value_t::number_unsigned: return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
        case json::value_t::number_float: return "floating point `" + v.dump() + "`";
        case json::value_t::string: return "string " + v.dump();
        case json::value_t::array: return "sequence";
        case json::value_t::object: return "map";
        default: return "value";
    }
}

// The JSON library keeps parsed non-negative integers as unsigned. 9223372036854775807 still fits
// a signed 64-bit integer; 9223372036854775808 does not and would turn negative if read as one.
bool inteiro_sem_sinal_grande(const json& v) {
    return v.is_number_unsigned() &&
           v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}

// Converts one member; answers the description of the mismatch when it does not fit.
std::optional<std::string> converter(const std::string& chave, const json& v, TipoArgumento tipo,
                                     Argumentos& destino) {
    // destino is written only after the value has passed its checks, so a refused value leaves
    // nothing under its key. An empty optional means success.
    switch (tipo) {
        case TipoArgumento::Texto:
            if (!v.is_string()) return descrever_incompatibilidade(v, tipo);
            destino.por_texto(chave, v.get<std::string>());
            return std::nullopt;
        case TipoArgumento::TextoOpcional:
            // An explicit null gives the same result as an absent key, while for a plain Texto a
            // null is refused.
            if (v.is_null()) {
                destino.por_texto_opcional(chave, std::nullopt);
                return std::nullopt;
            }
            if (!v.is_string()) return descrever_incompatibilidade(v, tipo);
            destino.por_texto_opcional(chave, v.get<std::string>());
            return std::nullopt;
        case TipoArgumento::Inteiro:
            // Has to come before the next test: is_number_integer is also true for unsigned
            // numbers, so a too large one would pass it and wrap. A float such as 5.0 is refused
            // by that next test.
            if (inteiro_sem_sinal_grande(v)) return "invalid value: " + descrever_valor(v) + ", expected i64";
            if (!v.is_number_integer()) return descrever_incompatibilidade(v, tipo);
            destino.por_inteiro(chave, v.get<std::int64_t>());
            return std::nullopt;
        case TipoArgumento::Bytes: {
            if (!v.is_array()) return descrever_incompatibilidade(v, tipo);
            std::vector<std::uint8_t> bytes;
            bytes.reserve(v.size());
            // One bad element refuses the whole array: 0 and 255 pass, -1 and 256 are an invalid
            // value, 1.5 or a string is an invalid type.
            for (const auto& e : v) {
                if (e.is_number_integer() && !inteiro_sem_sinal_grande(e)) {
                    auto n = e.get<std::int64_t>();
                    if (n < 0 || n > 255) return "invalid value: " + descrever_valor(e) + ", expected u8";
                    bytes.push_back(static_cast<std::uint8_t>(n));
                } else if (inteiro_sem_sinal_grande(e)) {
                    return "invalid value: " + descrever_valor(e) + ", expected u8";
                } else {
                    return "invalid type: " + descrever_valor(e) + ", expected u8";
                }
            }
            destino.por_bytes(chave, std::move(bytes));
            return std::nullopt;
        }
        case TipoArgumento::Valores:
            // Only the outer array is checked; its elements may be of any JSON type, and the
            // command has to check them itself.
            if (!v.is_array()) return descrever_incompatibilidade(v, tipo);
            destino.por_valores(chave, v);
            return std::nullopt;
    }
    return std::string("tipo de argumento desconhecido");
}

}  // namespace

const std::string& Argumentos::texto(const std::string& chave) const { return buscar(textos_, chave); }
std::int64_t Argumentos::inteiro(const std::string& chave) const { return buscar(inteiros_, chave); }
const std::vector<std::uint8_t>& Argumentos::bytes(const std::string& chave) const { return buscar(bytes_, chave); }
const json& Argumentos::valores(const std::string& chave) const { return buscar(valores_, chave); }
const std::optional<std::string>& Argumentos::texto_opcional(const std::string& chave) const {
    return buscar(opcionais_, chave);
}

// Counts open brackets without recursion and stops at the first one past the limit: "[[1]]"
// exceeds a limit of 1 but not of 2. It does not validate the text, so kinds of bracket are not
// matched and a surplus closing one is ignored.
bool aninhamento_excede(std::string_view texto, int limite) {
    int nivel = 0;
    bool em_texto = false;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (em_texto) {
            // Skips the escaped character, so an escaped quote does not end the string and
            // brackets after it stay uncounted. A backslash at the very end just ends the loop.
            if (c == '\\') ++i;
            else if (c == '"') em_texto = false;
        } else if (c == '"') {
            em_texto = true;
        } else if (c == '[' || c == '{') {
            if (++nivel > limite) return true;
        } else if ((c == ']' || c == '}') && nivel > 0) {
            --nivel;
        }
    }
    return false;
}

std::string descrever_incompatibilidade(const json& valor, TipoArgumento tipo) {
    return "invalid type: " + descrever_valor(valor) + ", expected " + esperado(tipo);
}

// Reads only what the definitions name; other members of the object are ignored without an error.
Resultado<Argumentos> ler_argumentos(const std::string& comando,
                                     const std::vector<DefinicaoArgumento>& definicoes,
                                     const Carga& carga) {
    Argumentos args;
    for (const auto& def : definicoes) {
        const std::string chave = def.chave;
        // Tested inside the loop, so a command that declares no arguments accepts a raw bytes
        // payload.
        if (carga.bytes_crus) {
            return erro("command " + comando + " expected a value for key " + chave +
                        " but the IPC call used a bytes payload");
        }
        // The binary body wins over a JSON member of the same key, but only for an argument
        // declared as Bytes. With another type, the key is looked up in the object as usual.
        if (!carga.chave_do_corpo.empty() && chave == carga.chave_do_corpo && def.tipo == TipoArgumento::Bytes) {
            args.por_bytes(chave, carga.corpo);
            continue;
        }
        // Stays null both when the key is absent and when the payload is not an object, so the two
        // cases share the handling of a missing argument.
        const json* membro = nullptr;
        if (carga.objeto.is_object()) {
            auto it = carga.objeto.find(chave);
            if (it != carga.objeto.end()) membro = &*it;
        }
        const std::string prefixo = "invalid args `" + chave + "` for command `" + comando + "`: ";
        if (membro == nullptr) {
            if (def.tipo == TipoArgumento::TextoOpcional) {
                args.por_texto_opcional(chave, std::nullopt);
                continue;
            }
            return erro(prefixo + "command " + comando + " missing required key " + chave);
        }
        // The text "7" for an Inteiro gives the prefix followed by: invalid type: string "7",
        // expected i64. Arguments already converted are dropped with args.
        if (auto falha = converter(chave, *membro, def.tipo, args)) return erro(prefixo + *falha);
    }
    return args;
}

}  // namespace lumeno
