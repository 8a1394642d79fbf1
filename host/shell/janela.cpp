/*
 * Builds the GTK window around one WebKit view showing the application's page, and connects that
 * page to native code. Calls come in as posted script messages or as custom scheme requests; both
 * routes check the page's origin and pass token_ to the message reader before the dispatcher runs
 * them, and its callback sends the answer. Events go out as JavaScript evaluated in the page. The
 * static callbacks in Sinais get the window as user data and apply the navigation, download and
 * closing rules. Construction builds everything, executar loads the page and blocks in the main
 * loop, and the destroy signal clears the widget pointers and ends that loop, so later calls test
 * those pointers first.
 */
#include "host/shell/janela.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/plataforma/abridor.hpp"
#include "host/plataforma/arquivo_novo.hpp"
#include "host/shell/arquivos_da_pagina.hpp"
#include "host/shell/esquema.hpp"
#include "host/shell/executor_gtk.hpp"
#include "host/shell/mensagem_do_canal.hpp"

namespace lumeno {

using namespace shell;

namespace {

// The same name registers the message handler, forms the detail of its signal and is given to the
// injected script, so all three uses must stay in step.
constexpr const char* manipulador = "lumeno";
// A page that does not answer a close request in this time is stuck: close anyway.
constexpr guint limite_do_pedido_de_fechar_s = 3;

// Compares exact prefixes, so "mailto:" addresses and the empty string put in place of a null URI
// give false.
bool endereco_da_web(const char* uri) {
    return g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://");
}

// Takes ownership of a string allocated by GLib: copies it, then frees it. Null becomes an empty
// string, which lets callers pass on results that may have failed.
std::string texto_g(gchar* p) {
    std::string s = p ? p : "";
    g_free(p);
    return s;
}

}  // namespace

// Signal trampolines; friends of the window so the callbacks stay out of the header.
struct Sinais {
    // TRUE tells WebKit that the reply is taken care of, which allows ao_receber to answer after
    // this handler has returned.
    static gboolean mensagem(WebKitUserContentManager*, JSCValue* valor, WebKitScriptMessageReply* resposta,
                             gpointer self) {
        static_cast<JanelaPrincipal*>(self)->ao_receber(valor, resposta);
        return TRUE;
    }

    // Looks at the scheme alone; whether the data belongs to the current page is decided later by
    // download_da_pagina or destino_dos_dados.
    static bool dados_da_pagina(const char* uri) { return g_str_has_prefix(uri, "blob:") || g_str_has_prefix(uri, "data:"); }

    // Returning FALSE leaves the decision to WebKit's default handling, while TRUE means it was
    // settled here. A navigation is seen twice: first as an action, before anything is fetched,
    // then as a response, when the frame and the MIME type are known.
    static gboolean politica(WebKitWebView* visao, WebKitPolicyDecision* decisao, WebKitPolicyDecisionType tipo,
                             gpointer self) {
        auto* j = static_cast<JanelaPrincipal*>(self);
        // Responses carry another decision class, so they must branch off before the cast to a
        // navigation decision below.
        if (tipo == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return resposta(visao, WEBKIT_RESPONSE_POLICY_DECISION(decisao), j);
        if (tipo != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && tipo != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decisao);
        WebKitNavigationAction* acao = webkit_navigation_policy_decision_get_navigation_action(nav);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
        if (uri == nullptr) uri = "";
        if (tipo == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // Never a second window; outside web addresses go to the user's browser.
            if (endereco_da_web(uri)) {
                auto st = plataforma::abridor_do_sistema()->abrir_endereco(uri);
                if (!st.ok()) std::fprintf(stderr, "lumeno: %s\n", st.texto_erro().c_str());
            }
            // The new window is refused whether or not the address was opened outside.
            webkit_policy_decision_ignore(decisao);
            return TRUE;
        }
        if (dados_da_pagina(uri)) {
            // The page's own data goes on to its answer, which says the frame and the type;
            // a link with a download name becomes a download in WebKit itself.
            const char* pagina = webkit_web_view_get_uri(visao);
            // With no page loaded there is nothing to compare the data with, so the navigation is
            // refused.
            if (pagina && download_da_pagina(uri, pagina)) return FALSE;
            webkit_policy_decision_ignore(decisao);
            return TRUE;
        }
        // The navigation does not say which frame it is for: what some frame may show
        // goes on, and the main frame is held to the application when its answer comes.
        if (j->quadros_.pode_mostrar(Quadro::qualquer, uri)) return FALSE;
        webkit_policy_decision_ignore(decisao);
        return TRUE;
    }

    // The main frame's own document: only the application origin replaces the page. A
    // navigation of the main frame to the video host got this far; it stops here, before
    // the document is committed, so the application stays as it was.
    static gboolean resposta(WebKitWebView* visao, WebKitResponsePolicyDecision* decisao, JanelaPrincipal* j) {
        // False for a document loading in an inner frame, which changes both the choice for page
        // data and the origin rule below.
        const bool principal = webkit_response_policy_decision_is_main_frame_main_resource(decisao);
        WebKitURIResponse* r = webkit_response_policy_decision_get_response(decisao);
        const char* uri = webkit_uri_response_get_uri(r);
        if (uri == nullptr) uri = "";
        if (dados_da_pagina(uri)) {
            const char* tipo = webkit_uri_response_get_mime_type(r);
            const char* pagina = webkit_web_view_get_uri(visao);
            // A missing type or page address is passed as an empty string, so the choice is made
            // from four values that are never null.
            switch (destino_dos_dados(principal, uri, tipo ? tipo : "", pagina ? pagina : "")) {
            case DestinoDosDados::mostrar: return FALSE;
            case DestinoDosDados::baixar: webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decisao)); return TRUE;
            case DestinoDosDados::recusar: break;
            }
            // The text is cut at 80 bytes because a data: address contains its whole content and
            // could flood the log.
            std::fprintf(stderr, "lumeno: dados recusados: %.80s\n", uri);
            webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decisao));
            return TRUE;
        }
        // Inner frames already passed the wider check in politica; the narrower rule for the main
        // frame can be applied only now that the frame is known.
        if (!principal) return FALSE;
        if (j->quadros_.pode_mostrar(Quadro::principal, uri)) return FALSE;
        std::fprintf(stderr, "lumeno: página recusada no quadro principal: %.80s\n", uri);
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decisao));
        return TRUE;
    }

    // Every download of the context passes here: only the application page's own data
    // is kept, in the user's downloads folder under a name of its own.
    static void download_iniciado(WebKitWebContext*, WebKitDownload* download, gpointer self) {
        auto* j = static_cast<JanelaPrincipal*>(self);
        const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
        // The view pointer is null once the window is destroyed, and pagina is then null too.
        const char* pagina = j->visao_ ? webkit_web_view_get_uri(j->visao_) : nullptr;
        // Every condition must hold: this view started the download, both addresses are known, and
        // the data belongs to the page. The test on pagina also covers a destroyed view, where two
        // null view pointers would compare equal.
        if (webkit_download_get_web_view(download) != j->visao_ || !uri || !pagina || !download_da_pagina(uri, pagina)) {
            std::fprintf(stderr, "lumeno: download recusado: %.80s\n", uri ? uri : "");
            webkit_download_cancel(download);
            return;
        }
        // The download object owns this state through g_object_set_data_full, so it is deleted
        // along with the download and the handlers below may use the plain pointer.
        auto* estado = new EstadoDoDownload();
        estado->janela = j;
        g_object_set_data_full(G_OBJECT(download), "lumeno-estado", estado,
                               [](gpointer p) { delete static_cast<EstadoDoDownload*>(p); });
        // The handlers run in sequence on one state: the destination fills in the path, a failure
        // records its reason, and "finished", which WebKit emits after a failure as well, reports
        // the outcome once.
        g_signal_connect(download, "decide-destination", G_CALLBACK(&Sinais::destino_do_download), estado);
        g_signal_connect(download, "failed", G_CALLBACK(&Sinais::download_falhou), estado);
        g_signal_connect(download, "finished", G_CALLBACK(&Sinais::download_terminou), estado);
    }

    // An empty erro means success, and an empty caminho means no file was reserved. sugerido keeps
    // the name as WebKit offered it, for the page, while caminho is the file really used and may
    // have another name.
    struct EstadoDoDownload {
        JanelaPrincipal* janela = nullptr;
        std::string sugerido;
        std::string caminho;
        std::string erro;
    };

    // Chooses and reserves the file before any data is written. TRUE tells WebKit that the
    // destination was handled here, also when the download has just been cancelled.
    static gboolean destino_do_download(WebKitDownload* download, gchar* sugerido, gpointer p) {
        auto* e = static_cast<EstadoDoDownload*>(p);
        e->sugerido = sugerido ? sugerido : "";
        // GLib returns null when the user has no downloads folder configured; "Downloads" in the
        // home folder is used then.
        const char* especial = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
        const std::filesystem::path pasta =
            especial ? std::filesystem::path(especial) : std::filesystem::path(g_get_home_dir()) / "Downloads";
        std::error_code ec;
        // The result is not tested, because the attempt to create the file below decides whether
        // the folder is usable.
        std::filesystem::create_directories(pasta, ec);
        // The name is taken by creating the file exclusively, so two saves at once or a
        // file already there never lose each other; the download then fills that file.
        std::string falha;
        // The callback tries to create an empty file for a candidate name and returns whether it
        // took it. falha keeps the text of the latest failed attempt for the report to the page.
        auto caminho = reservar_nome_livre(pasta, nome_seguro(e->sugerido), [&](const std::filesystem::path& c) {
            auto st = plataforma::gravar_arquivo_novo(c, nullptr, 0, 0644);
            if (!st.ok()) falha = st.texto_erro();
            return st.ok();
        });
        if (!caminho) {
            // The reason must be stored before the cancel: cancelling raises "failed", whose
            // handler fills erro only while it is empty, so the real cause is kept instead of a
            // plain cancellation message.
            e->erro = falha.empty() ? "sem nome livre em " + pasta.string() : falha;
            webkit_download_cancel(download);
            return TRUE;
        }
        e->caminho = caminho->string();
        // The destination is given as a file URI, so a space or an accent in the path has to be
        // escaped first.
        gchar* destino = g_filename_to_uri(e->caminho.c_str(), nullptr, nullptr);
        // Needed because the reservation has already created the file; without it WebKit would
        // refuse to write over an existing destination.
        webkit_download_set_allow_overwrite(download, TRUE);
        webkit_download_set_destination(download, destino);
        g_free(destino);
        return TRUE;
    }

    static void download_falhou(WebKitDownload*, GError* erro, gpointer p) {
        auto* e = static_cast<EstadoDoDownload*>(p);
        // The first reason wins, so an error recorded while choosing the destination is not
        // replaced by the one that follows from the cancel.
        if (e->erro.empty()) e->erro = erro && erro->message ? erro->message : "falha ao salvar";
    }

    static void download_terminou(WebKitDownload*, gpointer p) {
        auto* e = static_cast<EstadoDoDownload*>(p);
        // After the window is destroyed there is no page left to tell.
        if (!e->janela->existe()) return;
        if (e->erro.empty()) {
            e->janela->emitir(evento_arquivo_salvo, {{"nome", e->sugerido}, {"caminho", e->caminho}});
            return;
        }
        // the reserved name goes away with the failed save
        if (!e->caminho.empty()) {
            std::error_code ec;
            // Removes the file only if it is still empty. When the size cannot be read, file_size
            // returns the largest value and sets ec, so nothing is deleted on a failed query.
            if (std::filesystem::file_size(e->caminho, ec) == 0 && !ec) std::filesystem::remove(e->caminho, ec);
        }
        e->janela->emitir(evento_arquivo_nao_salvo, {{"nome", e->sugerido}, {"erro", e->erro}});
    }

    // Null means no view is created, so a window request that reaches this signal still opens
    // nothing.
    static GtkWidget* criar(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

    static void carga(WebKitWebView*, WebKitLoadEvent evento, gpointer self) {
        // The first commit raises carregamentos_ to 1 and calls nothing; a reload raises it to 2
        // and runs ao_perder_a_pagina_.
        auto* j = static_cast<JanelaPrincipal*>(self);
        if (evento == WEBKIT_LOAD_COMMITTED) {
            // Every document after the first replaces the page (reload): what it held
            // open natively must not outlive it. Counted at the commit, not the start, so
            // a load the policy stops before its document (a main-frame navigation to the
            // video host) does not cost the page what it holds.
            if (++j->carregamentos_ > 1 && j->ao_perder_a_pagina_) j->ao_perder_a_pagina_();
        } else if (evento == WEBKIT_LOAD_FINISHED && j->opcoes_.sair_apos_pintar && !j->pintada_) {
            // Set before the script starts, so a later load cannot begin the paint-and-exit
            // sequence again.
            j->pintada_ = true;
            // The first animation callback runs before its frame is painted, so a second one is
            // awaited to let a frame go by. Control then passes through quadros_prontos and
            // desenhou to destruir.
            webkit_web_view_call_async_javascript_function(
                j->visao_, "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))); return 1;",
                -1, nullptr, nullptr, nullptr, nullptr, &Sinais::quadros_prontos, j);
        }
    }

    static void quadros_prontos(GObject* fonte, GAsyncResult* res, gpointer self) {
        // The value itself is not needed. A script error gives null and the sequence goes on, so a
        // failing page does not prevent the exit.
        JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(fonte), res, nullptr);
        if (v) g_object_unref(v);
        auto* j = static_cast<JanelaPrincipal*>(self);
        // The window may have been destroyed while the script was waiting.
        if (!j->visao_) return;
        // Connected after the default handler so that it runs once the view has drawn; the redraw
        // queued next makes sure a draw happens even if the page is static.
        g_signal_connect_after(j->visao_, "draw", G_CALLBACK(&Sinais::desenhou), j);
        gtk_widget_queue_draw(GTK_WIDGET(j->visao_));
    }

    // Destroying the widget inside its own draw signal would pull it away while GTK is using it,
    // so this waits for the loop to be idle. FALSE lets drawing continue.
    static gboolean desenhou(GtkWidget*, cairo_t*, gpointer self) {
        g_idle_add(
            [](gpointer p) -> gboolean {
                static_cast<JanelaPrincipal*>(p)->destruir();
                return G_SOURCE_REMOVE;
            },
            self);
        return FALSE;
    }

    static gboolean processo_web_terminou(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
        auto* j = static_cast<JanelaPrincipal*>(self);
        // A lost web process takes the page's state with it just as a reload does, so the same
        // callback runs.
        if (j->ao_perder_a_pagina_) j->ao_perder_a_pagina_();
        return FALSE;
    }

    // TRUE stops GTK's default response to a close request, which is to destroy the window at
    // once.
    static gboolean apagar(GtkWidget*, GdkEvent*, gpointer self) {
        static_cast<JanelaPrincipal*>(self)->pedir_fechamento();
        return TRUE;  // the page decides
    }

    // Runs however the window is destroyed. The view is a child and goes with it, so both pointers
    // are cleared together; quitting the main loop lets executar return.
    static void destruida(GtkWidget*, gpointer self) {
        auto* j = static_cast<JanelaPrincipal*>(self);
        j->janela_ = nullptr;
        j->visao_ = nullptr;
        gtk_main_quit();
    }

    static gboolean estado(GtkWidget*, GdkEventWindowState* e, gpointer self) {
        // The window manager may change this state without a call from here, so it is tracked from
        // the event.
        static_cast<JanelaPrincipal*>(self)->maximizada_ = (e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        return FALSE;
    }

    static void automacao_iniciada(WebKitWebContext*, WebKitAutomationSession* sessao, gpointer self) {
        auto* j = static_cast<JanelaPrincipal*>(self);
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, "lumeno");
        unsigned maior = 0, menor = 0, micro = 0;
        // Parts that cannot be read stay 0: "2.5.1" gives 2, 5 and 1, while "2.5" gives 2, 5 and
        // 0.
        std::sscanf(j->opcoes_.versao.c_str(), "%u.%u.%u", &maior, &menor, &micro);
        webkit_application_info_set_version(info, guint64(maior), guint64(menor), guint64(micro));
        webkit_automation_session_set_application_info(sessao, info);
        webkit_application_info_unref(info);
        g_signal_connect(sessao, "create-web-view", G_CALLBACK(&Sinais::visao_para_automacao), j);
    }

    // Hands the automation session the window's existing view instead of a new one. WebKit accepts
    // it only if it was created as controlled by automation, which montar arranges.
    static WebKitWebView* visao_para_automacao(WebKitAutomationSession*, gpointer self) {
        return static_cast<JanelaPrincipal*>(self)->visao_;
    }
};

// quadros_ reads the opcoes_ member because the parameter has been moved from, so opcoes_ must be
// declared before quadros_ in the class. montar runs last since it uses token_ and the callbacks.
JanelaPrincipal::JanelaPrincipal(OpcoesDaJanela opcoes, Despachante& despachante,
                                 std::function<void()> ao_perder_a_pagina)
    : opcoes_(std::move(opcoes)),
      quadros_(opcoes_.janela.origem_de_video),
      despachante_(despachante),
      ao_perder_a_pagina_(std::move(ao_perder_a_pagina)),
      token_(novo_token()) {
    montar();
}

// Destroying the window fires destruida, which clears the pointers. The context is released
// afterwards because the view uses it.
JanelaPrincipal::~JanelaPrincipal() {
    if (janela_) gtk_widget_destroy(janela_);
    if (contexto_) g_object_unref(contexto_);
}

// The order follows the dependencies: the context and the content manager with its script are
// needed to create the view, and the view is then placed in the window.
void JanelaPrincipal::montar() {
    // A bad video origin is only reported; the window is still built.
    if (!quadros_.tem_video())
        std::fprintf(stderr, "lumeno: origem de vídeo inválida, o player não carrega: %s\n", opcoes_.janela.origem_de_video.c_str());
    if (!opcoes_.video_local.empty()) {
        auto st = quadros_.permitir_video_local(opcoes_.video_local);
        if (!st.ok()) std::fprintf(stderr, "lumeno: %s\n", st.texto_erro().c_str());
    }
    // Web storage persists between runs, one folder per installation.
    const std::string dados = texto_g(g_build_filename(g_get_user_data_dir(), opcoes_.identificador.c_str(), "webkit", nullptr));
    const std::string cache = texto_g(g_build_filename(g_get_user_cache_dir(), opcoes_.identificador.c_str(), "webkit", nullptr));
    // The ephemeral manager keeps site data in memory, so nothing from the page survives the run.
    WebKitWebsiteDataManager* gerente = opcoes_.janela.armazenamento_persistente
                                            ? webkit_website_data_manager_new("base-data-directory", dados.c_str(),
                                                                              "base-cache-directory", cache.c_str(), nullptr)
                                            : webkit_website_data_manager_new_ephemeral();
    contexto_ = webkit_web_context_new_with_website_data_manager(gerente);
    // The context holds its own reference, so the local one is dropped.
    g_object_unref(gerente);
    if (opcoes_.automacao) {
        webkit_web_context_set_automation_allowed(contexto_, TRUE);
        g_signal_connect(contexto_, "automation-started", G_CALLBACK(&Sinais::automacao_iniciada), this);
    }
    g_signal_connect(contexto_, "download-started", G_CALLBACK(&Sinais::download_iniciado), this);
    // The address of this member is handed to the scheme registration, so it must stay in place
    // while requests can arrive; a local variable would be gone when montar returns.
    canal_do_esquema_ = [this](WebKitURISchemeRequest* pedido) { ao_receber_pedido(pedido); };
    registrar_esquema(contexto_, &canal_do_esquema_);

    WebKitUserContentManager* conteudo = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(conteudo, manipulador, nullptr);
    g_signal_connect(conteudo, (std::string("script-message-with-reply-received::") + manipulador).c_str(),
                     G_CALLBACK(&Sinais::mensagem), this);
    // Limits the injected script to addresses under the application origin. Together with the
    // top-frame setting below, this keeps the token it carries out of embedded frames; injecting
    // at document start makes the channel available before the page's own scripts run.
    const std::string origem = std::string(origem_do_app) + "/*";
    const gchar* permitidas[] = {origem.c_str(), nullptr};
    const std::string fonte = script_do_canal(token_, manipulador);
    WebKitUserScript* script = webkit_user_script_new(fonte.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, permitidas, nullptr);
    webkit_user_content_manager_add_script(conteudo, script);
    webkit_user_script_unref(script);

    WebKitSettings* ajustes = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(ajustes, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(ajustes, FALSE);
    // The context, the content manager and the automation flag can be set only at construction,
    // hence g_object_new with properties.
    visao_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto_, "user-content-manager",
                                          conteudo, "settings", ajustes, "is-controlled-by-automation",
                                          opcoes_.automacao ? TRUE : FALSE, nullptr));
    g_object_unref(conteudo);
    g_object_unref(ajustes);
    g_signal_connect(visao_, "decide-policy", G_CALLBACK(&Sinais::politica), this);
    g_signal_connect(visao_, "create", G_CALLBACK(&Sinais::criar), this);
    g_signal_connect(visao_, "load-changed", G_CALLBACK(&Sinais::carga), this);
    g_signal_connect(visao_, "web-process-terminated", G_CALLBACK(&Sinais::processo_web_terminou), this);

    const auto& cfg = opcoes_.janela;
    janela_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(janela_), cfg.titulo.c_str());
    gtk_window_set_default_size(GTK_WINDOW(janela_), cfg.largura, cfg.altura);
    if (cfg.centralizada) gtk_window_set_position(GTK_WINDOW(janela_), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(janela_), cfg.redimensionavel);
    gtk_window_set_decorated(GTK_WINDOW(janela_), cfg.decorada);
    gtk_window_set_deletable(GTK_WINDOW(janela_), cfg.fechavel);
    gtk_window_set_accept_focus(GTK_WINDOW(janela_), TRUE);
    // This governs focus only when the window first appears; the call above keeps it able to take
    // focus later.
    gtk_window_set_focus_on_map(GTK_WINDOW(janela_), cfg.focada);
    gtk_window_set_role(GTK_WINDOW(janela_), cfg.rotulo.c_str());
    // The window becomes the owner of the view, which is why no separate release of visao_ exists.
    gtk_container_add(GTK_CONTAINER(janela_), GTK_WIDGET(visao_));
    g_signal_connect(janela_, "delete-event", G_CALLBACK(&Sinais::apagar), this);
    g_signal_connect(janela_, "destroy", G_CALLBACK(&Sinais::destruida), this);
    g_signal_connect(janela_, "window-state-event", G_CALLBACK(&Sinais::estado), this);
}

// Blocks until destruida quits the loop, and returns at once if the window is already gone.
void JanelaPrincipal::executar() {
    if (!janela_) return;
    if (opcoes_.janela.visivel) gtk_widget_show_all(janela_);
    // No separator is added, so conteudo has to bring its own leading slash.
    const std::string inicio = std::string(origem_do_app) + opcoes_.janela.conteudo;
    webkit_web_view_load_uri(visao_, inicio.c_str());
    if (opcoes_.janela.focada) {
        gtk_window_present(GTK_WINDOW(janela_));
        gtk_widget_grab_focus(GTK_WIDGET(visao_));
    }
    gtk_main();
}

void JanelaPrincipal::ao_receber(JSCValue* valor, WebKitScriptMessageReply* resposta) {
    // Only the application origin's page may call the host: the injected script (top
    // frame of the origin only) holds this run's token; the view must be on the origin.
    const char* uri = visao_ ? webkit_web_view_get_uri(visao_) : nullptr;
    if (uri == nullptr || !da_origem_do_app(uri)) {
        webkit_script_message_reply_return_error_message(resposta, "mensagem do canal recusada");
        return;
    }
    // Checked before the conversion, which would otherwise turn a number or an object into text
    // and let it through.
    if (!jsc_value_is_string(valor)) {
        webkit_script_message_reply_return_error_message(resposta, "mensagem do canal inválida: não é texto");
        return;
    }
    const std::string texto = texto_g(jsc_value_to_string(valor));
    auto chamada = ler_mensagem(texto, token_);
    if (!chamada.ok()) {
        webkit_script_message_reply_return_error_message(resposta, chamada.texto_erro().c_str());
        return;
    }
    // The dispatcher may answer after this method returns, so the reply and the script context are
    // kept alive by references that the callback releases. It must therefore run exactly once:
    // never would leak them, twice would release them twice.
    webkit_script_message_reply_ref(resposta);
    JSCContext* ctx = JSC_CONTEXT(g_object_ref(jsc_value_get_context(valor)));
    despachante_.chamar(chamada.valor().nome, std::move(chamada.valor().carga), [resposta, ctx](Resposta r) {
        JSCValue* s = jsc_value_new_string(ctx, envelope(r).c_str());
        webkit_script_message_reply_return_value(resposta, s);
        g_object_unref(s);
        webkit_script_message_reply_unref(resposta);
        g_object_unref(ctx);
    });
}

// Second route for calls, with the message text in a header and raw bytes in the body, so binary
// data need not be encoded into the text. Refusals are answered with 403, and dispatched calls
// with 200 and the envelope.
void JanelaPrincipal::ao_receber_pedido(WebKitURISchemeRequest* pedido) {
    // The same checks as a posted message: this window's view on the application
    // origin, this run's token, then the dispatcher's own grant table.
    auto recusar = [pedido](const std::string& texto) { responder_pedido(pedido, 403, texto, "text/plain; charset=utf-8"); };
    const char* uri = visao_ ? webkit_web_view_get_uri(visao_) : nullptr;
    if (uri == nullptr || !da_origem_do_app(uri) || webkit_uri_scheme_request_get_web_view(pedido) != visao_) {
        recusar("mensagem do canal recusada");
        return;
    }
    const char* metodo = webkit_uri_scheme_request_get_http_method(pedido);
    SoupMessageHeaders* cabecalhos = webkit_uri_scheme_request_get_http_headers(pedido);
    const char* cabecalho = cabecalhos ? soup_message_headers_get_one(cabecalhos, cabecalho_do_canal) : nullptr;
    // The null test comes first because building a string_view from a null pointer is undefined.
    if (metodo == nullptr || std::string_view(metodo) != "POST" || cabecalho == nullptr) {
        recusar("mensagem do canal inválida: sem chamada");
        return;
    }
    std::vector<std::uint8_t> corpo;
    // A request without a body gives null here and leaves corpo empty.
    if (GInputStream* fluxo = webkit_uri_scheme_request_get_http_body(pedido)) {
        std::uint8_t bloco[1 << 16];
        for (;;) {
            gsize lidos = 0;
            if (!g_input_stream_read_all(fluxo, bloco, sizeof bloco, &lidos, nullptr, nullptr)) break;
            corpo.insert(corpo.end(), bloco, bloco + lidos);
            // read_all fills the block unless the stream ends, so a short read marks the end. A
            // body of 100,000 bytes is read as 65,536 and then 34,464; one of exactly 65,536 takes
            // a further read of 0.
            if (lidos < sizeof bloco) break;
        }
        g_object_unref(fluxo);
    }
    // The message is percent-encoded to fit in a header. An invalid escape makes GLib return null,
    // which texto_g turns into empty text for the parser.
    const std::string texto = texto_g(g_uri_unescape_string(cabecalho, nullptr));
    auto chamada = ler_mensagem_com_corpo(texto, token_, std::move(corpo));
    if (!chamada.ok()) {
        recusar(chamada.texto_erro());
        return;
    }
    // Keeps the request alive until the dispatcher answers; the callback releases it, so it too
    // must run exactly once.
    g_object_ref(pedido);
    despachante_.chamar(chamada.valor().nome, std::move(chamada.valor().carga), [pedido](Resposta r) {
        responder_pedido(pedido, 200, envelope(r), "application/json");
        g_object_unref(pedido);
    });
}

// Calls the page's delivery function and tells quando_entregue whether it returned exactly true.
// If the page is missing or foreign, the callback runs with false before this method returns;
// otherwise it runs later from the main loop.
void JanelaPrincipal::emitir(const std::string& evento, const nlohmann::json& carga,
                             std::function<void(bool)> quando_entregue) {
    const char* uri = visao_ ? webkit_web_view_get_uri(visao_) : nullptr;
    if (uri == nullptr || !da_origem_do_app(uri)) {  // never hand the token to another page
        if (quando_entregue) quando_entregue(false);
        return;
    }
    const auto ascii = [](const nlohmann::json& j) { return j.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace); };
    // A page that has not defined the function yields false instead of a script error.
    const std::string codigo = "window.__lumenoEntregar ? window.__lumenoEntregar('" + token_ + "', " + ascii(evento) +
                               ", " + ascii(carga) + ") === true : false";
    // The C callback carries only a plain pointer, so the function moves to the heap; the
    // unique_ptr in the callback deletes it after use.
    auto* cb = new std::function<void(bool)>(std::move(quando_entregue));
    webkit_web_view_evaluate_javascript(
        visao_, codigo.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* fonte, GAsyncResult* res, gpointer p) {
            std::unique_ptr<std::function<void(bool)>> cb(static_cast<std::function<void(bool)>*>(p));
            JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(fonte), res, nullptr);
            // A failed script gives null and counts as false, which for a close request means that
            // the page did not prevent it.
            const bool impedido = v && jsc_value_is_boolean(v) && jsc_value_to_boolean(v);
            if (v) g_object_unref(v);
            if (*cb) (*cb)(impedido);
        },
        cb);
}

// Asks the page whether it wants to stay open and closes unless it answers true. The answer and a
// timer share decidido, and whichever comes first settles the request: an answer of true after one
// second keeps the window, and the timer then finds nothing to do.
void JanelaPrincipal::pedir_fechamento() {
    if (!janela_) return;
    struct Pedido {
        JanelaPrincipal* janela;
        bool decidido = false;
    };
    auto pedido = std::make_shared<Pedido>(Pedido{this});
    emitir(evento_fechar_pedido, nlohmann::json::object(), [pedido](bool impedido) {
        if (pedido->decidido) return;
        pedido->decidido = true;
        if (!impedido) pedido->janela->destruir();
    });
    // When the application page is not loaded, emitir has already called back and the window is
    // destroyed, so no timer is needed.
    if (pedido->decidido) return;
    // The timer takes a plain pointer, so it gets its own heap copy of the shared_ptr, deleted by
    // the destroy notification below when the source is removed.
    auto* manter = new std::shared_ptr<Pedido>(pedido);
    g_timeout_add_seconds_full(
        G_PRIORITY_DEFAULT, limite_do_pedido_de_fechar_s,
        [](gpointer p) -> gboolean {
            auto& pedido = *static_cast<std::shared_ptr<Pedido>*>(p);
            if (!pedido->decidido) {
                pedido->decidido = true;
                pedido->janela->destruir();
            }
            return G_SOURCE_REMOVE;
        },
        manter, [](gpointer p) { delete static_cast<std::shared_ptr<Pedido>*>(p); });
}

// Safe to repeat: the destroy signal clears janela_, so a second call does nothing.
void JanelaPrincipal::destruir() {
    if (janela_) gtk_widget_destroy(janela_);
}

void JanelaPrincipal::trazer_para_frente() {
    if (!janela_) return;
    // Each request goes out whatever became of the previous one.
    gtk_window_deiconify(GTK_WINDOW(janela_));
    // Showing covers a window that was hidden or never shown, which restoring from the minimised
    // state alone would not bring up.
    gtk_widget_show(janela_);
    gtk_window_present(GTK_WINDOW(janela_));
}

void JanelaPrincipal::definir_tamanho(Tamanho logico) {
    // GTK accepts only positive sizes, so a zero or negative side drops the whole request.
    if (!janela_ || logico.largura <= 0 || logico.altura <= 0) return;
    // A window that is not resizable keeps the size of its content's request, and GTK
    // brings it back to its default size: both follow the size asked for.
    if (!gtk_window_get_resizable(GTK_WINDOW(janela_)))
        gtk_widget_set_size_request(GTK_WIDGET(visao_), logico.largura, logico.altura);
    gtk_window_set_default_size(GTK_WINDOW(janela_), logico.largura, logico.altura);
    gtk_window_resize(GTK_WINDOW(janela_), logico.largura, logico.altura);
}

void JanelaPrincipal::definir_redimensionavel(bool sim) {
    if (!janela_) return;
    if (sim) {
        // Clears the minimum left by an earlier lock; with it in place the user could enlarge the
        // window but not shrink it below that size.
        gtk_widget_set_size_request(GTK_WIDGET(visao_), -1, -1);
    } else {
        // A locked window takes the size its content requests, so the current size is made that
        // request before locking. A window of 1200 by 800 then stays so instead of collapsing to
        // the view's natural size.
        int l = 0, a = 0;
        gtk_window_get_size(GTK_WINDOW(janela_), &l, &a);
        gtk_widget_set_size_request(GTK_WIDGET(visao_), l, a);
    }
    gtk_window_set_resizable(GTK_WINDOW(janela_), sim);
}

bool JanelaPrincipal::redimensionavel() const { return janela_ && gtk_window_get_resizable(GTK_WINDOW(janela_)); }

void JanelaPrincipal::centralizar() {
    if (!janela_) return;
    GdkWindow* gw = gtk_widget_get_window(janela_);
    // Without a GdkWindow the window is not realised yet and cannot be measured, so GTK is asked
    // to centre it when it is shown.
    if (!gw) {
        gtk_window_set_position(GTK_WINDOW(janela_), GTK_WIN_POS_CENTER);
        return;
    }
    GdkMonitor* m = gdk_display_get_monitor_at_window(gtk_widget_get_display(janela_), gw);
    if (!m) return;
    GdkRectangle area, quadro;
    gdk_monitor_get_workarea(m, &area);
    gdk_window_get_frame_extents(gw, &quadro);
    // Uses the frame with its decorations and the area free of panels. For a work area at (0, 30)
    // of 1920 by 1050 and a frame of 1000 by 700, the position is (460, 205).
    gtk_window_move(GTK_WINDOW(janela_), area.x + (area.width - quadro.width) / 2,
                    area.y + (area.height - quadro.height) / 2);
}

void JanelaPrincipal::maximizar() {
    if (janela_) gtk_window_maximize(GTK_WINDOW(janela_));
}

void JanelaPrincipal::desmaximizar() {
    if (janela_) gtk_window_unmaximize(GTK_WINDOW(janela_));
}

bool JanelaPrincipal::maximizada() const {
    // Either source is enough: the state recorded from events or the one GTK reports now.
    return janela_ && (maximizada_ || gtk_window_is_maximized(GTK_WINDOW(janela_)));
}

double JanelaPrincipal::fator_de_escala() const { return janela_ ? gtk_widget_get_scale_factor(janela_) : 1.0; }

// Converts GTK's logical units to device pixels: 1000 by 700 at scale 2 gives 2000 by 1400.
// definir_tamanho takes logical units, so this result cannot be passed back to it unscaled.
Tamanho JanelaPrincipal::tamanho_interno() const {
    if (!janela_) return {};
    int l = 0, a = 0;
    gtk_window_get_size(GTK_WINDOW(janela_), &l, &a);
    const int f = gtk_widget_get_scale_factor(janela_);
    return {l * f, a * f};
}

Tamanho JanelaPrincipal::tamanho_externo() const {
    if (!janela_) return {};
    GdkWindow* gw = gtk_widget_get_window(janela_);
    // Before the window is realised there is no frame to measure, so the inner size stands in.
    if (!gw) return tamanho_interno();
    GdkRectangle r;
    gdk_window_get_frame_extents(gw, &r);
    const int f = gtk_widget_get_scale_factor(janela_);
    return {r.width * f, r.height * f};
}

nlohmann::json JanelaPrincipal::monitor_atual() const {
    if (!janela_) return nullptr;
    GdkDisplay* d = gtk_widget_get_display(janela_);
    GdkWindow* gw = gtk_widget_get_window(janela_);
    // Prefers the monitor the window is on, then the primary one, then the first in the list,
    // since some displays report no primary. With none at all the result is JSON null.
    GdkMonitor* m = gw ? gdk_display_get_monitor_at_window(d, gw) : gdk_display_get_primary_monitor(d);
    if (!m && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
    if (!m) return nullptr;
    const int f = gdk_monitor_get_scale_factor(m);
    GdkRectangle g, a;
    gdk_monitor_get_geometry(m, &g);
    gdk_monitor_get_workarea(m, &a);
    // Scales positions as well as sizes, so a monitor at x 1920 with factor 2 is reported at 3840.
    auto ret = [f](const GdkRectangle& r) {
        return nlohmann::json{{"position", {{"x", r.x * f}, {"y", r.y * f}}},
                              {"size", {{"width", r.width * f}, {"height", r.height * f}}}};
    };
    const char* modelo = gdk_monitor_get_model(m);
    nlohmann::json j = ret(g);
    // The test is needed because a JSON string cannot be built from a null pointer; an unknown
    // model becomes JSON null.
    j["name"] = modelo ? nlohmann::json(modelo) : nlohmann::json(nullptr);
    j["scaleFactor"] = f;
    j["workArea"] = ret(a);
    return j;
}

void EmissorDaJanela::emitir(const std::string& evento, const nlohmann::json& carga) {
    // The event and its data are copied because the closure runs after this call returns. It also
    // holds this, so the emitter must outlive what it has posted. The window is tested inside the
    // closure, as it may close in between.
    ExecutorGtk::postar_no_gtk([this, evento, carga] {
        if (janela_ && janela_->existe()) janela_->emitir(evento, carga);
    });
}

}  // namespace lumeno
