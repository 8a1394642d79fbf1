// Value mapping between the channel's JSON and SQLite. JSON numbers arrive as signed,
// unsigned or floating values; integers that do not fit SQLite's signed 64 bits become
// reals rather than wrapping round to negative numbers.
#include "host/dados/valores.hpp"

#include "host/core/utf8.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace lumeno::dados {

namespace {

// "$12" or "?12" → 12; anything else → 0.
size_t numero_do_marcador(const char* nome) {
    // SQLite gives no name for a plain "?", hence the null check. The 0 returned here tells the
    // caller to go by position.
    if (nome == nullptr || (nome[0] != '$' && nome[0] != '?') || nome[1] == '\0') return 0;
    size_t n = 0;
    for (const char* p = nome + 1; *p; ++p) {
        // One non-digit makes the whole name an ordinary one: "$1a" gives 0, not 1.
        if (*p < '0' || *p > '9') return 0;
        n = n * 10 + size_t(*p - '0');
        // Checked after each digit, so n can't overflow however long the name is. "$2000000" gives
        // 0 and is then treated like a named placeholder.
        if (n > 1'000'000) return 0;
    }
    return n;
}

int vincular_um(sqlite3_stmt* s, int i, const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return sqlite3_bind_null(s, i);
        case json::value_t::boolean:
            return sqlite3_bind_int64(s, i, v.get<bool>() ? 1 : 0);
        case json::value_t::number_integer:
            return sqlite3_bind_int64(s, i, v.get<std::int64_t>());
        case json::value_t::number_unsigned: {
            auto u = v.get<std::uint64_t>();
            // 9223372036854775807 is still bound as an integer; 9223372036854775808 is one too
            // many and goes in as a real.
            if (u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return sqlite3_bind_int64(s, i, std::int64_t(u));
            return sqlite3_bind_double(s, i, double(u));
        }
        case json::value_t::number_float:
            return sqlite3_bind_double(s, i, v.get<double>());
        case json::value_t::string: {
            const auto& t = v.get_ref<const std::string&>();
            // The explicit size keeps text after an embedded zero byte, and SQLITE_TRANSIENT makes
            // SQLite take its own copy.
            return sqlite3_bind_text64(s, i, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        default: {
            // Arrays and objects are stored as compact JSON text, so [1, 2] becomes "[1,2]". The
            // replace handler matters because dump otherwise throws on invalid UTF-8. The string
            // dies on return, so the bind must copy it.
            std::string t = v.dump(-1, ' ', false, json::error_handler_t::replace);
            return sqlite3_bind_text64(s, i, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
}

}  // namespace

bool utf8_valido(std::string_view texto) {
    auto p = reinterpret_cast<const unsigned char*>(texto.data());
    size_t n = texto.size(), i = 0;
    while (i < n) {
        // ASCII runs are the bulk of every SQL batch: check eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t bloco;
            std::memcpy(&bloco, p + i, 8);
            // The mask tests the top bit of each of the eight bytes, which is set only outside
            // ASCII. On a hit i stays put and the decoder below takes one character before blocks
            // are tried again.
            if (bloco & 0x8080808080808080ULL) break;
            i += 8;
        }
        // A text of exactly 8 ASCII bytes is used up by the block loop, and decoding at its end
        // would read past it.
        if (i >= n) break;
        char32_t c;
        size_t parcial;
        size_t k = decodificar_utf8(texto, i, c, parcial);
        if (k == 0) return false;
        i += k;
    }
    return true;
}

std::string utf8_com_substituicao(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        char32_t c;
        size_t parcial;
        size_t k = decodificar_utf8(texto, i, c, parcial);
        if (k == 0) {
            r += "\xEF\xBF\xBD";
            // Moves on by a single byte, so each bad byte gets its own mark and a valid character
            // right after it is kept: "a", 0xFF, "b" becomes "a", U+FFFD, "b".
            ++i;
        } else {
            r.append(texto.data() + i, k);
            i += k;
        }
    }
    return r;
}

Status vincular_parametros(sqlite3_stmt* sentenca, const json& valores, bool exigir_todos) {
    const int total = sqlite3_bind_parameter_count(sentenca);
    // Anything but an array counts as no values. Surplus elements are ignored without an error.
    const size_t recebidos = valores.is_array() ? valores.size() : 0;
    for (int i = 1; i <= total; ++i) {
        const char* nome = sqlite3_bind_parameter_name(sentenca, i);
        size_t n = numero_do_marcador(nome);
        // Covers "?", names such as ":id" and also "$0". In "$2, $1" SQLite gives "$2" index 1,
        // but its number makes it take element 2.
        if (n == 0) n = size_t(i);
        if (n > recebidos) {
            if (!exigir_todos) continue;
            return erro("sem valor para o parâmetro " + std::string(nome ? nome : "?" + std::to_string(i)) + " (" +
                        std::to_string(recebidos) + " valores recebidos)");
        }
        int rc = vincular_um(sentenca, i, valores[n - 1]);
        if (rc != SQLITE_OK) return erro(sqlite3_errmsg(sqlite3_db_handle(sentenca)));
    }
    return sucesso();
}

json valor_sqlite_para_json(sqlite3_stmt* sentenca, int coluna) {
    switch (sqlite3_column_type(sentenca, coluna)) {
        case SQLITE_NULL:
            return nullptr;
        case SQLITE_INTEGER:
            return json(std::int64_t(sqlite3_column_int64(sentenca, coluna)));
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(sentenca, coluna);
            // JSON has no infinity or NaN, so such reals are answered as null.
            if (!std::isfinite(d)) return nullptr;
            return json(d);
        }
        case SQLITE_TEXT: {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(sentenca, coluna));
            // The length is asked after the text, so it counts the bytes of the UTF-8 form just
            // fetched.
            int n = sqlite3_column_bytes(sentenca, coluna);
            if (p == nullptr) return nullptr;
            std::string_view t(p, size_t(n));
            // Invalid text comes back as null, not repaired with replacement marks.
            if (!utf8_valido(t)) return nullptr;
            return json(std::string(t));
        }
        case SQLITE_BLOB: {
            auto p = static_cast<const unsigned char*>(sqlite3_column_blob(sentenca, coluna));
            int n = sqlite3_column_bytes(sentenca, coluna);
            json bytes = json::array();
            // X'01FF' becomes [1,255]. An empty blob has a null pointer and length 0, so the loop
            // never touches it and the answer is [].
            for (int i = 0; i < n; ++i) bytes.push_back(int(p[i]));
            return bytes;
        }
        default:
            return nullptr;
    }
}

}  // namespace lumeno::dados
