/*
 * Carries an update from the manifest to the installed program in three steps that must run in
 * order: verificar finds a newer version, baixar fetches and verifies its package, instalar
 * verifies it again and unpacks it. The steps share the pending update and the package bytes, both
 * guarded by one mutex held for the whole step, network time included. The package is filled only
 * after its signature holds and is emptied whenever the pending update changes. registrar exposes
 * the steps as commands and sends download progress to the page as events.
 */
#include "host/shell/atualizador.hpp"

#include <memory>

#include "host/contexto/configuracao.hpp"
#include "host/core/emissor.hpp"
#include "host/core/processo.hpp"
#include "host/plataforma/caminhos.hpp"
#include "host/seguranca/minisign.hpp"
#include "host/seguranca/segredos.hpp"
#include "host/shell/baixador_https.hpp"
#include "host/shell/pacote_linux.hpp"
#include "host/shell/versao_semantica.hpp"

namespace lumeno::atualizador {

namespace {

// Byte limits for the two downloads: 1 MiB for a manifest and 512 MiB for a package, which is held
// in memory whole.
constexpr std::size_t kLimiteManifesto = 1 << 20;
constexpr std::size_t kLimitePacote = std::size_t(512) << 20;
constexpr std::size_t kPedacoDoProgresso = 64 << 10;
constexpr const char* kEvento = "updater://download";

// A missing key and a value of another type both read as empty, so a badly typed manifest field
// does not throw; callers test for empty where the field is required.
std::string texto_ou_vazio(const json& o, const char* chave) {
    auto it = o.find(chave);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The key is parsed at each call, so a malformed one shows up as an error when a package is
// checked, not when the updater is built.
Status conferir(const AjustesDoAtualizador& a, const AtualizacaoDisponivel& u, const std::vector<std::uint8_t>& dados) {
    auto chave = seguranca::ler_chave_publica_minisign(a.chave_publica);
    if (!chave.ok()) return chave.erro();
    auto r = seguranca::conferir_minisign(chave.valor(), u.assinatura, dados.data(), dados.size());
    if (!r.ok()) return r.erro();
    return sucesso();
}

}  // namespace

// The result is looked up as a key under the manifest's "platforms", for example "linux-x86_64",
// so its spelling has to match what the server publishes.
std::string plataforma_atual() {
#if defined(__x86_64__) || defined(_M_X64)
    const char* arq = "x86_64";
#elif defined(__aarch64__)
    const char* arq = "aarch64";
#elif defined(__i386__)
    const char* arq = "i686";
#elif defined(__arm__)
    const char* arq = "armv7";
#else
    const char* arq = "desconhecida";
#endif
#if defined(_WIN32)
    return std::string("windows-") + arq;
#else
    return std::string("linux-") + arq;
#endif
}

// Separates "nothing to install", a success holding an empty optional, from an error. Status 204
// and a version that is not newer give the former; any other status outside 200 to 299 and a
// malformed manifest give the latter.
Resultado<std::optional<AtualizacaoDisponivel>> ler_manifesto(long status, const std::string& corpo,
                                                             const std::string& versao_atual,
                                                             const std::string& plataforma) {
    if (status == 204) return std::optional<AtualizacaoDisponivel>();
    if (status < 200 || status >= 300) return erro("servidor de atualização respondeu HTTP " + std::to_string(status));
    // The false argument turns off exceptions: broken JSON comes back as a discarded value, tested
    // next.
    json m = json::parse(corpo, nullptr, false);
    if (m.is_discarded() || !m.is_object()) return erro("manifesto de atualização inválido");
    AtualizacaoDisponivel u;
    u.versao = texto_ou_vazio(m, "version");
    auto remota = ler_versao(u.versao);
    if (!remota) return erro("manifesto de atualização: versão inválida: " + u.versao);
    auto atual = ler_versao(versao_atual);
    if (!atual) return erro("versão do programa inválida: " + versao_atual);
    // An equal version compares as 0 and is no update. Since this comes before the platform
    // lookup, an old manifest without a package for this platform is not an error.
    if (comparar_versoes(*remota, *atual) <= 0) return std::optional<AtualizacaoDisponivel>();
    u.notas = texto_ou_vazio(m, "notes");
    u.data = texto_ou_vazio(m, "pub_date");
    // Address and signature come from the top level unless the manifest has "platforms"; then this
    // platform's entry must exist, with no fallback to the top level.
    const json* alvo = &m;
    if (auto p = m.find("platforms"); p != m.end()) {
        if (!p->is_object() || !p->contains(plataforma) || !(*p)[plataforma].is_object())
            return erro("a atualização " + u.versao + " não tem pacote para " + plataforma);
        alvo = &(*p)[plataforma];
    }
    u.url = texto_ou_vazio(*alvo, "url");
    u.assinatura = texto_ou_vazio(*alvo, "signature");
    if (u.url.empty() || u.assinatura.empty())
        return erro("manifesto de atualização sem endereço ou assinatura do pacote");
    return std::optional<AtualizacaoDisponivel>(std::move(u));
}

Atualizador::Atualizador(AjustesDoAtualizador ajustes) : ajustes_(std::move(ajustes)) {}

Resultado<std::optional<AtualizacaoDisponivel>> Atualizador::verificar() {
    std::lock_guard<std::mutex> l(mutex_);
    auto r = buscar(ajustes_.endpoint, ajustes_.http_local, kLimiteManifesto, 30);
    if (!r.ok()) return erro("verificação de atualização: " + r.texto_erro());
    const auto& corpo = r.valor().corpo;
    auto u = ler_manifesto(r.valor().status, std::string(corpo.begin(), corpo.end()), ajustes_.versao_atual,
                           ajustes_.plataforma);
    if (!u.ok()) return u.erro();
    // Reached only with a readable answer, so a failed check leaves an earlier pending update and
    // its package in place. A successful one drops the old package, which belongs to the previous
    // signature, and clears the pending update when there is none.
    pendente_ = u.valor();
    pacote_.clear();
    return u;
}

// The progress callback runs while the mutex is held, so it must not call verificar, baixar or
// instalar on this object: std::mutex is not recursive.
Status Atualizador::baixar(const AoProgresso& ao_progresso) {
    std::lock_guard<std::mutex> l(mutex_);
    if (!pendente_) return erro("nenhuma atualização disponível para baixar");
    // Emptied before the transfer, so a download that fails at any point leaves nothing for
    // instalar to accept.
    pacote_.clear();
    std::size_t acumulado = 0;
    auto emitir = [&](json e) {
        if (ao_progresso) ao_progresso(e);
    };
    Recepcao rec;
    rec.ao_iniciar = [&](std::optional<std::uint64_t> tam) {
        emitir({{"event", "Started"}, {"data", {{"contentLength", tam ? json(*tam) : json(nullptr)}}}});
    };
    // Groups small reads into events of at least 64 KiB. With reads of 30,000 bytes, the third
    // brings the sum to 90,000, past 65,536, and one event reports 90,000. chunkLength is
    // therefore the amount since the last event, not the total.
    rec.ao_receber = [&](std::size_t n) {
        acumulado += n;
        if (acumulado >= kPedacoDoProgresso) {
            emitir({{"event", "Progress"}, {"data", {{"chunkLength", acumulado}}}});
            acumulado = 0;
        }
    };
    auto r = buscar(pendente_->url, ajustes_.http_local, kLimitePacote, 3600, rec);
    if (!r.ok()) return erro("download da atualização: " + r.texto_erro());
    if (r.valor().status != 200)
        return erro("download da atualização: HTTP " + std::to_string(r.valor().status));
    // Reports the remainder below the threshold, so that the chunk lengths add up to all the bytes
    // received.
    if (acumulado > 0) emitir({{"event", "Progress"}, {"data", {{"chunkLength", acumulado}}}});
    // "Finished" is sent only after this check, so the page never sees it for a package that was
    // refused.
    auto s = conferir(ajustes_, *pendente_, r.valor().corpo);
    if (!s.ok()) return s.erro();
    pacote_ = std::move(r.valor().corpo);
    emitir({{"event", "Finished"}});
    return sucesso();
}

Status Atualizador::instalar() {
    std::lock_guard<std::mutex> l(mutex_);
    if (!pendente_ || pacote_.empty()) return erro("nenhuma atualização baixada para instalar");
    // Checked again here: the bytes about to be installed are the ones the key covers.
    auto s = conferir(ajustes_, *pendente_, pacote_);
    if (!s.ok()) return s.erro();
#if defined(_WIN32)
    return erro("instalação no Windows ainda não disponível");
#else
    if (!ajustes_.pasta_do_programa) return erro("pasta do programa desconhecida");
    // The archive is read in full before anything is installed, so an unreadable package is
    // refused before instalar_pacote runs.
    auto entradas = ler_pacote(pacote_.data(), pacote_.size());
    if (!entradas.ok()) return entradas.erro();
    auto i = instalar_pacote(entradas.valor(), *ajustes_.pasta_do_programa);
    // On failure the update and its package are kept, and instalar can be called again without a
    // new download. After success both are cleared, so a second call answers that nothing is there
    // to install.
    if (!i.ok()) return i;
    pacote_.clear();
    pendente_.reset();
    return sucesso();
#endif
}

AjustesDoAtualizador ajustes_do_programa(const Servicos& servicos) {
    AjustesDoAtualizador a;
    const contexto::Configuracao* config = servicos.procurar<contexto::Configuracao>();
    // Declared outside the if because config may point to it until the end of the function.
    contexto::Configuracao gerada;
    if (config == nullptr) {
        gerada = contexto::contexto_gerado();
        config = &gerada;
    }
    a.endpoint = config->atualizador.endpoint;
    a.versao_atual = config->identidade.versao;
    a.argumentos_instalador = config->atualizador.argumentos_instalador;
    a.chave_publica = seguranca::chave_publica_atualizacao();
    a.plataforma = plataforma_atual();
    // Without the paths service the folder stays unset, and the Linux install refuses to run.
    if (auto* c = servicos.procurar<plataforma::Caminhos>()) a.pasta_do_programa = c->pasta_do_executavel();
    if (a.argumentos_instalador.empty() && a.pasta_do_programa)
        a.argumentos_instalador.push_back("/D=" + a.pasta_do_programa->string());
    a.http_local = LUMENO_ATUALIZACAO_HTTP_LOCAL;
    return a;
}

void registrar(Despachante& despachante) {
    Servicos& servicos = despachante.servicos();
    // An updater already registered is kept, so a caller can supply one with its own settings
    // before this runs.
    if (servicos.procurar<Atualizador>() == nullptr)
        servicos.gerir<Atualizador>(std::make_shared<Atualizador>(ajustes_do_programa(servicos)));

    // Finds the emitter when a download starts. Without one the events are dropped and the
    // download goes on. The callback keeps a plain pointer, so the emitter must outlive the
    // download.
    auto progresso = [](Servicos& s) -> AoProgresso {
        Emissor* emissor = s.procurar<Emissor>();
        return [emissor](const json& e) {
            if (emissor) emissor->emitir(kEvento, e);
        };
    };
    despachante.registrar_do_shell("updater|check", {Execucao::Assincrona, [](const json&, Servicos& s) -> Resultado<json> {
        Atualizador& at = s.obter<Atualizador>();
        auto r = at.verificar();
        if (!r.ok()) return r.erro();
        // null tells the page that there is no update; a failure travels as an error instead.
        if (!r.valor()) return json(nullptr);
        const auto& u = *r.valor();
        return json{{"version", u.versao}, {"currentVersion", at.ajustes().versao_atual}, {"body", u.notas},
                    {"date", u.data}};
    }});
    despachante.registrar_do_shell("updater|download", {Execucao::Assincrona, [progresso](const json&, Servicos& s) -> Resultado<json> {
        auto r = s.obter<Atualizador>().baixar(progresso(s));
        if (!r.ok()) return r.erro();
        return json(nullptr);
    }});
    despachante.registrar_do_shell("updater|install", {Execucao::Assincrona, [](const json&, Servicos& s) -> Resultado<json> {
        auto r = s.obter<Atualizador>().instalar();
        if (!r.ok()) return r.erro();
        return json(nullptr);
    }});
    despachante.registrar_do_shell("updater|download_and_install", {Execucao::Assincrona, [progresso](const json&, Servicos& s) -> Resultado<json> {
        Atualizador& at = s.obter<Atualizador>();
        auto b = at.baixar(progresso(s));
        if (!b.ok()) return b.erro();
        // The mutex is free between the two calls, so instalar relies on its own checks of the
        // state it finds, not on what baixar left.
        auto i = at.instalar();
        if (!i.ok()) return i.erro();
        return json(nullptr);
    }});
    // None of the updater commands calls for a restart; the page asks for it here. The lookup may
    // find no process control, which is answered as an error.
    despachante.registrar_do_shell("process|restart", {Execucao::Imediata, [](const json&, Servicos& s) -> Resultado<json> {
        ControleDoProcesso* p = s.procurar<ControleDoProcesso>();
        if (p == nullptr) return erro("reinício do programa indisponível");
        p->reiniciar();
        return json(nullptr);
    }});
}

}  // namespace lumeno::atualizador
