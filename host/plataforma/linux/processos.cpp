// Linux child processes through posix_spawn: the child gets a session of its own (no
// controlling terminal, and one process group to kill with everything it started),
// its outputs go to non-blocking pipes that the parent drains while it waits, so a
// child that prints a lot never stalls on a full pipe.
#include "host/plataforma/processos.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "host/core/erro_so.hpp"

extern char** environ;

namespace lumeno::plataforma {

namespace {

using Relogio = std::chrono::steady_clock;

class Descritor {
public:
    Descritor() = default;
    explicit Descritor(int fd) : fd_(fd) {}
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    ~Descritor() { fechar(); }
    int get() const { return fd_; }
    void assumir(int fd) {
        fechar();
        fd_ = fd;
    }
    void fechar() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Cano {
    Descritor leitura, escrita;
};

int criar_cano(Cano& c) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    c.leitura.assumir(fds[0]);
    c.escrita.assumir(fds[1]);
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return 0;
}

// Reads what is there without waiting; false once the pipe is closed by every writer.
bool drenar(int fd, std::string& destino) {
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            destino.append(buf, size_t(n));
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

struct Filho {
    pid_t pid = -1;
    int erro = 0;  // errno of a failed start
};

// stdout/stderr: the write ends to give the child, or -1 for the null device.
Filho iniciar(const std::string& programa, const std::vector<std::string>& argumentos, bool procurar_no_path,
              int saida, int erros) {
    posix_spawn_file_actions_t acoes;
    posix_spawnattr_t atributos;
    posix_spawn_file_actions_init(&acoes);
    posix_spawnattr_init(&atributos);
    posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
    if (saida >= 0)
        posix_spawn_file_actions_adddup2(&acoes, saida, 1);
    else
        posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    if (erros >= 0)
        posix_spawn_file_actions_adddup2(&acoes, erros, 2);
    else
        posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    sigset_t padrao;
    sigemptyset(&padrao);
    posix_spawnattr_setsigmask(&atributos, &padrao);
    sigset_t todos;
    sigfillset(&todos);
    posix_spawnattr_setsigdefault(&atributos, &todos);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programa.c_str()));
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    Filho f;
    int r = procurar_no_path ? ::posix_spawnp(&f.pid, programa.c_str(), &acoes, &atributos, argv.data(), environ)
                             : ::posix_spawn(&f.pid, programa.c_str(), &acoes, &atributos, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    posix_spawnattr_destroy(&atributos);
    if (r != 0) {
        f.pid = -1;
        f.erro = r;
    }
    return f;
}

int codigo_de_saida(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

class ProcessosLinux final : public Processos {
public:
    std::optional<std::string> saida_com_limite(const std::vector<std::string>& comando,
                                                std::chrono::milliseconds limite) override {
        if (comando.empty()) return std::nullopt;
        Cano cano;
        if (criar_cano(cano) != 0) return std::nullopt;
        const auto inicio = Relogio::now();
        Filho f = iniciar(comando[0], {comando.begin() + 1, comando.end()}, true, cano.escrita.get(), -1);
        cano.escrita.fechar();
        if (f.pid < 0) return std::nullopt;

        std::string saida;
        bool aberto = true;   // someone still holds the write end
        bool terminou = false;
        int status = 0;
        for (;;) {
            if (!terminou) {
                pid_t r = ::waitpid(f.pid, &status, WNOHANG);
                if (r == f.pid) {
                    terminou = true;
                } else if (r < 0 && errno != EINTR) {
                    // The child's state cannot be read: it is left to itself.
                    return std::nullopt;
                }
            }
            if (aberto) aberto = drenar(cano.leitura.get(), saida);
            if (terminou && !aberto) return saida;
            const auto passado = Relogio::now() - inicio;
            if (passado >= limite) {
                // Kills the whole group, so that a grandchild holding the pipe goes too.
                ::kill(-f.pid, SIGKILL);
                if (!terminou) ::waitpid(f.pid, &status, 0);
                return std::nullopt;
            }
            auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - passado);
            int espera = int(std::min<std::chrono::milliseconds::rep>(50, resta.count() + 1));
            if (aberto) {
                pollfd p{cano.leitura.get(), POLLIN, 0};
                ::poll(&p, 1, espera);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(espera));
            }
        }
    }

    Resultado<ProcessoTerminado> executar(const std::filesystem::path& programa,
                                          const std::vector<std::string>& argumentos) override {
        Cano saida, erros;
        if (int e = criar_cano(saida)) return erro(texto_erro_so(e));
        if (int e = criar_cano(erros)) return erro(texto_erro_so(e));
        Filho f = iniciar(programa.string(), argumentos, false, saida.escrita.get(), erros.escrita.get());
        saida.escrita.fechar();
        erros.escrita.fechar();
        if (f.pid < 0) return erro(texto_erro_so(f.erro));

        ProcessoTerminado t;
        bool saida_aberta = true, erros_aberto = true;
        int status = 0;
        for (;;) {
            if (saida_aberta) saida_aberta = drenar(saida.leitura.get(), t.saida);
            if (erros_aberto) erros_aberto = drenar(erros.leitura.get(), t.erros);
            pid_t r = ::waitpid(f.pid, &status, WNOHANG);
            if (r == f.pid) break;
            if (r < 0 && errno != EINTR) return erro(texto_erro_so(errno));
            pollfd p[2];
            nfds_t n = 0;
            if (saida_aberta) p[n++] = {saida.leitura.get(), POLLIN, 0};
            if (erros_aberto) p[n++] = {erros.leitura.get(), POLLIN, 0};
            if (n > 0)
                ::poll(p, n, 50);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // What the program wrote before it ended is in the pipes; a helper it left
        // running does not hold the answer back.
        if (saida_aberta) drenar(saida.leitura.get(), t.saida);
        if (erros_aberto) drenar(erros.leitura.get(), t.erros);
        t.codigo = codigo_de_saida(status);
        return t;
    }
};

}  // namespace

std::shared_ptr<Processos> processos_do_sistema() { return std::make_shared<ProcessosLinux>(); }

}  // namespace lumeno::plataforma
