// The two download commands: fetch, check that the body looks like an image, then
// store it through the same partial-file rule as a save. They run on the worker pool.
#include <string>

#include "host/core/utf8.hpp"
#include "host/imagens/ajustes.hpp"
#include "host/imagens/armazem.hpp"
#include "host/imagens/assinatura.hpp"
#include "host/imagens/cliente_http.hpp"
#include "host/imagens/comandos.hpp"
#include "host/imagens/nomes.hpp"

namespace lumeno::imagens {

namespace {

// Read in place: the roots alone are some 200 KB of text, too much to copy per picture.
const AjustesDownload& ajustes_de(const Servicos& servicos) {
    if (auto* a = servicos.procurar<AjustesDownload>()) return *a;
    static const AjustesDownload padrao;
    return padrao;
}

}  // namespace

Resultado<json> img_baixar(const Argumentos& args, Servicos& servicos) {
    // The name is checked before the address, and the id only after the download.
    auto nome = validar_nome_arquivo(args.texto("arquivo"));
    if (!nome) return nome.erro();
    auto url = aparar_unicode(args.texto("url"));
    if (url.empty()) return erro("url vazia");

    const auto& ajustes = ajustes_de(servicos);
    auto corpo = obter({std::string(url), ajustes.limite_imagem, ajustes.raizes.texto(), ajustes.maximo_corpo, ajustes.raizes.versao()});
    if (!corpo) return corpo.erro();
    if (!parece_imagem(corpo.valor()))
        return erro("resposta não é imagem (primeiros bytes: " + primeiros_bytes(corpo.valor()) + ")");

    auto pasta = pasta_imagens_produto(servicos, args.inteiro("produtoId"));
    if (!pasta) return pasta.erro();
    auto gravado = gravar_por_parcial(pasta.valor(), nome.valor(), corpo.valor());
    if (!gravado) return gravado.erro();
    return json(nullptr);
}

Resultado<json> logo_baixar(const Argumentos& args, Servicos& servicos) {
    auto url = aparar_unicode(args.texto("url"));
    if (url.empty()) return erro("url vazia");

    const auto& ajustes = ajustes_de(servicos);
    auto corpo = obter({std::string(url), ajustes.limite_logo, ajustes.raizes.texto(), ajustes.maximo_corpo, ajustes.raizes.versao()});
    if (!corpo) return corpo.erro();
    if (!parece_imagem(corpo.valor())) return erro("a resposta não é imagem");

    auto pasta = pasta_logo(servicos);
    if (!pasta) return pasta.erro();
    auto gravado = gravar_por_parcial(pasta.valor(), "logo", corpo.valor());
    if (!gravado) return gravado.erro();
    return json(nullptr);
}

}  // namespace lumeno::imagens
