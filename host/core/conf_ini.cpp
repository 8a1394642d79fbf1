// read_conf_ini and write_conf_ini: conf.ini read and written whole. The settings
// service must be able to tell a missing file (first run) from one it cannot read,
// because it refuses to overwrite the latter.
#include "host/core/arquivos.hpp"
#include "host/core/erro_so.hpp"
#include "host/core/pasta_base.hpp"
#include "host/core/utf8.hpp"
#include "host/plataforma/arquivo_local.hpp"

namespace lumeno::arquivos {

void remover_temporarios_de_conf(const std::filesystem::path& base) {
    // ".conf.ini.<10 letters or digits>.tmp": what a write killed before its rename leaves.
    auto do_escritor = [](const std::string& n) {
        const std::string prefixo = ".conf.ini.", sufixo = ".tmp";
        if (n.size() != prefixo.size() + 10 + sufixo.size() || !n.starts_with(prefixo) || !n.ends_with(sufixo))
            return false;
        for (std::size_t i = prefixo.size(); i < prefixo.size() + 10; ++i)
            if (!((n[i] >= 'a' && n[i] <= 'z') || (n[i] >= '0' && n[i] <= '9'))) return false;
        return true;
    };
    std::error_code ec;
    for (std::filesystem::directory_iterator it(base, ec), fim; !ec && it != fim; it.increment(ec)) {
        std::error_code e;
        if (do_escritor(it->path().filename().string()) && it->symlink_status(e).type() != std::filesystem::file_type::directory)
            std::filesystem::remove(it->path(), e);
    }
}

Resultado<json> read_conf_ini(const Argumentos&, Servicos& servicos) {
    auto base = pasta_base(servicos);
    if (!base) return json(nullptr);
    auto lido = plataforma::ler_arquivo(base.valor() / "conf.ini");
    if (!lido) return lido.erro();
    if (!lido.valor()) return json(nullptr);
    // A byte-order mark stays: the settings reader treats it as a blank.
    if (!utf8_valido(*lido.valor())) return erro("stream did not contain valid UTF-8");
    return json(std::move(*lido.valor()));
}

Resultado<json> write_conf_ini(const Argumentos& args, Servicos& servicos) {
    auto base = pasta_base(servicos);
    if (!base) return base.erro();
    std::error_code ec;
    std::filesystem::create_directories(base.valor(), ec);
    if (ec) return erro(texto_erro_so(ec.value()));
    // Replaced atomically: a crash mid-write must never leave a truncated conf.ini,
    // which the next start would read as defaults and then overwrite.
    auto s = plataforma::substituir_arquivo(base.valor() / "conf.ini", args.texto("content"));
    if (!s) return s.erro();
    return json(nullptr);
}

}  // namespace lumeno::arquivos
