// The eight store commands. Each checks its names first, then the product id, and
// answers the first failing check's text; the file steps live in armazem.cpp.
#include "host/imagens/comandos.hpp"

#include <memory>

#include "host/core/utf8.hpp"
#include "host/imagens/ajustes.hpp"
#include "host/imagens/armazem.hpp"
#include "host/imagens/nomes.hpp"

namespace lumeno::imagens {

namespace {


// Turns the outcome of a file step that yields no data into a command's answer: the error passes
// through unchanged, and success becomes JSON null.
Resultado<json> como_json(const Status& s) {
    if (!s) return s.erro();
    return json(nullptr);
}

}  // namespace

Resultado<json> img_salvar(const Argumentos& args, Servicos& servicos) {
    // The trimmed name that comes back, not the raw argument, is used from here on, so "  foto.jpg
    // " is stored as "foto.jpg".
    auto nome = validar_nome_arquivo(args.texto("arquivo"));
    if (!nome) return nome.erro();
    auto pasta = pasta_imagens_produto(servicos, args.inteiro("produtoId"));
    if (!pasta) return pasta.erro();
    return como_json(gravar_por_parcial(pasta.valor(), nome.valor(), args.bytes("bytes")));
}

Resultado<json> img_ler(const Argumentos& args, Servicos& servicos) {
    auto nome = validar_nome_arquivo(args.texto("arquivo"));
    if (!nome) return nome.erro();
    auto pasta = pasta_imagens_produto(servicos, args.inteiro("produtoId"));
    if (!pasta) return pasta.erro();
    // The validated name is UTF-8 text. Building a path straight from a std::string would read it
    // in the platform's narrow encoding, which on Windows need not be UTF-8.
    auto texto = ler_em_base64(pasta.valor() / caminho_de_utf8(nome.valor()));
    if (!texto) return texto.erro();
    return json(std::move(texto.valor()));
}

// With no file name to check, a bad id is the first possible failure. A product that has no folder
// yet answers an empty list, not an error.
Resultado<json> img_listar(const Argumentos& args, Servicos& servicos) {
    auto pasta = pasta_imagens_produto(servicos, args.inteiro("produtoId"));
    if (!pasta) return pasta.erro();
    auto nomes = listar_arquivos(pasta.valor());
    if (!nomes) return nomes.erro();
    return json(nomes.valor());
}

Resultado<json> img_remover(const Argumentos& args, Servicos& servicos) {
    auto nome = validar_nome_arquivo(args.texto("arquivo"));
    if (!nome) return nome.erro();
    auto pasta = pasta_imagens_produto(servicos, args.inteiro("produtoId"));
    if (!pasta) return pasta.erro();
    return como_json(remover_arquivo(pasta.valor() / caminho_de_utf8(nome.valor())));
}

// "de" is checked before "para", so "a:b" to "c/d" is refused quoting "a:b". Both paths are joined
// to the same product folder, and neither name can hold a separator, so a rename can't move a file
// to another product.
Resultado<json> img_renomear(const Argumentos& args, Servicos& servicos) {
    auto de = validar_nome_arquivo(args.texto("de"));
    if (!de) return de.erro();
    auto para = validar_nome_arquivo(args.texto("para"));
    if (!para) return para.erro();
    auto pasta = pasta_imagens_produto(servicos, args.inteiro("produtoId"));
    if (!pasta) return pasta.erro();
    return como_json(renomear_arquivo(pasta.valor() / caminho_de_utf8(de.valor()), pasta.valor() / caminho_de_utf8(para.valor())));
}

Resultado<json> img_remover_produto(const Argumentos& args, Servicos& servicos) {
    auto pasta = pasta_imagens_produto(servicos, args.inteiro("produtoId"));
    if (!pasta) return pasta.erro();
    return como_json(remover_pasta(pasta.valor()));
}

Resultado<json> img_produtos_com_pasta(const Argumentos&, Servicos& servicos) {
    auto base = pasta_base(servicos);
    if (!base) return base.erro();
    auto ids = produtos_com_pasta(base.valor() / "img");
    if (!ids) return ids.erro();
    return json(ids.valor());
}

// The file name is the fixed "logo", without extension, so there is no argument to validate.
Resultado<json> logo_ler(const Argumentos&, Servicos& servicos) {
    auto pasta = pasta_logo(servicos);
    if (!pasta) return pasta.erro();
    auto texto = ler_em_base64(pasta.valor() / "logo");
    if (!texto) return texto.erro();
    return json(std::move(texto.valor()));
}

void registrar(Servicos& servicos) { servicos.gerir<AjustesDownload>(std::make_shared<AjustesDownload>()); }

}  // namespace lumeno::imagens
