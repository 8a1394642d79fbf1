// O_EXCL and O_NOFOLLOW refuse any entry already at the path; the name goes right after
// the open, so the file lives only as long as its descriptor.
#include "host/plataforma/arquivo_de_rascunho.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

// The returned object owns an open descriptor whose name is already gone from the folder, so no
// other code can reach the data by path.
Resultado<std::unique_ptr<ArquivoDeRascunho>> ArquivoDeRascunho::criar(const std::filesystem::path& caminho) {
    const int fd = ::open(caminho.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return erro(texto_erro_so(errno));
    if (::unlink(caminho.c_str()) != 0) {
        // close() may overwrite errno, so the unlink error is kept first.
        const int e = errno;
        ::close(fd);
        return erro(texto_erro_so(e));
    }
    return std::unique_ptr<ArquivoDeRascunho>(new ArquivoDeRascunho(fd));
}

ArquivoDeRascunho::~ArquivoDeRascunho() { ::close(int(alca_)); }

Status ArquivoDeRascunho::escrever(const std::uint8_t* dados, std::size_t n) {
    // A short write moves the pointer on and shrinks n, and the loop goes on until nothing is
    // left.
    while (n > 0) {
        const ssize_t w = ::write(int(alca_), dados, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return erro(texto_erro_so(errno));
        }
        dados += w;
        n -= std::size_t(w);
    }
    return sucesso();
}

// Writing and reading share one file offset, so call this between escrever and ler; otherwise ler
// starts where the last write ended.
Status ArquivoDeRascunho::voltar_ao_inicio() {
    if (::lseek(int(alca_), 0, SEEK_SET) < 0) return erro(texto_erro_so(errno));
    return sucesso();
}

// May return fewer bytes than asked for, and 0 at the end of the file.
Resultado<std::size_t> ArquivoDeRascunho::ler(std::uint8_t* destino, std::size_t n) {
    for (;;) {
        const ssize_t r = ::read(int(alca_), destino, n);
        if (r >= 0) return std::size_t(r);
        if (errno != EINTR) return erro(texto_erro_so(errno));
    }
}

}  // namespace lumeno::plataforma
