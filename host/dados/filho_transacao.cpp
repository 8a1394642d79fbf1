// Test helper: opens a native transaction on the database under the base folder given,
// writes rows into it, says "pronto" and waits to be killed, never committing.
//   dados_filho_transacao BASE LINHAS
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/dados/comandos.hpp"
#include "host/plataforma/caminhos.hpp"

using namespace lumeno;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::filesystem::path base = argv[1];
    const int linhas = std::atoi(argv[2]);
    Servicos servicos;
    servicos.gerir<plataforma::Caminhos>(plataforma::caminhos_fixos(base, base, base));
    dados::registrar(servicos);
    if (auto r = dados::transacao_iniciar({}, servicos); !r.ok()) {
        std::fprintf(stderr, "%s\n", r.texto_erro().c_str());
        return 1;
    }
    for (int i = 0; i < linhas; ++i) {
        Argumentos a;
        a.por_texto("sql", "INSERT INTO t(v) VALUES($1 || hex(randomblob(2000)))");
        a.por_valores("params", json::array({"filho " + std::to_string(i) + " "}));
        if (auto r = dados::transacao_executar(a, servicos); !r.ok()) {
            std::fprintf(stderr, "%s\n", r.texto_erro().c_str());
            return 1;
        }
    }
    std::printf("pronto\n");
    std::fflush(stdout);
#ifdef _WIN32
    for (;;) Sleep(INFINITE);
#else
    for (;;) pause();
#endif
}
