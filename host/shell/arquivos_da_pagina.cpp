/*
 * Decides, from addresses and names alone, whether data offered by a page is accepted, shown or
 * saved, and under which file name. The origin test comes before any choice of destination. Names
 * are cleaned first and numbered afterwards, and creating the file is left to the caller's
 * function, so nothing here touches the disk.
 */
#include "host/shell/arquivos_da_pagina.hpp"

#include "host/shell/esquema.hpp"

namespace lumeno::shell {

namespace {

constexpr std::size_t limite_do_nome = 180;
constexpr std::size_t limite_da_extensao = 16;

// Splits "nome.ext" at its last dot; a name that is all extension (".csv") has none.
std::pair<std::string, std::string> separar_extensao(const std::string& nome) {
    const auto p = nome.rfind('.');
    // The distance to the end includes the dot, hence the + 1. A longer tail counts as part of the
    // name, so an extension never exceeds 17 bytes with its dot.
    if (p == std::string::npos || p == 0 || nome.size() - p > limite_da_extensao + 1) return {nome, ""};
    return {nome.substr(0, p), nome.substr(p)};
}

// Cuts to at most n bytes without splitting a UTF-8 sequence.
std::string cortar(std::string s, std::size_t n) {
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    // s[n] is the first byte dropped; the loop above steps back while it is a continuation byte,
    // so the cut lands where a character starts.
    s.resize(n);
    return s;
}

}  // namespace

bool download_da_pagina(std::string_view endereco, std::string_view pagina) {
    if (!da_origem_do_app(pagina)) return false;
    if (endereco.substr(0, 5) == "data:") return true;
    return endereco.substr(0, 5) == "blob:" && da_origem_do_app(endereco.substr(5));
}

DestinoDosDados destino_dos_dados(bool quadro_principal, std::string_view endereco, std::string_view tipo,
                                  std::string_view pagina) {
    if (!download_da_pagina(endereco, pagina)) return DestinoDosDados::recusar;
    // Only a blob: in a frame goes on to the type test; a data: PDF is saved even there.
    if (quadro_principal || endereco.substr(0, 5) != "blob:") return DestinoDosDados::baixar;
    std::string essencia;
    // Keeps the type before any parameters, in lowercase and without blanks: "Application/PDF;
    // charset=binary" becomes "application/pdf".
    for (char c : tipo.substr(0, tipo.find(';'))) {
        if (c != ' ' && c != '\t') essencia += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return essencia == "application/pdf" ? DestinoDosDados::mostrar : DestinoDosDados::baixar;
}

std::string nome_seguro(std::string_view sugerido) {
    std::string nome;
    for (char c : sugerido) {
        // Where char is signed, UTF-8 bytes would be negative and dropped as control characters
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        nome += std::string_view("/\\<>:\"|?*").find(c) == std::string_view::npos ? c : '_';
    }
    const auto inicio = nome.find_first_not_of(". ");
    if (inicio == std::string::npos) return "arquivo";
    nome.erase(0, inicio);
    nome.erase(nome.find_last_not_of(". ") + 1);
    if (nome.size() > limite_do_nome) {
        auto [base, ext] = separar_extensao(nome);
        // With ".csv" the base gets 176 bytes. The cut may leave a dot or space at its end, so it
        // is trimmed again before the extension returns.
        nome = cortar(base, limite_do_nome - ext.size());
        nome.erase(nome.find_last_not_of(". ") + 1);
        nome += ext;
    }
    return nome;
}

std::optional<std::filesystem::path> reservar_nome_livre(const std::filesystem::path& pasta, const std::string& nome,
                                                         const std::function<bool(const std::filesystem::path&)>& reservar) {
    const auto [base, ext] = separar_extensao(nome);
    for (int n = 0; n < 10000; ++n) {
        const auto candidato = pasta / (n == 0 ? nome : base + " (" + std::to_string(n) + ")" + ext);
        // Testing and taking the name are one step, so another program cannot claim it in between.
        if (reservar(candidato)) return candidato;
    }
    return std::nullopt;
}

}  // namespace lumeno::shell
