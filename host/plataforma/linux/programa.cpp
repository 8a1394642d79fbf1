// Restart in place: exec of the running executable. Every descriptor the program
// opens is close-on-exec, so the new run starts clean (the single-instance name is
// released by the caller before this).
#include "host/plataforma/programa.hpp"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

Status substituir_pelo_programa(const std::vector<std::string>& argumentos) {
    std::vector<char*> argv;
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    return erro(texto_erro_so(errno));
}

std::string pasta_de_trabalho() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace lumeno::plataforma
