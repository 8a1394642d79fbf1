/*
 * Runs a private cupsd in a temporary folder and catches what it prints. Two loopback ports are
 * chosen, one for a listener that plays the printer and one for cupsd, and the written
 * configuration joins them. A job then travels from libcups to cupsd and over a socket to the
 * listener thread, which queues its bytes under m_ for the test to take. The destructor also
 * cleans up after a start that gave up halfway, so pid_cupsd_, ouvinte_ and pasta_ keep their idle
 * values until there is something to release.
 */
#include "host/plataforma/teste/servidor_cups.hpp"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace lumeno::teste {

namespace {

// Binds to port 0, left by the zeroed address, so the kernel picks a free port and getsockname
// reads it back into porta. On a failed bind porta is left as it was.
int socket_local(int& porta) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    porta = ntohs(a.sin_port);
    return fd;
}

// The temporary stream closes at the end of the statement, so the file is fully written before
// cupsd is started to read it.
void escrever(const std::filesystem::path& p, const std::string& conteudo) { std::ofstream(p) << conteudo; }

}  // namespace

std::unique_ptr<ServidorCups> ServidorCups::iniciar(std::string& motivo) {
    if (::access("/usr/sbin/cupsd", X_OK) != 0) {
        motivo = "cupsd não instalado";
        return nullptr;
    }
    std::unique_ptr<ServidorCups> s(new ServidorCups());
    // A writable array, because mkdtemp replaces the X characters in place.
    char modelo[] = "/tmp/lumeno-cups-XXXXXX";
    if (!::mkdtemp(modelo)) {
        motivo = "mkdtemp";
        return nullptr;
    }
    s->pasta_ = modelo;
    for (auto sub : {"spool", "cache", "state", "tmp", "log", "ppd"}) std::filesystem::create_directories(s->pasta_ / sub);

    s->ouvinte_ = socket_local(s->porta_ouvinte_);
    if (s->ouvinte_ < 0 || ::listen(s->ouvinte_, 8) != 0) {
        motivo = "ouvinte";
        return nullptr;
    }
    // The thread keeps a plain pointer to the object, which stays valid because the destructor
    // joins the thread before the members go.
    s->thread_ = std::thread([p = s.get()] { p->ouvir(); });

    // Bound only to learn a free port number, then closed so that cupsd can bind it itself.
    int reserva = socket_local(s->porta_cups_);
    ::close(reserva);

    const std::string d = s->pasta_.string();
    escrever(s->pasta_ / "cups-files.conf",
             "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nCacheDir " + d + "/cache\nStateDir " + d +
                 "/state\nTempDir " + d + "/tmp\nAccessLog " + d + "/log/access_log\nErrorLog " + d +
                 "/log/error_log\nPageLog " + d + "/log/page_log\nSystemGroup root\nUser lp\nGroup lp\n"
                 "FileDevice No\nSandboxing Relaxed\n");
    escrever(s->pasta_ / "cupsd.conf", "Listen 127.0.0.1:" + std::to_string(s->porta_cups_) +
                                           "\nLogLevel warn\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
                                           "JobRetryInterval 1\n<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n"
                                           "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                           "  </Limit>\n</Policy>\n");
    escrever(s->pasta_ / "printers.conf", std::string("<Printer ") + fila +
                                              ">\nState Idle\nAccepting Yes\nDeviceURI socket://127.0.0.1:" +
                                              std::to_string(s->porta_ouvinte_) + "\n</Printer>\n");

    // Built before the fork: the listener thread is already running, so the child should not
    // allocate memory between fork and exec.
    const std::string conf = d + "/cupsd.conf", arquivos = d + "/cups-files.conf";
    pid_t pid = ::fork();
    if (pid == 0) {
        // The server goes with the test process, whatever way that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", arquivos.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    s->pid_cupsd_ = pid;

    const std::string servidor = "127.0.0.1:" + std::to_string(s->porta_cups_);
    ::setenv("CUPS_SERVER", servidor.c_str(), 1);
    // The variable reaches tools started later as child processes; this call sets the server for
    // libcups in the calling thread.
    cupsSetServer(servidor.c_str());
    // Asks every 50 ms, for up to 20 seconds, for the queue itself, so success means cupsd has
    // also loaded printers.conf.
    const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < ate) {
        int status;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // Already reaped here, so the destructor must not signal a process number the system
            // may have given away.
            s->pid_cupsd_ = -1;
            motivo = "cupsd terminou ao iniciar";
            return nullptr;
        }
        if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, fila, nullptr)) {
            cupsFreeDests(1, dest);
            return s;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    motivo = "cupsd não respondeu";
    return nullptr;
}

void ServidorCups::ouvir() {
    // One connection is one entry: bytes are gathered until the peer closes or recv fails. A
    // failed accept ends the loop only once parar_ is set; otherwise it tries again.
    for (;;) {
        int c = ::accept4(ouvinte_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
            std::lock_guard<std::mutex> l(m_);
            if (parar_) return;
            continue;
        }
        std::string dados;
        char buf[8192];
        for (;;) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            dados.append(buf, size_t(n));
        }
        ::close(c);
        {
            std::lock_guard<std::mutex> l(m_);
            recebidos_.push_back(std::move(dados));
        }
        c_.notify_all();
    }
}

std::optional<std::string> ServidorCups::proximo_trabalho(std::chrono::milliseconds limite) {
    std::unique_lock<std::mutex> l(m_);
    // The condition is tested before waiting, so a job that arrived earlier is returned at once,
    // oldest first.
    if (!c_.wait_for(l, limite, [&] { return !recebidos_.empty(); })) return std::nullopt;
    std::string r = std::move(recebidos_.front());
    recebidos_.pop_front();
    return r;
}

int ServidorCups::trabalhos_pendentes() const {
    cups_job_t* jobs = nullptr;
    // A failed request gives -1, which stays distinct from an empty queue's 0.
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, fila, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n, jobs);
    return n;
}

ServidorCups::~ServidorCups() {
    if (pid_cupsd_ > 0) {
        ::kill(pid_cupsd_, SIGTERM);
        int status;
        const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Zero means still running: cupsd gets 5 seconds to end after SIGTERM, then is killed and
        // reaped.
        while (::waitpid(pid_cupsd_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > ate) {
                ::kill(pid_cupsd_, SIGKILL);
                ::waitpid(pid_cupsd_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    {
        std::lock_guard<std::mutex> l(m_);
        parar_ = true;
    }
    // Wakes the thread blocked in accept4. parar_ is set first, or the loop would take the failure
    // for a passing one; the descriptor is closed only after the join, so its number cannot be
    // reused while the thread still accepts on it.
    if (ouvinte_ >= 0) ::shutdown(ouvinte_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (ouvinte_ >= 0) ::close(ouvinte_);
    std::error_code ec;
    if (!pasta_.empty()) std::filesystem::remove_all(pasta_, ec);
}

}  // namespace lumeno::teste
