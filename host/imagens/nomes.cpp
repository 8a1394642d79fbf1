#include "host/imagens/nomes.hpp"

#include <cstdio>
#include <optional>
#include <vector>

namespace lumeno::imagens {

namespace {

struct PontoDeCodigo {
    char32_t valor;
    std::size_t inicio, fim;  // byte range in the text
    bool valido;
};

// Decodes UTF-8; an ill-formed byte becomes one invalid point so callers can treat it
// like any other unusual character.
std::vector<PontoDeCodigo> decodificar(std::string_view t) {
    std::vector<PontoDeCodigo> r;
    std::size_t i = 0;
    while (i < t.size()) {
        auto b = static_cast<unsigned char>(t[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t v = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + n <= t.size();
        for (int k = 1; ok && k < n; ++k) {
            auto c = static_cast<unsigned char>(t[i + k]);
            if ((c >> 6) != 2) ok = false;
            v = (v << 6) | (c & 0x3F);
        }
        if (ok) {
            // Overlong forms, surrogates and values past U+10FFFF are not Unicode text.
            static constexpr char32_t minimo[] = {0, 0, 0x80, 0x800, 0x10000};
            if (v < minimo[n] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) ok = false;
        }
        if (!ok) {
            r.push_back({0xFFFD, i, i + 1, false});
            ++i;
        } else {
            r.push_back({v, i, i + n, true});
            i += n;
        }
    }
    return r;
}

bool espaco_unicode(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool controle(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Characters that print nothing visible: controls, spaces other than the plain blank,
// line and paragraph separators, format characters, private use and non-characters.
bool nao_imprimivel(char32_t c) {
    if (controle(c)) return true;
    if (c != 0x20 && espaco_unicode(c)) return true;
    if (c == 0xAD || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB))
        return true;
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return true;
    if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF)) return true;
    return false;
}

std::string recusa(std::string_view nome) { return "nome de arquivo recusado: " + citar(nome); }

}  // namespace

bool utf8_valido(std::string_view texto) {
    for (const auto& p : decodificar(texto))
        if (!p.valido) return false;
    return true;
}

std::string citar(std::string_view texto) {
    std::string r = "\"";
    for (const auto& p : decodificar(texto)) {
        switch (p.valor) {
            case '"': r += "\\\""; continue;
            case '\\': r += "\\\\"; continue;
            case '\t': r += "\\t"; continue;
            case '\r': r += "\\r"; continue;
            case '\n': r += "\\n"; continue;
            case 0: r += "\\0"; continue;
            default: break;
        }
        if (!p.valido || nao_imprimivel(p.valor)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(p.valor));
            r += buf;
        } else {
            r.append(texto.substr(p.inicio, p.fim - p.inicio));
        }
    }
    return r + "\"";
}

Resultado<std::string> validar_nome_arquivo(std::string_view nome) {
    std::string aparado(aparar(nome));
    if (aparado.empty()) return erro(recusa(nome));
    for (const auto& p : decodificar(aparado))
        if (!p.valido || controle(p.valor)) return erro(recusa(nome));
    if (aparado.find_first_of("/\\:") != std::string::npos || aparado.find("..") != std::string::npos ||
        aparado.front() == '.')
        return erro(recusa(nome));
    return aparado;
}

std::string nome_pasta_produto(std::int64_t produto_id) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%08lld", static_cast<long long>(produto_id));
    return buf;
}

bool nome_de_pasta_de_produto(std::string_view nome, std::int64_t& produto_id) {
    if (nome.size() != 8) return false;
    std::int64_t v = 0;
    for (char c : nome) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1) return false;
    produto_id = v;
    return true;
}

}  // namespace lumeno::imagens

namespace lumeno::imagens {

std::string_view aparar(std::string_view texto) {
    auto pontos = decodificar(texto);
    std::size_t a = 0, b = pontos.size();
    while (a < b && pontos[a].valido && espaco_unicode(pontos[a].valor)) ++a;
    while (b > a && pontos[b - 1].valido && espaco_unicode(pontos[b - 1].valor)) --b;
    if (a == b) return {};
    return texto.substr(pontos[a].inicio, pontos[b - 1].fim - pontos[a].inicio);
}

}  // namespace lumeno::imagens
