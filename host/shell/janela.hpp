// The program's one window: a GTK window holding the web view of the application
// origin, the command channel into it, the hardening around it (only the app's top
// frame may call the host, the main frame never leaves the application origin, frames
// inside it go nowhere but the video host, outside links to the system browser),
// the close request the page may prevent, and the queries and changes that the
// window commands expose. Everything here runs on the GTK thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/contexto/configuracao.hpp"
#include "host/core/despacho.hpp"
#include "host/core/emissor.hpp"
#include "host/shell/politica_de_quadros.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _JSCValue JSCValue;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace lumeno {

// The event a close request raises in the page; a listener that calls impedir()
// (or preventDefault()) while handling it keeps the window, and later destroys it
// itself after its own confirmation.
inline constexpr const char* evento_fechar_pedido = "janela-fechar-pedido";

struct OpcoesDaJanela {
    contexto::ConfigJanela janela;
    std::string identificador;  // keys the web storage folder
    std::string versao;         // reported to automation
    bool automacao = false;
    bool sair_apos_pintar = false;  // benchmarks: quit once the first page painted
    // Test runs under automation only: the loopback stand-in of the video host
    // ("http://127.0.0.1:porta"), besides the configured https one.
    std::string video_local;
};

struct Tamanho {
    int largura = 0, altura = 0;
};

class JanelaPrincipal {
public:
    JanelaPrincipal(OpcoesDaJanela opcoes, Despachante& despachante, std::function<void()> ao_perder_a_pagina);
    ~JanelaPrincipal();
    JanelaPrincipal(const JanelaPrincipal&) = delete;
    JanelaPrincipal& operator=(const JanelaPrincipal&) = delete;

    // Shows the window and loads the application; returns when the window is gone.
    void executar();

    bool existe() const { return janela_ != nullptr; }

    // Second start: leave the minimised state, show, take the focus.
    void trazer_para_frente();

    // Host → page events (GTK thread), only while the application origin is loaded.
    // quando_entregue receives whether a listener prevented the default (false when
    // the page could not be reached).
    void emitir(const std::string& evento, const nlohmann::json& carga,
                std::function<void(bool impedido)> quando_entregue = nullptr);

    // Window control, sizes in logical pixels where set, physical where read.
    void pedir_fechamento();
    void destruir();
    void definir_tamanho(Tamanho logico);
    void definir_redimensionavel(bool sim);
    bool redimensionavel() const;
    void centralizar();
    void maximizar();
    void desmaximizar();
    bool maximizada() const;
    Tamanho tamanho_interno() const;
    Tamanho tamanho_externo() const;
    double fator_de_escala() const;
    nlohmann::json monitor_atual() const;  // null without a monitor

private:
    void montar();
    void ao_receber(JSCValue* valor, WebKitScriptMessageReply* resposta);
    void ao_receber_pedido(WebKitURISchemeRequest* pedido);

    OpcoesDaJanela opcoes_;
    shell::PoliticaDeQuadros quadros_;
    Despachante& despachante_;
    std::function<void()> ao_perder_a_pagina_;
    std::string token_;
    std::function<void(WebKitURISchemeRequest*)> canal_do_esquema_;
    GtkWidget* janela_ = nullptr;
    WebKitWebView* visao_ = nullptr;
    WebKitWebContext* contexto_ = nullptr;
    int carregamentos_ = 0;
    bool maximizada_ = false;
    bool pintada_ = false;

    friend struct Sinais;
};

// Host → page events for commands, from any thread; dropped while there is no window.
class EmissorDaJanela final : public Emissor {
public:
    void ligar(JanelaPrincipal* janela) { janela_ = janela; }
    void emitir(const std::string& evento, const nlohmann::json& carga) override;

private:
    JanelaPrincipal* janela_ = nullptr;  // read on the GTK thread only
};

}  // namespace lumeno
