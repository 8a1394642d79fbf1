#include "host/shell/programa.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/contexto/configuracao.hpp"
#include "host/core/identidade.hpp"
#include "host/core/inicio.hpp"
#include "host/core/processo.hpp"
#include "host/dados/comandos.hpp"
#include "host/plataforma/caminhos.hpp"
#include "host/plataforma/instancia_unica.hpp"
#include "host/plataforma/linha_de_execucao.hpp"
#include "host/plataforma/programa.hpp"
#include "host/shell/comandos_do_shell.hpp"
#include "host/shell/executor_gtk.hpp"
#include "host/shell/janela.hpp"
#include "host/shell/pintura_da_web.hpp"

namespace lumeno {

namespace {

constexpr int codigo_de_falha = 101;
constexpr std::size_t pilha_da_configuracao = 8u << 20;

// Restart: the guard is released first, so the new run takes the name instead of
// handing over to the process it replaces.
class ControleDoPrograma final : public ControleDoProcesso {
public:
    ControleDoPrograma(std::vector<std::string> argumentos, plataforma::GuardaDeInstancia* guarda)
        : argumentos_(std::move(argumentos)), guarda_(guarda) {}
    void reiniciar() override {
        if (guarda_) guarda_->liberar();
        auto st = plataforma::substituir_pelo_programa(argumentos_);
        std::fprintf(stderr, "lumeno: não foi possível reiniciar: %s\n", st.texto_erro().c_str());
    }

private:
    std::vector<std::string> argumentos_;
    plataforma::GuardaDeInstancia* guarda_;
};

}  // namespace

int executar_programa(int argc, char** argv) {
    // before the first thread: the web process inherits the environment as it is now
    shell::escolher_pintura_da_web();
    std::optional<contexto::Configuracao> configuracao;
    std::string falha;
    auto criada = plataforma::executar_em_thread(pilha_da_configuracao, "criar-contexto", [&] {
        try {
            configuracao = contexto::contexto_gerado();
        } catch (const std::exception& e) {
            falha = e.what();
        } catch (...) {
            falha = "erro desconhecido";
        }
    });
    if (!criada.ok()) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", criada.texto_erro().c_str());
        return codigo_de_falha;
    }
    if (!configuracao) {
        std::fprintf(stderr, "failed to create the built-in configuration: %s\n", falha.c_str());
        return codigo_de_falha;
    }

    std::vector<std::string> argumentos(argv, argv + argc);
    const bool automacao = std::find(argumentos.begin() + 1, argumentos.end(), "--automation") != argumentos.end();
    // A loopback stand-in of the video host for the desktop test flows. Honoured only
    // with --automation, which already hands the whole page to the driver; a program
    // started the ordinary way has no plain-http frame at all.
    std::string video_local;
    constexpr std::string_view opcao_video_local = "--video-local=";
    for (std::size_t i = 1; automacao && i < argumentos.size(); ++i)
        if (std::string_view(argumentos[i]).substr(0, opcao_video_local.size()) == opcao_video_local)
            video_local = argumentos[i].substr(opcao_video_local.size());

    // Before gtk_init sets the locale: the identifier must not depend on the user's language.
    auto caminhos = plataforma::caminhos_do_sistema();
    std::optional<std::string> pasta;
    if (auto p = caminhos->pasta_do_executavel()) pasta = plataforma::texto_do_caminho(*p);
    configuracao->identidade.identificador =
        identidade::identificador_da_instalacao(configuracao->identidade.identificador, pasta);

    Servicos servicos;
    auto emissor = std::make_shared<EmissorDaJanela>();
    servicos.gerir<Emissor>(emissor);
    registrar_servicos(servicos, caminhos);  // the open-transaction slot first, empty

    // Touched on the GTK thread only: the guard's callback is posted there.
    JanelaPrincipal* janela_ativa = nullptr;
    auto tomada = plataforma::tomar_instancia(configuracao->identidade.identificador, argumentos,
                                              plataforma::pasta_de_trabalho(), [&janela_ativa](plataforma::SegundaInstancia) {
                                                  shell::ExecutorGtk::postar_no_gtk([&janela_ativa] {
                                                      if (janela_ativa) janela_ativa->trazer_para_frente();
                                                  });
                                              });
    std::unique_ptr<plataforma::GuardaDeInstancia> guarda;
    if (tomada.ok()) {
        if (tomada.valor().entregue) return 0;
        guarda = std::move(tomada.valor().guarda);
    } else {
        std::fprintf(stderr, "lumeno: sem guarda de instância única: %s\n", tomada.texto_erro().c_str());
    }

    if (auto arg = identidade::argumento_do_instalador(pasta)) configuracao->atualizador.argumentos_instalador.push_back(*arg);
    servicos.gerir<contexto::Configuracao>(std::make_shared<contexto::Configuracao>(*configuracao));
    servicos.gerir<ControleDoProcesso>(std::make_shared<ControleDoPrograma>(argumentos, guarda.get()));

    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "the application could not be run: cannot open the display\n");
        return codigo_de_falha;
    }
    // Never freed: a command still blocked at exit (fiscal waits without a limit) must
    // not hold the process; main ends it with _exit.
    auto* executor = new shell::ExecutorGtk();
    auto* despachante = new Despachante(servicos, *executor, configuracao->permissoes);

    OpcoesDaJanela opcoes;
    opcoes.janela = configuracao->janela;
    opcoes.identificador = configuracao->identidade.identificador;
    opcoes.versao = configuracao->identidade.versao;
    opcoes.automacao = automacao;
    opcoes.video_local = video_local;
    const char* bench = std::getenv("LUMENO_BENCH_SAIR_APOS_PINTAR");
    opcoes.sair_apos_pintar = bench != nullptr && std::strcmp(bench, "1") == 0;
    JanelaPrincipal janela(opcoes, *despachante, [&servicos] { dados::ao_perder_a_pagina(servicos); });
    registrar_comandos_do_shell(*despachante, &janela);
    emissor->ligar(&janela);
    janela_ativa = &janela;
    janela.executar();
    janela_ativa = nullptr;
    emissor->ligar(nullptr);
    return 0;
}

}  // namespace lumeno
