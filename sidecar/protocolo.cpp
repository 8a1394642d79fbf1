/*
 * Turns one line of JSON into a command and an answer back into JSON. responder_linha drives it: a
 * Leitor walks the text once by recursive descent with a single cursor, and yields either the
 * command or a message with its position, which becomes the error answer. Inside the reader every
 * error goes through falhar, whose exception unwinds the recursion up to comando. The position
 * comes from the cursor, so stepping over a character before failing makes the column include it.
 * Answer texts are checked for valid UTF-8, with a fixed line in reserve if that fails.
 */
#include "sidecar/protocolo.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "host/core/utf8.hpp"
#include "sidecar/biblioteca.hpp"

namespace tarnel {

namespace {

// The lead byte carries the top bits and each byte after it six more, so U+00E9 becomes C3 A9. A
// surrogate would be encoded here as three bytes that are not valid UTF-8, so ler_texto joins or
// refuses surrogates before calling.
void escrever_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A value as read, only as far as the command shape needs it.
struct Valor {
    enum Tipo { Nulo, Booleano, Inteiro, Real, Texto, Lista, Objeto } tipo = Nulo;
    std::string texto;  // string contents, or the number/literal as written
};

std::string depurar(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char b[12];
            std::snprintf(b, sizeof b, "\\u{%x}", c);
            out += b;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string descrever(const Valor& v) {
    switch (v.tipo) {
        case Valor::Nulo: return "null";
        case Valor::Booleano: return "boolean `" + v.texto + "`";
        case Valor::Inteiro: return "integer `" + v.texto + "`";
        case Valor::Real: return "floating point `" + v.texto + "`";
        case Valor::Texto: return "string " + depurar(v.texto);
        case Valor::Lista: return "sequence";
        case Valor::Objeto: return "map";
    }
    return "value";
}

struct Falha {
    std::string mensagem;
};

// Holds a view, not a copy: the text must outlive the reader. The cursor is never rewound, so an
// instance reads one command. Between methods i_ stands on the next unread byte.
class Leitor {
public:
    explicit Leitor(std::string_view t) : t_(t) {}

    std::variant<Comando, std::string> comando() {
        try {
            pular_espacos();
            Comando c = ler_comando();
            pular_espacos();
            // Anything but whitespace after the command is refused, with the first extra character
            // counted: for `{"cmd":"versao"} x` the column is 18.
            if (i_ < t_.size()) {
                ++i_;
                falhar("trailing characters");
            }
            return c;
        } catch (const Falha& f) {
            return f.mensagem;
        }
    }

private:
    [[noreturn]] void falhar(const std::string& msg) {
        size_t linha = 1, coluna = 0;
        for (size_t k = 0; k < i_ && k < t_.size(); ++k) {
            if (t_[k] == '\n') {
                ++linha;
                coluna = 0;
            } else {
                ++coluna;
            }
        }
        throw Falha{msg + " at line " + std::to_string(linha) + " column " + std::to_string(coluna)};
    }

    bool fim() const { return i_ >= t_.size(); }
    // Undefined past the end of the view, so callers must have checked fim() since the cursor last
    // moved.
    char atual() const { return t_[i_]; }

    // Values nest by recursion: a line nested deeper than this is refused before the
    // stack runs out (the command object itself is the first level).
    static constexpr int kProfundidadeMaxima = 128;
    // A guard for one open list or object: siblings reuse the level, as leaving the scope gives it
    // back. If the constructor throws, the destructor does not run and the count stays one too
    // high, which does not matter because the exception ends the reading.
    struct Aninhamento {
        Leitor& l;
        explicit Aninhamento(Leitor& leitor) : l(leitor) {
            if (++l.profundidade_ > kProfundidadeMaxima) l.falhar("recursion limit exceeded");
        }
        ~Aninhamento() { --l.profundidade_; }
    };

    void pular_espacos() {
        while (!fim() && (atual() == ' ' || atual() == '\t' || atual() == '\n' || atual() == '\r')) ++i_;
    }

    Comando ler_comando() {
        if (fim()) falhar("EOF while parsing a value");
        if (atual() != '{') {
            // The whole value is read before it is refused, so a syntax error inside it is
            // reported first, and `[1,2]` gives column 5, where the value ends.
            Valor v = ler_valor();
            falhar("invalid type: " + descrever(v) + ", expected internally tagged enum Comando");
        }
        ++i_;
        Aninhamento a(*this);
        bool tem_cmd = false;
        // The tag is checked as soon as it is read; later members are only parsed.
        ler_membros([&](const std::string& chave) {
            // Other members are dropped but must still be valid JSON: a number such as 1e400 in
            // one of them refuses the command.
            if (chave != "cmd") {
                ler_valor();
                return;
            }
            // Checked before the second value is read, so the column is that of the colon: 22 for
            // `{"cmd":"versao","cmd":"versao"}`.
            if (tem_cmd) falhar("duplicate field `cmd`");
            Valor v = ler_valor();
            if (v.tipo != Valor::Texto) falhar("invalid type: " + descrever(v) + ", expected variant identifier");
            if (v.texto != "versao") falhar("unknown variant `" + v.texto + "`, expected `versao`");
            tem_cmd = true;
        });
        if (!tem_cmd) falhar("missing field `cmd`");
        return Versao{};
    }

    // The members of an object whose "{" was consumed, through its "}". The callback
    // reads each member's value; the key must be followed by ":" already consumed.
    template <class F>
    void ler_membros(F&& ao_membro) {
        pular_espacos();
        if (fim()) falhar("EOF while parsing an object");
        if (atual() == '}') {
            ++i_;
            return;
        }
        for (;;) {
            pular_espacos();
            if (fim()) falhar("EOF while parsing an object");
            if (atual() != '"') {
                ++i_;
                falhar("key must be a string");
            }
            std::string chave = ler_texto();
            pular_espacos();
            if (fim()) falhar("EOF while parsing an object");
            if (atual() != ':') {
                ++i_;
                falhar("expected `:`");
            }
            ++i_;
            pular_espacos();
            ao_membro(chave);
            pular_espacos();
            if (fim()) falhar("EOF while parsing an object");
            if (atual() == '}') {
                ++i_;
                return;
            }
            if (atual() != ',') {
                ++i_;
                falhar("expected `,` or `}`");
            }
            ++i_;
            pular_espacos();
            // Tested here so that `{"a":1,}` is reported as a trailing comma; the top of the loop
            // would say that a key must be a string. End of input is left to that check.
            if (!fim() && atual() == '}') {
                ++i_;
                falhar("trailing comma");
            }
        }
    }

    Valor ler_valor() {
        if (fim()) falhar("EOF while parsing a value");
        char c = atual();
        Valor v;
        if (c == '"') {
            v.tipo = Valor::Texto;
            v.texto = ler_texto();
        } else if (c == '{') {
            ++i_;
            Aninhamento a(*this);
            v.tipo = Valor::Objeto;
            ler_corpo_objeto();
        } else if (c == '[') {
            ++i_;
            Aninhamento a(*this);
            v.tipo = Valor::Lista;
            ler_corpo_lista();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v = ler_numero();
        } else if (c == 't' || c == 'f' || c == 'n') {
            const char* palavra = c == 't' ? "true" : c == 'f' ? "false" : "null";
            // Compared letter by letter so that a wrong one gives its own column: `nada` fails at
            // column 2. What follows the word is left to the caller, so `truex` is refused there.
            for (const char* p = palavra; *p; ++p) {
                if (fim()) falhar("EOF while parsing a value");
                if (atual() != *p) {
                    ++i_;
                    falhar("expected ident");
                }
                ++i_;
            }
            v.tipo = c == 'n' ? Valor::Nulo : Valor::Booleano;
            v.texto = palavra;
        } else {
            ++i_;
            falhar("expected value");
        }
        return v;
    }

    void ler_corpo_objeto() {
        ler_membros([&](const std::string&) { ler_valor(); });
    }

    void ler_corpo_lista() {
        pular_espacos();
        if (fim()) falhar("EOF while parsing a list");
        if (atual() == ']') {
            ++i_;
            return;
        }
        for (;;) {
            pular_espacos();
            ler_valor();
            pular_espacos();
            if (fim()) falhar("EOF while parsing a list");
            if (atual() == ']') {
                ++i_;
                return;
            }
            if (atual() != ',') {
                ++i_;
                falhar("expected `,` or `]`");
            }
            ++i_;
            pular_espacos();
            if (!fim() && atual() == ']') {
                ++i_;
                falhar("trailing comma");
            }
            if (fim()) falhar("EOF while parsing a list");
        }
    }

    // Checks the JSON grammar by hand before converting, because from_chars is looser: it would
    // take 01, or stop quietly at a bad character.
    Valor ler_numero() {
        size_t inicio = i_;
        bool real = false;
        if (atual() == '-') ++i_;
        if (fim()) falhar("EOF while parsing a value");
        // After a leading zero no further digit is taken: in `{"x":01}` the 1 is left for
        // ler_membros, which expects a comma or a brace there.
        if (atual() == '0') {
            ++i_;
        } else if (atual() >= '1' && atual() <= '9') {
            while (!fim() && atual() >= '0' && atual() <= '9') ++i_;
        } else {
            ++i_;
            falhar("invalid number");
        }
        if (!fim() && atual() == '.') {
            real = true;
            ++i_;
            if (fim()) falhar("EOF while parsing a value");
            if (!(atual() >= '0' && atual() <= '9')) {
                ++i_;
                falhar("invalid number");
            }
            while (!fim() && atual() >= '0' && atual() <= '9') ++i_;
        }
        if (!fim() && (atual() == 'e' || atual() == 'E')) {
            real = true;
            ++i_;
            if (!fim() && (atual() == '+' || atual() == '-')) ++i_;
            if (fim()) falhar("EOF while parsing a value");
            if (!(atual() >= '0' && atual() <= '9')) {
                ++i_;
                falhar("invalid number");
            }
            while (!fim() && atual() >= '0' && atual() <= '9') ++i_;
        }
        std::string escrito(t_.substr(inicio, i_ - inicio));
        Valor v;
        // Signed is tried first, then unsigned for values up to 18446744073709551615. Whatever
        // fits neither, such as 18446744073709551616 or -9223372036854775809, goes on to be read
        // as a double and counts as Real.
        if (!real) {
            std::int64_t n;
            std::uint64_t u;
            auto fim_txt = escrito.data() + escrito.size();
            if (std::from_chars(escrito.data(), fim_txt, n).ec == std::errc{}) {
                v.tipo = Valor::Inteiro;
                v.texto = std::to_string(n);
                return v;
            }
            if (std::from_chars(escrito.data(), fim_txt, u).ec == std::errc{}) {
                v.tipo = Valor::Inteiro;
                v.texto = std::to_string(u);
                return v;
            }
        }
        double d = 0;
        auto r = std::from_chars(escrito.data(), escrito.data() + escrito.size(), d);
        if (r.ec != std::errc{}) falhar("number out of range");
        char buf[64];
        auto w = std::to_chars(buf, buf + sizeof buf, d);
        v.tipo = Valor::Real;
        v.texto.assign(buf, w.ptr);
        // The shortest form of 1e2 is `100`, which would read as an integer in the message, so it
        // becomes `100.0`. A text with a point or an exponent is left alone.
        if (v.texto.find_first_of(".eEn") == std::string::npos) v.texto += ".0";
        return v;
    }

    unsigned hex4() {
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            if (fim()) falhar("EOF while parsing a string");
            char c = atual();
            ++i_;
            v <<= 4;
            if (c >= '0' && c <= '9') v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
            else falhar("invalid escape");
        }
        return v;
    }

    std::string ler_texto() {
        ++i_;  // opening quote
        std::string out;
        for (;;) {
            if (fim()) falhar("EOF while parsing a string");
            // Unsigned, because with a signed char the bytes of é would be negative and fall under
            // the control character test.
            unsigned char c = static_cast<unsigned char>(atual());
            if (c == '"') {
                ++i_;
                return out;
            }
            if (c < 0x20) {
                ++i_;
                falhar("control character (\\u0000-\\u001F) found while parsing a string");
            }
            if (c != '\\') {
                out += char(c);
                ++i_;
                continue;
            }
            ++i_;
            if (fim()) falhar("EOF while parsing a string");
            char e = atual();
            ++i_;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = hex4();
                    if (cp >= 0xDC00 && cp <= 0xDFFF) falhar("lone leading surrogate in hex escape");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (fim() || atual() != '\\') falhar("unexpected end of hex escape");
                        ++i_;
                        if (fim() || atual() != 'u') falhar("unexpected end of hex escape");
                        ++i_;
                        unsigned baixo = hex4();
                        if (baixo < 0xDC00 || baixo > 0xDFFF) falhar("lone leading surrogate in hex escape");
                        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (baixo - 0xDC00);
                    }
                    escrever_utf8(out, char32_t(cp));
                    break;
                }
                default:
                    falhar("invalid escape");
            }
        }
    }

    std::string_view t_;
    size_t i_ = 0;
    int profundidade_ = 0;
};

void escrever_texto_json(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    out += b;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

}  // namespace

std::variant<Comando, std::string> desserializar_comando(std::string_view texto) { return Leitor(texto).comando(); }

std::optional<std::string> serializar_resposta(const Resposta& r) {
    std::string out = r.ok ? "{\"ok\":true" : "{\"ok\":false";
    // Pointers, so the texts are not copied. The order of this table is the order of the members
    // in the answer.
    const std::pair<const char*, const std::optional<std::string>*> membros[] = {
        {"nome", &r.nome}, {"versao", &r.versao}, {"erro", &r.erro}};
    for (const auto& [nome, valor] : membros) {
        if (!valor->has_value()) continue;
        if (!lumeno::utf8_valido(**valor)) return std::nullopt;
        out += ",\"";
        out += nome;
        out += "\":";
        escrever_texto_json(out, **valor);
    }
    out += '}';
    return out;
}

Resposta resposta_erro(std::string mensagem) {
    Resposta r;
    r.erro = std::move(mensagem);
    return r;
}

// Written out by hand so that it cannot fail the way serializar_resposta can. The static string
// lives until the program ends, so the reference stays valid.
const std::string& resposta_reserva() {
    static const std::string linha = R"({"ok":false,"erro":"falha ao serializar a resposta"})";
    return linha;
}

// A refused line is answered like any other, with ok false. The result holds no raw line break,
// because control bytes are escaped, so the LF the caller adds is the only one.
std::string responder_linha(std::string_view linha) {
    auto comando = desserializar_comando(linha);
    Resposta r = std::holds_alternative<Comando>(comando)
                     ? cmd_versao()
                     : resposta_erro("comando inválido: " + std::get<std::string>(comando));
    auto texto = serializar_resposta(r);
    return texto ? *texto : resposta_reserva();
}

}  // namespace tarnel
