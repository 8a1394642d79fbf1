// POSIX side of the whole-file operations. Every failure reports errno as it stood at
// the failing call, before any clean-up could overwrite it.
#include "host/plataforma/arquivo_local.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

namespace {

Erro erro_de(int codigo) { return erro(texto_erro_so(codigo)); }

// Writes everything, resuming after short writes and signals.
int escrever_tudo(int fd, std::string_view bytes) {
    size_t feito = 0;
    while (feito < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        feito += size_t(n);
    }
    return 0;
}

std::string sufixo_aleatorio() {
    static thread_local std::mt19937_64 gerador{std::random_device{}()};
    static const char alfabeto[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(10, 'a');
    for (auto& c : s) c = alfabeto[gerador() % (sizeof alfabeto - 1)];
    return s;
}

}  // namespace

namespace {

// Reads to the end and closes.
Resultado<std::optional<std::string>> ler_e_fechar(int fd) {
    std::string conteudo;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            return erro_de(e);
        }
        if (n == 0) break;
        conteudo.append(buf, size_t(n));
    }
    ::close(fd);
    return std::optional<std::string>{std::move(conteudo)};
}

}  // namespace

Resultado<std::optional<std::string>> ler_arquivo(const std::filesystem::path& caminho) {
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::optional<std::string>{};
        return erro_de(errno);
    }
    return ler_e_fechar(fd);
}

Resultado<std::optional<std::string>> ler_arquivo_sem_seguir_link(const std::filesystem::path& caminho) {
    int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::optional<std::string>{};
        return erro_de(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return erro_de(e);
    }
    return ler_e_fechar(fd);
}

Status anexar_ao_arquivo(const std::filesystem::path& caminho, std::string_view bytes) {
    int fd = ::open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return erro_de(errno);
    int e = escrever_tudo(fd, bytes);
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e != 0) return erro_de(e);
    return sucesso();
}

Status substituir_arquivo(const std::filesystem::path& caminho, std::string_view bytes,
                          const std::function<void()>& antes_de_renomear) {
    const std::filesystem::path pasta = caminho.has_parent_path() ? caminho.parent_path() : ".";
    std::filesystem::path temporario;
    int fd = -1;
    // Exclusive creation: a name that already exists (another writer's file, a link
    // planted there) is never opened, only skipped.
    for (int tentativa = 0; tentativa < 16 && fd < 0; ++tentativa) {
        temporario = pasta / ("." + caminho.filename().string() + "." + sufixo_aleatorio() + ".tmp");
        fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return erro_de(errno);
    }
    if (fd < 0) return erro_de(EEXIST);

    struct stat antigo {};
    if (::stat(caminho.c_str(), &antigo) == 0 && S_ISREG(antigo.st_mode)) {
        (void)::fchmod(fd, antigo.st_mode & 07777);
    }

    auto desistir = [&](int codigo) -> Status {
        ::close(fd);
        ::unlink(temporario.c_str());
        return erro_de(codigo);
    };
    if (int e = escrever_tudo(fd, bytes)) return desistir(e);
    if (::fsync(fd) != 0) return desistir(errno);
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(temporario.c_str());
        return erro_de(e);
    }
    if (antes_de_renomear) antes_de_renomear();
    if (::rename(temporario.c_str(), caminho.c_str()) != 0) {
        int e = errno;
        ::unlink(temporario.c_str());
        return erro_de(e);
    }
    // The rename itself is only durable once the folder's entry is on disk; a failure
    // here leaves the new content in place, so it is not reported as a failed write.
    int dfd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return sucesso();
}

}  // namespace lumeno::plataforma
