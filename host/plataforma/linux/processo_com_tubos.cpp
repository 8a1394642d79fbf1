// Linux: posix_spawn with two pipes. SIGPIPE is ignored process-wide so a child that
// went away turns a write into EPIPE instead of ending the host.
#include "host/plataforma/processo_com_tubos.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "host/core/erro_so.hpp"
#include "host/core/utf8.hpp"

extern char** environ;

namespace lumeno::plataforma {

namespace {

// Holds the parent's ends of the two pipes, entrada_ leading to the child's stdin and saida_
// coming from its stdout, together with the duty to reap the child.
class ProcessoLinux final : public ProcessoComTubos {
public:
    ProcessoLinux(pid_t pid, int entrada, int saida) : pid_(pid), entrada_(entrada), saida_(saida) {}
    ~ProcessoLinux() override {
        fechar_entrada();
        fechar_saida();
        // An unreaped child would stay as a zombie. The wait is moved to a detached thread so that
        // destruction does not block on a child that is still running; the pid is copied because
        // this object will be gone by then.
        if (!esperado_) {
            pid_t pid = pid_;
            std::thread([pid] {
                int st;
                while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
    }
    bool tem_entrada() const override { return entrada_ >= 0; }
    bool tem_saida() const override { return saida_ >= 0; }

    Status escrever(const std::string& dados) override {
        size_t feito = 0;
        // A pipe may take only part of the data, so the loop resumes at the first unsent byte.
        while (feito < dados.size()) {
            ssize_t n = ::write(entrada_, dados.data() + feito, dados.size() - feito);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return erro(texto_erro_so(errno));
            feito += size_t(n);
        }
        return sucesso();
    }

    // Closing this end is what gives the child end of file on its stdin. The -1 makes repeated
    // calls harmless, including the one in the destructor.
    void fechar_entrada() override {
        if (entrada_ >= 0) ::close(entrada_);
        entrada_ = -1;
    }

    // Blocks until a line feed or the end of the stream. A last line without a line feed is still
    // returned.
    Resultado<std::optional<std::string>> ler_linha() override {
        std::string linha;
        char buf[8192];
        bool fim_de_linha = false;
        while (!fim_de_linha) {
            ssize_t n = ::read(saida_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return erro(texto_erro_so(errno));
            if (n == 0) break;
            const char* lf = static_cast<const char*>(std::memchr(buf, '\n', size_t(n)));
            // The line feed is kept for now, so that a blank line is not mistaken for the end of
            // the stream.
            linha.append(buf, lf ? size_t(lf - buf) + 1 : size_t(n));
            fim_de_linha = lf != nullptr;
        }
        // Nothing read at all means end of stream and gives an empty optional, while a lone "\n"
        // passes this test and gives an empty string.
        if (linha.empty()) return std::optional<std::string>{};
        if (!utf8_valido(linha)) return erro("stream did not contain valid UTF-8");
        if (linha.back() == '\n') linha.pop_back();
        // Accepts both line endings: "ok\r\n" and "ok\n" both give "ok".
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        return std::optional<std::string>(std::move(linha));
    }

    void fechar_saida() override {
        if (saida_ >= 0) ::close(saida_);
        saida_ = -1;
    }

    void esperar() override {
        int st;
        while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
        // Keeps the destructor from waiting again on a pid that the system may have given to
        // another process.
        esperado_ = true;
    }

private:
    pid_t pid_;
    int entrada_;
    int saida_;
    bool esperado_ = false;
};

}  // namespace

// Starts the program with no arguments, and with the host's environment in which the entries of
// ambiente_extra replace those of the same name.
Resultado<std::unique_ptr<ProcessoComTubos>> iniciar_com_tubos(
    const std::filesystem::path& programa, const std::vector<std::pair<std::string, std::string>>& ambiente_extra) {
    static std::once_flag sigpipe;
    std::call_once(sigpipe, [] { ::signal(SIGPIPE, SIG_IGN); });

    std::vector<std::string> ambiente;
    for (char** e = environ; e && *e; ++e) {
        std::string v = *e;
        bool substituido = false;
        // The comparison includes the equals sign, so the key "PATH" replaces "PATH=/bin" but
        // leaves "PATHS=x" alone.
        for (const auto& [k, _] : ambiente_extra)
            if (v.compare(0, k.size() + 1, k + "=") == 0) substituido = true;
        if (!substituido) ambiente.push_back(std::move(v));
    }
    for (const auto& [k, v] : ambiente_extra) ambiente.push_back(k + "=" + v);
    std::vector<char*> envp;
    // The pointers are taken only after the list is complete, since a growing vector may move its
    // strings. ambiente must stay alive and unchanged until the spawn.
    for (auto& v : ambiente) envp.push_back(v.data());
    envp.push_back(nullptr);

    int entrada[2], saida[2];
    // Close-on-exec keeps the original pipe ends out of the child. If the child inherited the
    // writing end of its own stdin, it would never see end of file there.
    if (::pipe2(entrada, O_CLOEXEC) != 0) return erro(texto_erro_so(errno));
    if (::pipe2(saida, O_CLOEXEC) != 0) {
        int e = errno;
        ::close(entrada[0]);
        ::close(entrada[1]);
        return erro(texto_erro_so(e));
    }
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // The duplicates on 0 and 1 do not carry close-on-exec, so they survive into the program.
    // stderr has no action and stays shared with the host.
    posix_spawn_file_actions_adddup2(&acoes, entrada[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, saida[1], STDOUT_FILENO);
    // The host ignores SIGPIPE; the child starts with the default, so a companion whose
    // reader went away ends instead of writing into a closed pipe.
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    sigset_t padrao;
    sigemptyset(&padrao);
    sigaddset(&padrao, SIGPIPE);
    posix_spawnattr_setsigdefault(&atributos, &padrao);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGDEF);
    std::string caminho = programa.string();
    char* argv[] = {caminho.data(), nullptr};
    pid_t pid;
    // posix_spawn returns the error code itself, so r is reported and not errno.
    int r = ::posix_spawn(&pid, caminho.c_str(), &acoes, &atributos, argv, envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    posix_spawnattr_destroy(&atributos);
    ::close(entrada[0]);
    ::close(saida[1]);
    // The child's ends are closed in the parent in either case: while the parent held the writing
    // end of saida, ler_linha could never reach the end of the stream. After a failed start the
    // parent's own ends go too.
    if (r != 0) {
        ::close(entrada[1]);
        ::close(saida[0]);
        return erro(texto_erro_so(r));
    }
    return std::unique_ptr<ProcessoComTubos>(std::make_unique<ProcessoLinux>(pid, entrada[1], saida[0]));
}

}  // namespace lumeno::plataforma
