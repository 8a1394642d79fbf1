// append_log and abrir_pasta_logs: one file per channel in a folder per day under
// logs/. The date and name become path components, so only a plain set of characters
// gets through (no dots, no separators).
#include "host/core/arquivos.hpp"
#include "host/core/erro_so.hpp"
#include "host/core/pasta_base.hpp"
#include "host/plataforma/abridor.hpp"
#include "host/plataforma/arquivo_local.hpp"

namespace lumeno::arquivos {

bool nome_de_log_valido(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

Resultado<json> append_log(const Argumentos& args, Servicos& servicos) {
    auto base = pasta_base(servicos);
    if (!base) return base.erro();
    const std::string& data = args.texto("date");
    const std::string& nome = args.texto("name");
    if (!nome_de_log_valido(data) || !nome_de_log_valido(nome)) return erro("data/nome de log inválidos");
    auto pasta = base.valor() / "logs" / data;
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    if (ec) return erro(texto_erro_so(ec.value()));
    // Line and separator in one append, so entries of two writers never interleave.
    auto s = plataforma::anexar_ao_arquivo(pasta / (nome + ".log"), args.texto("line") + "\n\n");
    if (!s) return s.erro();
    return json(nullptr);
}

Resultado<json> abrir_pasta_logs(const Argumentos&, Servicos& servicos) {
    auto base = pasta_base(servicos);
    if (!base) return base.erro();
    auto pasta = base.valor() / "logs";
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    if (ec) return erro(texto_erro_so(ec.value()));
    auto s = servicos.obter<plataforma::Abridor>().abrir_pasta(pasta);
    if (!s) return s.erro();
    return json(nullptr);
}

}  // namespace lumeno::arquivos
