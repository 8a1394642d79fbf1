// lumeno: the desktop program.
#include <unistd.h>

#include <cstdio>

#include "host/shell/programa.hpp"

int main(int argc, char** argv) {
    const int codigo = lumeno::executar_programa(argc, argv);
    // Worker threads may still be blocked in a command; nothing needs tearing down.
    std::fflush(nullptr);
    _exit(codigo);
}
