// Linux device ports. A terminal device (serial adapter, USB CDC, pseudo-terminal)
// would translate line feeds and swallow control bytes under its default line
// settings, so it is put in raw mode before the first byte; the line speed is kept
// as the port is set up. Printer class devices (/dev/usb/lp*) are written as they are.
#include "host/plataforma/portas.hpp"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <tuple>

#include "host/core/erro_so.hpp"

namespace lumeno::plataforma {

namespace {

class DispositivoLinux final : public Dispositivo {
public:
    explicit DispositivoLinux(int fd) : fd_(fd) {}
    ~DispositivoLinux() override { fechar(); }

    Resultado<std::size_t> escrever(std::span<const std::uint8_t> bytes) override {
        for (;;) {
            ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n >= 0) return std::size_t(n);
            if (errno != EINTR) return erro(texto_erro_so(errno));
        }
    }
    void fechar() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

ErroAoAbrir erro_ao_abrir(int e) {
    FalhaAoAbrir tipo = FalhaAoAbrir::Outra;
    if (e == ENOENT) tipo = FalhaAoAbrir::NaoExiste;
    if (e == EACCES || e == EPERM) tipo = FalhaAoAbrir::SemPermissao;
    return {tipo, texto_erro_so(e)};
}

// Raw mode: no output processing (0x0A stays 0x0A), no echo, 8 data bits; CLOCAL so
// that a printer that does not drive the carrier line is still written.
int modo_cru(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return errno;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return errno;
    return 0;
}

class PortasLinux final : public Portas {
public:
    std::variant<std::unique_ptr<Dispositivo>, ErroAoAbrir> abrir_existente(const std::string& caminho) override {
        // O_NONBLOCK only for the open itself: a serial port whose carrier line is
        // down would otherwise hold the open.
        int fd = ::open(caminho.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return erro_ao_abrir(errno);
        auto dispositivo = std::make_unique<DispositivoLinux>(fd);
        if (::isatty(fd)) {
            if (int e = modo_cru(fd)) return erro_ao_abrir(e);
        }
        int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return erro_ao_abrir(errno);
        return dispositivo;
    }

    std::vector<std::string> listar() override { return listar_portas_em("/dev"); }
};

// A /dev/ttyS* node exists for every UART slot the kernel reserved; only those with a
// chip behind them are ports.
bool uart_presente(const std::filesystem::path& caminho) {
    int fd = ::open(caminho.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    serial_struct s{};
    bool presente = ::ioctl(fd, TIOCGSERIAL, &s) == 0 && s.type != PORT_UNKNOWN;
    ::close(fd);
    return presente;
}

// Sorted by name, then by the number at the end: ttyS2 before ttyS10.
bool antes(const std::string& a, const std::string& b) {
    auto divide = [](const std::string& s) {
        size_t i = s.size();
        while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
        std::string numero = s.substr(i);
        return std::make_tuple(s.substr(0, i), numero.size(), numero);
    };
    return divide(a) < divide(b);
}

void coletar(const std::filesystem::path& pasta, const std::string& prefixo, bool so_uart,
             std::vector<std::string>& saida) {
    std::error_code ec;
    std::vector<std::string> achados;
    for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        if (nome.size() <= prefixo.size() || nome.compare(0, prefixo.size(), prefixo) != 0) continue;
        if (so_uart && !uart_presente(it->path())) continue;
        achados.push_back(it->path().string());
    }
    std::sort(achados.begin(), achados.end(), antes);
    saida.insert(saida.end(), achados.begin(), achados.end());
}

}  // namespace

std::vector<std::string> listar_portas_em(const std::filesystem::path& pasta_dev) {
    std::vector<std::string> portas;
    coletar(pasta_dev, "ttyS", true, portas);
    coletar(pasta_dev, "ttyUSB", false, portas);
    coletar(pasta_dev, "ttyACM", false, portas);
    coletar(pasta_dev / "usb", "lp", false, portas);
    return portas;
}

std::shared_ptr<Portas> portas_do_sistema() { return std::make_shared<PortasLinux>(); }

}  // namespace lumeno::plataforma
