/*
 * Starts the program in a child with three pipes as its standard streams, feeds it the input and
 * collects both outputs until all three are done. One poll loop serves the three pipes, and each
 * is closed as it finishes, which is what ends the loop. Closing the unused ends matters: a
 * leftover write end would keep the reader on the other side from seeing the end of its input.
 */
#include "sidecar/testes/executar.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <csignal>

Execucao executar(const std::string& programa, const std::string& entrada,
                  const std::vector<std::pair<std::string, std::string>>& ambiente, bool sem_acbr_dir) {
    // Without this, writing to a child that has already ended would kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) std::abort();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // Comes before the loop, so an ACBR_DIR given in ambiente still wins.
        if (sem_acbr_dir) unsetenv("ACBR_DIR");
        for (const auto& [k, v] : ambiente) setenv(k.c_str(), v.c_str(), 1);
        execl(programa.c_str(), programa.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    Execucao r;
    size_t escrito = 0;
    int fds_abertos = 2;
    bool entrada_aberta = true;
    if (entrada.empty()) {
        close(in[1]);
        entrada_aberta = false;
    }
    while (fds_abertos > 0 || entrada_aberta) {
        pollfd p[3];
        int n = 0;
        int i_out = -1, i_err = -1, i_in = -1;
        if (out[0] >= 0) p[i_out = n++] = {out[0], POLLIN, 0};
        if (err[0] >= 0) p[i_err = n++] = {err[0], POLLIN, 0};
        if (entrada_aberta) p[i_in = n++] = {in[1], POLLOUT, 0};
        poll(p, nfds_t(n), 10000);
        char buf[65536];
        auto ler = [&](int& fd, std::string& destino, int idx) {
            // A hang-up is read too: the read then returns what is left, or 0, which closes the
            // pipe.
            if (idx < 0 || !(p[idx].revents & (POLLIN | POLLHUP))) return;
            ssize_t k = read(fd, buf, sizeof buf);
            if (k <= 0) {
                close(fd);
                fd = -1;
                --fds_abertos;
            } else {
                destino.append(buf, size_t(k));
            }
        };
        ler(out[0], r.saida, i_out);
        ler(err[0], r.erros, i_err);
        if (i_in >= 0 && (p[i_in].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t k = write(in[1], entrada.data() + escrito, entrada.size() - escrito);
            if (k <= 0 || (escrito += size_t(k)) == entrada.size()) {
                close(in[1]);
                entrada_aberta = false;
            }
        }
    }
    int st = 0;
    waitpid(pid, &st, 0);
    // A child killed by signal 11 gives 139.
    r.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}
