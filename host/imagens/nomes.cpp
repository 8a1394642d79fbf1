#include "host/imagens/nomes.hpp"

#include "host/core/utf8.hpp"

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
        char32_t v;
        std::size_t parcial;
        std::size_t n = decodificar_utf8(t, i, v, parcial);
        if (n == 0) {
            r.push_back({0xFFFD, i, i + 1, false});
            ++i;
        } else {
            r.push_back({v, i, i + n, true});
            i += n;
        }
    }
    return r;
}

bool controle(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Format characters and non-characters: they print nothing, so two names that look the
// same on screen could name two files.
bool formato_invisivel(char32_t c) {
    return c == 0xAD || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c & 0xFFFE) == 0xFFFE ||
           (c >= 0xFDD0 && c <= 0xFDEF);
}

// Characters that print nothing visible: controls, spaces other than the plain blank,
// line and paragraph separators, format characters, private use and non-characters.
bool nao_imprimivel(char32_t c) {
    if (controle(c)) return true;
    if (c != 0x20 && espaco_unicode(c)) return true;
    if (formato_invisivel(c)) return true;
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return true;
    return false;
}

std::string recusa(std::string_view nome) { return "nome de arquivo recusado: " + citar(nome); }

#ifdef _WIN32
// Windows takes some names for devices, in any case and with any extension ("con.jpg"
// is the console), drops a name's trailing dots, and refuses a few characters: such a
// name would not name the file it says.
bool nome_que_o_windows_le_de_outro_modo(std::string nome) {
    if (nome.back() == '.' || nome.find_first_of("<>\"|?*") != std::string::npos) return true;
    nome = nome.substr(0, nome.find('.'));
    while (!nome.empty() && nome.back() == ' ') nome.pop_back();
    for (char& c : nome)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (nome == "CON" || nome == "PRN" || nome == "AUX" || nome == "NUL") return true;
    return nome.size() == 4 && (nome.rfind("COM", 0) == 0 || nome.rfind("LPT", 0) == 0) && nome[3] >= '0' &&
           nome[3] <= '9';
}
#endif

}  // namespace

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
    std::string aparado(aparar_unicode(nome));
    if (aparado.empty()) return erro(recusa(nome));
    for (const auto& p : decodificar(aparado))
        if (!p.valido || controle(p.valor) || formato_invisivel(p.valor)) return erro(recusa(nome));
    if (aparado.find_first_of("/\\:") != std::string::npos || aparado.front() == '.') return erro(recusa(nome));
#ifndef LUMENO_DEFEITO_DE_TESTE  // test-only: the fuzzer must catch a check gone missing
    if (aparado.find("..") != std::string::npos) return erro(recusa(nome));
#endif
#ifdef _WIN32
    if (nome_que_o_windows_le_de_outro_modo(aparado)) return erro(recusa(nome));
#endif
    // A partial file is the store's own; a name ending so (in any case, as some file
    // systems compare names) would be taken for one.
    if (aparado.size() >= sufixo_parcial.size()) {
        bool parcial = true;
        const std::size_t ini = aparado.size() - sufixo_parcial.size();
        for (std::size_t i = 0; i < sufixo_parcial.size(); ++i) {
            char c = aparado[ini + i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            parcial = parcial && c == sufixo_parcial[i];
        }
        if (parcial) return erro(recusa(nome));
    }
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
