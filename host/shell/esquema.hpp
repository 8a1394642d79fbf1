// The application origin: the shell's own URI scheme serving the packaged web
// application from the asset table, decompressed per request, never from disk.
#pragma once

#include <functional>
#include <string>
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace lumeno::shell {

inline constexpr const char* esquema_do_app = "lumeno";
inline constexpr const char* origem_do_app = "lumeno://localhost";

// True for addresses of the application origin (scheme and host exactly).
bool da_origem_do_app(std::string_view endereco);

// Registers the scheme on the context, secure and CORS-enabled, so the page can
// reach the back office over http on loopback and https elsewhere. Requests to the
// channel's path go to canal (which must outlive the context) instead of the assets.
using CanalDoEsquema = std::function<void(WebKitURISchemeRequest*)>;
void registrar_esquema(WebKitWebContext* contexto, CanalDoEsquema* canal);

// Ends a request with a status and a body (UTF-8 text, or JSON).
void responder_pedido(WebKitURISchemeRequest* pedido, int status, const std::string& corpo, const char* tipo);

}  // namespace lumeno::shell
