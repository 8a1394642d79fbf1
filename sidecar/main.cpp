// tarnel: the fiscal companion program. Reads one JSON command per line on standard
// input and writes one JSON answer per line on standard output until its input ends.
// It never writes to standard error and always ends with exit code 0.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "host/core/utf8.hpp"
#include "sidecar/protocolo.hpp"

namespace {

// Reads up to and including the next LF. False at end of input before any byte, or on a
// read error.
bool ler_linha(std::string& linha) {
    static char buf[8192];
    static size_t ini = 0, fim = 0;
    linha.clear();
    for (;;) {
        if (ini == fim) {
            ssize_t n;
            do n = ::read(STDIN_FILENO, buf, sizeof buf);
            while (n < 0 && errno == EINTR);
            if (n < 0) return false;
            if (n == 0) return !linha.empty();
            ini = 0;
            fim = size_t(n);
        }
        while (ini < fim) {
            char c = buf[ini++];
            linha += c;
            if (c == '\n') return true;
        }
    }
}

bool escrever_tudo(const std::string& s) {
    size_t feito = 0;
    while (feito < s.size()) {
        ssize_t n = ::write(STDOUT_FILENO, s.data() + feito, s.size() - feito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        feito += size_t(n);
    }
    return true;
}

}  // namespace

int main() {
#ifdef _WIN32
    // Bytes as they are: the C runtime's text mode would turn each LF of an answer
    // into CR LF and stop reading at a Ctrl-Z. A write to a reader that went away fails
    // with an error, which ends the loop quietly.
    _setmode(STDIN_FILENO, _O_BINARY);
    _setmode(STDOUT_FILENO, _O_BINARY);
#else
    // A reader that went away must end the loop quietly, not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::string linha;
    while (ler_linha(linha)) {
        if (!lumeno::utf8_valido(linha)) break;
        std::string_view v(linha);
        if (!v.empty() && v.back() == '\n') v.remove_suffix(1);
        if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
        std::string_view aparada = lumeno::aparar_unicode(v);
        if (aparada.empty()) continue;
        if (!escrever_tudo(tarnel::responder_linha(aparada) + "\n")) break;
    }
    return 0;
}
