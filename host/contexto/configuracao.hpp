// The configuration built into the program: identity and version, the one window,
// the updater's settings, the grants of the shell's own commands and the packaged
// web application. Nothing is read from a configuration file at start.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace lumeno::contexto {

struct Identidade {
    std::string nome_produto;
    std::string programa;
    std::string versao;
    std::string identificador;
    std::string pacote;
    std::string autores;
    std::string descricao;
};

struct ConfigJanela {
    std::string rotulo;
    std::string titulo;
    std::string conteudo;  // path of the page in the application origin
    int largura = 0;
    int altura = 0;
    bool centralizada = false;
    bool redimensionavel = false;
    bool maximizavel = false;
    bool minimizavel = false;
    bool fechavel = false;
    bool focada = false;
    bool visivel = false;
    bool decorada = false;
    bool zoom_por_atalho = false;
    bool armazenamento_persistente = false;
    std::string origem_de_video;  // https origin whose pages the tutorial player frame may show
};

struct ConfigAtualizador {
    std::string endpoint;       // manifest address
    std::string chave_publica;  // base64 text of a minisign public-key file
    std::string modo_instalacao;
    std::vector<std::string> argumentos_instalador;
};

struct Configuracao {
    Identidade identidade;
    ConfigJanela janela;
    ConfigAtualizador atualizador;
    std::set<std::string> permissoes;  // granted shell commands as "grupo|comando"
};

// Builds the whole value; called once, on the configuration thread of start-up.
Configuracao contexto_gerado();

// The granted shell commands, by group, as the grant table lists them.
std::set<std::string> comandos_do_shell_permitidos();

}  // namespace lumeno::contexto
