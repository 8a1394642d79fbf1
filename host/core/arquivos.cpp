// pasta_nao_gravavel and abrir_url, and the module's registration (the desktop opener).
#include "host/core/arquivos.hpp"

#include <fstream>

#include "host/core/erro_so.hpp"
#include "host/core/pasta_base.hpp"
#include "host/plataforma/abridor.hpp"

namespace lumeno::arquivos {

Resultado<json> pasta_nao_gravavel(const Argumentos&, Servicos& servicos) {
    // Every reason is an answer, never a rejection: the boot shows it and stops.
    auto base = pasta_base(servicos);
    if (!base) return json(base.texto_erro());
    const auto& pasta = base.valor();
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    if (ec) return json(pasta.string() + ": " + texto_erro_so(ec.value()));
    const auto teste = pasta / ".zelvor-escrita-teste";
    bool gravou;
    bool criou;
    {
        std::ofstream f(teste, std::ios::binary | std::ios::trunc);
        criou = f.is_open();
        f << 'x';
        f.close();
        gravou = criou && !f.fail();
    }
    // Removed whether or not the write went through, so a full disk leaves nothing.
    if (criou) std::filesystem::remove(teste, ec);
    if (!gravou) return json(pasta.string());
    return json(nullptr);
}

Resultado<json> abrir_url(const Argumentos& args, Servicos& servicos) {
    const std::string& url = args.texto("url");
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return erro("URL inválida (só http/https)");
    auto s = servicos.obter<plataforma::Abridor>().abrir_endereco(url);
    if (!s) return s.erro();
    return json(nullptr);
}

void registrar(Servicos& servicos) {
    // A test may have put its own opener in place first.
    if (!servicos.procurar<plataforma::Abridor>()) servicos.gerir<plataforma::Abridor>(plataforma::abridor_do_sistema());
    if (auto base = pasta_base(servicos)) remover_temporarios_de_conf(base.valor());
}

}  // namespace lumeno::arquivos
