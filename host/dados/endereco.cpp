#include "host/dados/endereco.hpp"

#include <system_error>

#include "host/dados/valores.hpp"
#include "host/plataforma/caminhos.hpp"

namespace lumeno::dados {

Resultado<std::string> endereco_do_banco(Servicos& servicos) {
    auto base = servicos.obter<plataforma::Caminhos>().pasta_do_executavel();
    if (!base || base->empty()) return erro("pasta de dados do PDV: sem diretório do executável");
    const auto pasta = *base / "db";
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    // generic_string writes the platform's own separators as "/": backslashes on
    // Windows. On Linux a backslash is an ordinary character of a file name, and
    // replacing it would name another file.
    // The UTF-8 form: a Windows path's narrow string would be in the ANSI code page.
    const std::u8string nome = (pasta / "data.db").generic_u8string();
    return "sqlite:" + utf8_com_substituicao(std::string(nome.begin(), nome.end()));
}

Resultado<std::filesystem::path> arquivo_do_endereco(const std::string& endereco) {
    const std::string prefixo = "sqlite:";
    if (endereco.rfind(prefixo, 0) != 0) return erro("endereço de banco inválido: " + endereco);
    std::string caminho = endereco.substr(prefixo.size());
    if (caminho.rfind("//", 0) == 0) caminho.erase(0, 2);
    std::filesystem::path p(caminho);
    if (caminho.empty() || !p.is_absolute()) return erro("endereço de banco inválido: " + endereco);
    return p;
}

}  // namespace lumeno::dados
