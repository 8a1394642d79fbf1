#include "host/impressao/texto.hpp"

#include "host/core/utf8.hpp"

namespace lumeno::impressao {

std::vector<std::string> linhas_da_saida(std::string_view bytes) {
    const std::string texto = utf8_com_substituicao(bytes);
    std::vector<std::string> linhas;
    size_t inicio = 0;
    while (inicio <= texto.size()) {
        size_t lf = texto.find('\n', inicio);
        size_t fim = lf == std::string::npos ? texto.size() : lf;
        std::string_view linha(texto.data() + inicio, fim - inicio);
        if (lf != std::string::npos && !linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        std::string aparada(aparar_unicode(linha));
        if (!aparada.empty()) linhas.push_back(std::move(aparada));
        if (lf == std::string::npos) break;
        inicio = lf + 1;
    }
    return linhas;
}

}  // namespace lumeno::impressao
