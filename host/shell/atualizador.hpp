// The program's updater and process restart, reached from the web application as shell
// commands. All updater commands are asynchronous; their arguments object is ignored.
//
//   plugin:updater|check      -> null when there is no newer version, else
//                                {"version", "currentVersion", "body", "date"}
//   plugin:updater|download   -> null once the package of the last check is downloaded and
//                                its signature holds; emits "updater://download" events:
//                                  {"event": "Started",  "data": {"contentLength": n | null}}
//                                  {"event": "Progress", "data": {"chunkLength": n}}  (pieces
//                                    of at least 64 KiB, the last one shorter)
//                                  {"event": "Finished"}
//   plugin:updater|install    -> null once the downloaded package is installed
//   plugin:updater|download_and_install -> both, with the same events
//   plugin:process|restart    -> starts the program again (inline; the guard is released first)
//
// The manifest at <update host>/beta/latest.json is {"version", "notes", "pub_date",
// "platforms": {"linux-x86_64": {"url", "signature"}}} or the same with "url" and
// "signature" at the top; HTTP 204 means no update. A version counts only when its
// semantic-version precedence is above the running one. "signature" is a minisign
// signature of the package (the text of its file, or that text in base64), checked
// against the build's public key; nothing is installed unless it holds. On Linux the
// package is a gzip ustar archive laid over the executable's folder (pacote_linux.hpp).
// On Windows the package would be an installer run passively with the installer
// arguments ("/D=<executable folder>"); that path is not built yet and answers an error.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/despacho.hpp"
#include "host/core/resultado.hpp"

namespace lumeno::atualizador {

using nlohmann::json;

struct AjustesDoAtualizador {
    std::string endpoint;       // manifest address
    std::string chave_publica;  // base64 of a minisign public-key file
    std::string versao_atual;
    std::string plataforma;     // manifest key of this build, e.g. "linux-x86_64"
    std::optional<std::filesystem::path> pasta_do_programa;
    std::vector<std::string> argumentos_instalador;  // Windows installer ("/D=<folder>")
    bool http_local = false;    // plain http allowed to loopback addresses
};

// The manifest key of the running build ("linux-x86_64", "linux-aarch64", …).
std::string plataforma_atual();

struct AtualizacaoDisponivel {
    std::string versao, notas, data, url, assinatura;
};

using AoProgresso = std::function<void(const json& evento)>;

class Atualizador {
public:
    explicit Atualizador(AjustesDoAtualizador ajustes);

    Resultado<std::optional<AtualizacaoDisponivel>> verificar();
    Status baixar(const AoProgresso& ao_progresso);
    Status instalar();

    const AjustesDoAtualizador& ajustes() const { return ajustes_; }

private:
    AjustesDoAtualizador ajustes_;
    std::mutex mutex_;  // one operation at a time
    std::optional<AtualizacaoDisponivel> pendente_;
    std::vector<std::uint8_t> pacote_;  // downloaded and verified
};

// Reads a manifest answer: nullopt for "no newer version".
Resultado<std::optional<AtualizacaoDisponivel>> ler_manifesto(long status, const std::string& corpo,
                                                             const std::string& versao_atual,
                                                             const std::string& plataforma);

// Settings of the program: the built-in configuration, the build's key, the executable's folder.
AjustesDoAtualizador ajustes_do_programa(const Servicos& servicos);

// Registers the updater and restart commands; uses the Atualizador managed in the
// services, or manages one built from ajustes_do_programa.
void registrar(Despachante& despachante);

}  // namespace lumeno::atualizador
