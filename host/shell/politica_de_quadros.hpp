// Where the web view's frames may go. The main frame shows the application origin and
// nothing else; a frame inside the page (the tutorial video's player) may also show
// https addresses of the one configured video host. Everything else is refused:
// other hosts, plain http, look-alike names, addresses with a user part, file:, data:,
// blob: as a document (the page's own data: and blob: downloads, and its PDF shown in a
// frame by the print preview, are decided in arquivos_da_pagina). Pure: the window asks
// it and applies the answer.
//
// Not here: who may call the host. The channel answers only the application origin's
// top frame through the run token the injected script holds; a frame this policy lets
// in gets neither the script nor the token.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/core/resultado.hpp"

namespace lumeno::shell {

// WebKitGTK's navigation decision does not say which frame navigates: it is asked as
// `qualquer` (what some frame may show), and the main frame's answer, where WebKitGTK
// does say it, is asked again as `principal` before it replaces the application.
enum class Quadro { principal, qualquer };

class PoliticaDeQuadros {
public:
    // `origem_de_video`: "https://host" or "https://host:porta" (a trailing "/" is
    // allowed). Anything else leaves the policy with no video host at all.
    explicit PoliticaDeQuadros(std::string_view origem_de_video);

    // Test runs only (the desktop end-to-end flows under automation): a plain-http
    // loopback stand-in of the video host, "http://127.0.0.1:porta". Refuses any other
    // address and keeps the policy as it was.
    Status permitir_video_local(std::string_view origem);

    bool pode_mostrar(Quadro quadro, std::string_view endereco) const;

    bool tem_video() const { return video_.has_value(); }

private:
    struct Origem {
        std::string esquema;  // "https", or "http" for the loopback stand-in
        std::string host;     // lower case
        int porta = 0;        // explicit or the scheme's default
    };
    static std::optional<Origem> ler_origem(std::string_view endereco, bool so_a_origem);
    static bool mesma(const Origem& a, const Origem& b);

    std::optional<Origem> video_;
    std::optional<Origem> video_local_;
};

}  // namespace lumeno::shell
