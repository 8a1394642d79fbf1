/*
 * Creates a file that must not exist yet, with its content, mode and data flushed to disk before
 * success is reported. A failure after creation removes the file, so no partial one stays behind.
 * The second function flushes a folder, which is what makes a new entry in it durable, and reports
 * nothing if that fails.
 */
#include "host/plataforma/arquivo_novo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

Status gravar_arquivo_novo(const std::filesystem::path& caminho, const std::uint8_t* dados, std::size_t n,
                           unsigned permissoes) {
    int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return erro(texto_erro_so(errno));
    auto falhar = [&](int e) -> Status {
        ::close(fd);
        ::unlink(caminho.c_str());
        return erro(texto_erro_so(e));
    };
    std::size_t feito = 0;
    while (feito < n) {
        ssize_t w = ::write(fd, dados + feito, n - feito);
        if (w < 0) {
            if (errno == EINTR) continue;
            return falhar(errno);
        }
        feito += static_cast<std::size_t>(w);
    }
    // fchmod ignores the umask, and the mask drops file type bits: 0100644 becomes 0644.
    if (::fchmod(fd, static_cast<mode_t>(permissoes & 07777)) != 0) return falhar(errno);
    if (::fsync(fd) != 0) return falhar(errno);
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(caminho.c_str());
        return erro(texto_erro_so(e));
    }
    return sucesso();
}

void sincronizar_pasta(const std::filesystem::path& pasta) {
    int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace lumeno::plataforma
