// O_EXCL refuses any entry already at the path, and O_NOFOLLOW keeps a planted link
// from being followed even where the system would otherwise resolve it.
#include "host/plataforma/arquivo_exclusivo.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

Status gravar_arquivo_novo(const std::filesystem::path& caminho, std::span<const std::uint8_t> bytes) {
    int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return erro(texto_erro_so(errno));
    size_t feito = 0;
    int falha = 0;
    while (feito < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            falha = n < 0 ? errno : EIO;
            break;
        }
        feito += size_t(n);
    }
    if (::close(fd) != 0 && falha == 0 && errno != EINTR) falha = errno;
    if (falha != 0) {
        ::unlink(caminho.c_str());
        return erro(texto_erro_so(falha));
    }
    return sucesso();
}

}  // namespace lumeno::plataforma
