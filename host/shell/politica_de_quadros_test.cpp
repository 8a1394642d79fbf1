/*
 * Checks the frame policy from the outside, through its constructor, permitir_video_local and
 * pode_mostrar. The first tests use a fixed example host and lists of addresses, so a new rule can
 * usually be covered by one more entry. The last test takes the video origin from the generated
 * configuration instead, and so fails when that configuration carries an origin the policy would
 * drop.
 */
#include "host/shell/politica_de_quadros.hpp"

#include <gtest/gtest.h>

#include "host/contexto/configuracao.hpp"

namespace lumeno::shell {
namespace {

constexpr Quadro P = Quadro::principal;
constexpr Quadro Q = Quadro::qualquer;

TEST(PoliticaDeQuadros, OndeCadaQuadroPodeIr) {
    const PoliticaDeQuadros politica("https://videos.exemplo.com");
    struct Caso {
        Quadro quadro;
        const char* endereco;
        bool mostra;
    };
    const Caso casos[] = {
        // the application, in the main frame and inside it
        {P, "lumeno://localhost/", true},
        {P, "lumeno://localhost/pessoas?x=1", true},
        {Q, "lumeno://localhost/", true},
        {P, "about:blank", true},
        {Q, "about:srcdoc", true},
        {P, "lumeno://localhost.evil/", false},
        {P, "lumeno://localhost:1/", false},
        // the video host: inside the page only
        {Q, "https://videos.exemplo.com/ead/player/20?playerjs=true&autoplay=false", true},
        {Q, "https://videos.exemplo.com", true},
        {Q, "https://videos.exemplo.com:443/p", true},
        {Q, "https://VIDEOS.exemplo.com/p", true},
        {P, "https://videos.exemplo.com/ead/player/20", false},
        // anything else, in any frame
        {P, "https://exemplo.com/", false},
        {Q, "https://exemplo.com/", false},
        {Q, "https://outro.com/?v=https://videos.exemplo.com/", false},
        {Q, "https://outro.com/#videos.exemplo.com", false},
        {Q, "http://videos.exemplo.com/ead/player/20", false},
        {Q, "https://videos.exemplo.com:8443/p", false},
        {Q, "https://videos.exemplo.com.evil.com/p", false},
        {Q, "https://evilvideos.exemplo.com/p", false},
        {Q, "https://exemplo.com/videos.exemplo.com", false},
        {Q, "https://videos.exemplo.com@evil.com/p", false},
        {Q, "https://evil.com@videos.exemplo.com/p", false},
        {Q, "https://videos.exemplo.com./p", false},
        {Q, "https://videos%2eexemplo.com/p", false},
        {Q, "https://videos.exemplo.com\\@evil.com/p", false},
        {Q, "https://videos.exemplo.com:/p", false},
        {Q, "https://videos.exemplo.com:99999999999443/p", false},
        {Q, "wss://videos.exemplo.com/p", false},
        {Q, "data:text/html,<script>1</script>", false},
        {Q, "blob:https://videos.exemplo.com/5f0c", false},
        {Q, "blob:lumeno://localhost/5f0c", false},
        {Q, "file:///etc/passwd", false},
        {Q, "javascript:alert(1)", false},
        {Q, "http://127.0.0.1:8917/ead/player/20", false},
        {Q, "", false},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the message names the frame and
    // address that failed.
    for (const auto& c : casos)
        EXPECT_EQ(politica.pode_mostrar(c.quadro, c.endereco), c.mostra)
            << (c.quadro == P ? "principal " : "qualquer ") << c.endereco;
}

TEST(PoliticaDeQuadros, SoUmaOrigemHttpsServeDeHostDeVideo) {
    for (const char* origem : {"http://videos.exemplo.com", "videos.exemplo.com", "https://videos.exemplo.com/ead",
                               "https://u@videos.exemplo.com", "https://", "", "https://videos.exemplo.com?x"}) {
        const PoliticaDeQuadros politica(origem);
        EXPECT_FALSE(politica.tem_video()) << origem;
        EXPECT_FALSE(politica.pode_mostrar(Q, "https://videos.exemplo.com/p")) << origem;
        EXPECT_FALSE(politica.pode_mostrar(Q, "http://videos.exemplo.com/p")) << origem;
    }
    // The trailing "/" is accepted and port 8443 is stored. An address without a port reads as
    // 443, so it no longer matches.
    const PoliticaDeQuadros com_porta("https://videos.exemplo.com:8443/");
    EXPECT_TRUE(com_porta.pode_mostrar(Q, "https://videos.exemplo.com:8443/p"));
    EXPECT_FALSE(com_porta.pode_mostrar(Q, "https://videos.exemplo.com/p"));
}

TEST(PoliticaDeQuadros, ParadaLocalDeTesteSoNoLoopbackEmHttp) {
    PoliticaDeQuadros politica("https://videos.exemplo.com");
    // without the stand-in, plain http is refused even on loopback
    EXPECT_FALSE(politica.pode_mostrar(Q, "http://127.0.0.1:8917/ead/player/20"));
    for (const char* recusada : {"http://10.0.0.1:8917", "https://127.0.0.1:8917", "http://127.0.0.1.evil.com:8917",
                                 "http://localhost.evil.com", "http://127.0.0.1:8917/ead", "ftp://127.0.0.1"}) {
        auto st = politica.permitir_video_local(recusada);
        EXPECT_FALSE(st.ok()) << recusada;
    }
    // A refused call must leave no origin behind, so the first refused host is still closed.
    EXPECT_FALSE(politica.pode_mostrar(Q, "http://10.0.0.1:8917/p"));
    ASSERT_TRUE(politica.permitir_video_local("http://127.0.0.1:8917").ok());
    EXPECT_TRUE(politica.pode_mostrar(Q, "http://127.0.0.1:8917/ead/player/20"));
    EXPECT_FALSE(politica.pode_mostrar(P, "http://127.0.0.1:8917/ead/player/20"));
    // Port 9 differs from the stored 8917, and "localhost" differs as text because no name is
    // resolved.
    EXPECT_FALSE(politica.pode_mostrar(Q, "http://127.0.0.1:9/ead/player/20"));
    EXPECT_FALSE(politica.pode_mostrar(Q, "http://localhost:8917/ead/player/20"));
    // The local origin is held beside the https one and doesn't replace it.
    EXPECT_TRUE(politica.pode_mostrar(Q, "https://videos.exemplo.com/p"));
}

TEST(PoliticaDeQuadros, OProgramaMontadoSoAceitaHttpsNoPlayer) {
    const auto c = contexto::contexto_gerado();
    const PoliticaDeQuadros politica(c.janela.origem_de_video);
    ASSERT_TRUE(politica.tem_video()) << c.janela.origem_de_video;
    const std::string https = c.janela.origem_de_video;
    const std::string http = "http://" + https.substr(std::string("https://").size());
    // The configured origin may already end in "/". The doubled slash that the later lines could
    // produce has no effect, since the host ends at the first one.
    EXPECT_TRUE(politica.pode_mostrar(Q, https + (https.back() == '/' ? "" : "/") + "ead/player/20"));
    EXPECT_FALSE(politica.pode_mostrar(P, https + "/ead/player/20"));
    EXPECT_FALSE(politica.pode_mostrar(Q, http + "/ead/player/20"));
    // the simulator's own player pages, which a development build reads its videos from
    EXPECT_FALSE(politica.pode_mostrar(Q, "http://127.0.0.1:8917/ead/player/20"));
}

}  // namespace
}  // namespace lumeno::shell
