// The packaged web application: every file of its build, Brotli-compressed, keyed by
// its path in the application origin ("/index.html", "/assets/…"). Entries are
// decompressed per request and never written to disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::contexto {

struct Ativo {
    std::string_view caminho;
    const unsigned char* comprimido;
    std::size_t tamanho;
};

// Sorted by caminho.
struct TabelaDeAtivos {
    const Ativo* itens;
    std::size_t quantidade;
};

// The table compiled into the program (generated at build time).
const TabelaDeAtivos& ativos_embutidos();

struct AtivoServido {
    std::string caminho;  // the key that answered
    std::string mime;
    std::vector<std::uint8_t> corpo;
};

// The entry that answers a request path: exact key, then + ".html", then
// + "/index.html", then "/index.html". Query and fragment are cut off first.
const Ativo* procurar_ativo(const TabelaDeAtivos& tabela, std::string_view caminho_da_requisicao);

// Lookup, decompression and MIME type; empty only when "/index.html" is missing
// or an entry does not decompress.
std::optional<AtivoServido> servir_ativo(const TabelaDeAtivos& tabela, std::string_view caminho_da_requisicao);

std::string tipo_mime(std::string_view caminho);

}  // namespace lumeno::contexto
