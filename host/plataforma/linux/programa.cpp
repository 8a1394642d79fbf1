// Restart in place: exec of the program file. Every descriptor the program opens is
// close-on-exec, so the new run starts clean (the single-instance name is released by
// the caller before this). After an update the file was replaced: the new file is run,
// never the old one still mapped (which would find the same update again, forever).
#include "host/plataforma/programa.hpp"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

Status substituir_pelo_programa(const std::vector<std::string>& argumentos) {
    std::vector<char*> argv;
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::error_code ec;
    std::string arquivo = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    constexpr std::string_view apagado = " (deleted)";
    if (!ec && arquivo.size() > apagado.size() && arquivo.ends_with(apagado)) {
        arquivo.resize(arquivo.size() - apagado.size());
        if (::access(arquivo.c_str(), X_OK) == 0) ::execv(arquivo.c_str(), argv.data());
    }
    ::execv("/proc/self/exe", argv.data());
    return erro(texto_erro_so(errno));
}

std::string pasta_de_trabalho() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace lumeno::plataforma
