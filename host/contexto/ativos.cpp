/*
 * Turns a request path into a decompressed body with its MIME type, out of a sorted read-only
 * table. servir_ativo asks procurar_ativo for the entry, which makes up to four binary searches,
 * then takes the type from the key found and runs the entry through the Brotli decoder. Calls
 * share no changing state: each has its own decoder and output block.
 */
#include "host/contexto/ativos.hpp"

#include <algorithm>

#include <brotli/decode.h>

namespace lumeno::contexto {

namespace {

// Binary search, so an entry out of order may not be found. lower_bound gives the first key not
// below the one sought, hence the equality check: "/sobre" may land on "/sobre.html", which is no
// exact match.
const Ativo* exato(const TabelaDeAtivos& t, std::string_view chave) {
    const Ativo* fim = t.itens + t.quantidade;
    const Ativo* it = std::lower_bound(t.itens, fim, chave, [](const Ativo& a, std::string_view k) { return a.caminho < k; });
    return (it != fim && it->caminho == chave) ? it : nullptr;
}

// The size is compared first, as the subtraction would wrap around for a text shorter than the
// suffix.
bool termina_com(std::string_view s, std::string_view fim) {
    return s.size() >= fim.size() && s.substr(s.size() - fim.size()) == fim;
}

}  // namespace

// For "/" the keys tried are "/", "/.html" and "//index.html" before the fallback answers. A
// missing asset gets the fallback page too, so a result does not prove that the path exists.
const Ativo* procurar_ativo(const TabelaDeAtivos& tabela, std::string_view caminho) {
    if (auto corte = caminho.find_first_of("?#"); corte != std::string_view::npos) caminho = caminho.substr(0, corte);
    std::string c(caminho);
    if (const Ativo* a = exato(tabela, c)) return a;
    if (const Ativo* a = exato(tabela, c + ".html")) return a;
    if (const Ativo* a = exato(tabela, c + "/index.html")) return a;
    return exato(tabela, "/index.html");
}

// The dot is part of each suffix, so "a.mjs" does not match ".js" and the order of the rows does
// not matter. The comparison is case-sensitive: "a.PNG" gets the default type.
std::string tipo_mime(std::string_view caminho) {
    static const std::pair<std::string_view, std::string_view> tipos[] = {
        {".html", "text/html"},        {".js", "text/javascript"},   {".mjs", "text/javascript"},
        {".css", "text/css"},          {".svg", "image/svg+xml"},    {".png", "image/png"},
        {".webp", "image/webp"},       {".jpg", "image/jpeg"},       {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},         {".ico", "image/x-icon"},     {".json", "application/json"},
        {".woff2", "font/woff2"},      {".woff", "font/woff"},       {".ttf", "font/ttf"},
        {".wasm", "application/wasm"}, {".txt", "text/plain"},       {".map", "application/json"},
    };
    for (const auto& [ext, mime] : tipos)
        if (termina_com(caminho, ext)) return std::string(mime);
    return "application/octet-stream";
}

std::optional<AtivoServido> servir_ativo(const TabelaDeAtivos& tabela, std::string_view caminho) {
    const Ativo* a = procurar_ativo(tabela, caminho);
    if (a == nullptr) return std::nullopt;
    AtivoServido s{std::string(a->caminho), tipo_mime(a->caminho), {}};
    BrotliDecoderState* st = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (st == nullptr) return std::nullopt;
    const uint8_t* entrada = a->comprimido;
    size_t restante_entrada = a->tamanho;
    std::vector<uint8_t> bloco(1 << 16);
    BrotliDecoderResult r;
    // Each turn offers the whole 64 KiB block again and appends what lies before saida, which the
    // decoder moved forward. Truncated input ends the loop asking for more input, which counts as
    // failure below.
    do {
        uint8_t* saida = bloco.data();
        size_t restante_saida = bloco.size();
        r = BrotliDecoderDecompressStream(st, &restante_entrada, &entrada, &restante_saida, &saida, nullptr);
        s.corpo.insert(s.corpo.end(), bloco.data(), saida);
    } while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    BrotliDecoderDestroyInstance(st);
    if (r != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
    return s;
}

}  // namespace lumeno::contexto
