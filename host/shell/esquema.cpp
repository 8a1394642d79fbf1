/*
 * Answers the page's requests on the application scheme. registrar_esquema installs servir as the
 * handler; servir rejects foreign origins, strips the origin, then either hands the request to the
 * channel or answers it from the embedded assets. responder_pedido finishes a request with a given
 * status and text. Each request needs one finishing call, whichever path it takes.
 */
#include "host/shell/esquema.hpp"

#include <webkit2/webkit2.h>

#include "host/contexto/ativos.hpp"
#include "host/shell/mensagem_do_canal.hpp"

namespace lumeno::shell {

bool da_origem_do_app(std::string_view endereco) {
    const std::string_view origem = origem_do_app;
    if (endereco.substr(0, origem.size()) != origem) return false;
    // Exactly the origin: "lumeno://localhost.evil/" or "lumeno://localhost:1/" are other hosts.
    return endereco.size() == origem.size() || endereco[origem.size()] == '/' || endereco[origem.size()] == '?' ||
           endereco[origem.size()] == '#';
}

namespace {

void servir(WebKitURISchemeRequest* pedido, gpointer dados) {
    const char* uri = webkit_uri_scheme_request_get_uri(pedido);
    // This test also guarantees that the address is at least as long as the origin, which
    // remove_prefix below relies on.
    if (uri == nullptr || !da_origem_do_app(uri)) {
        GError* e = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "origem desconhecida");
        webkit_uri_scheme_request_finish_error(pedido, e);
        g_error_free(e);
        return;
    }
    std::string_view caminho(uri);
    caminho.remove_prefix(std::string_view(origem_do_app).size());
    auto* canal = static_cast<CanalDoEsquema*>(dados);
    // The query and fragment are cut for this comparison only; the asset lookup below receives
    // them. With a null canal the channel's path is looked up as an asset.
    if (canal && caminho.substr(0, caminho.find_first_of("?#")) == caminho_do_canal) {
        (*canal)(pedido);
        // The request is still unfinished unless canal has already answered it; finishing it is
        // canal's duty.
        return;
    }
    // The bare origin leaves an empty path, which becomes "/".
    std::string c(caminho.empty() ? "/" : caminho);
    auto ativo = contexto::servir_ativo(contexto::ativos_embutidos(), c);
    if (!ativo) {
        GError* e = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "aplicativo não empacotado");
        webkit_uri_scheme_request_finish_error(pedido, e);
        g_error_free(e);
        return;
    }
    // WebKit may read the stream after this function returns, so the body moves to the heap. The
    // GBytes uses it without copying, and its free function deletes the vector when the last
    // reference goes.
    auto* corpo = new std::vector<std::uint8_t>(std::move(ativo->corpo));
    GBytes* bytes = g_bytes_new_with_free_func(corpo->data(), corpo->size(),
                                               [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
                                               corpo);
    GInputStream* fluxo = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* resposta = webkit_uri_scheme_response_new(fluxo, gint64(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(resposta, 200, "OK");
    webkit_uri_scheme_response_set_content_type(resposta, ativo->mime.c_str());
    webkit_uri_scheme_request_finish_with_response(pedido, resposta);
    // These release only the local references; the objects live on while WebKit holds its own.
    g_object_unref(resposta);
    g_object_unref(fluxo);
    g_bytes_unref(bytes);
}

}  // namespace

void responder_pedido(WebKitURISchemeRequest* pedido, int status, const std::string& corpo, const char* tipo) {
    // g_bytes_new copies the text, so corpo need not outlive the call.
    GBytes* bytes = g_bytes_new(corpo.data(), corpo.size());
    GInputStream* fluxo = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* resposta = webkit_uri_scheme_response_new(fluxo, gint64(corpo.size()));
    webkit_uri_scheme_response_set_status(resposta, guint(status), status == 200 ? "OK" : "Forbidden");
    webkit_uri_scheme_response_set_content_type(resposta, tipo);
    webkit_uri_scheme_request_finish_with_response(pedido, resposta);
    g_object_unref(resposta);
    g_object_unref(fluxo);
    g_bytes_unref(bytes);
}

// canal is passed as a raw pointer with no destroy callback, so ownership stays with the caller.
void registrar_esquema(WebKitWebContext* contexto, CanalDoEsquema* canal) {
    webkit_web_context_register_uri_scheme(contexto, esquema_do_app, servir, canal, nullptr);
    WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto);
    webkit_security_manager_register_uri_scheme_as_secure(seguranca, esquema_do_app);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(seguranca, esquema_do_app);
}

}  // namespace lumeno::shell
