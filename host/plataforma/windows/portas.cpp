// Windows device ports: COM ports and other devices (a USB printer's share, a port
// path under "\\.\") opened as files that must exist. A serial port gets binary
// framing with no software flow control and no byte replaced, its speed as set up.
#include "host/plataforma/portas.hpp"

#include <chrono>
#include <cwctype>

#include "host/core/utf8.hpp"
#include "host/plataforma/processos.hpp"
#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

namespace {

using windows::Alca;

// The settings screen must not wait for a port listing longer than this.
constexpr std::chrono::milliseconds kLimiteDaLista{8000};

class DispositivoWindows final : public Dispositivo {
public:
    explicit DispositivoWindows(Alca h) : h_(std::move(h)) {}

    Resultado<std::size_t> escrever(std::span<const std::uint8_t> bytes) override {
        DWORD escrito = 0;
        if (!::WriteFile(h_.get(), bytes.data(), DWORD(std::min<std::size_t>(bytes.size(), 0x40000000)), &escrito,
                         nullptr))
            return erro(windows::texto_erro_win(::GetLastError()));
        return std::size_t(escrito);
    }
    void fechar() override { h_.fechar(); }

private:
    Alca h_;
};

ErroAoAbrir erro_ao_abrir(DWORD e) {
    FalhaAoAbrir tipo = FalhaAoAbrir::Outra;
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) tipo = FalhaAoAbrir::NaoExiste;
    if (e == ERROR_ACCESS_DENIED) tipo = FalhaAoAbrir::SemPermissao;
    return {tipo, windows::texto_erro_win(e)};
}

// "COM10" and above only open under the device namespace; "COM3" opens either way.
std::wstring nome_do_dispositivo(const std::wstring& nome) {
    if (nome.size() > 3 && (nome[0] | 0x20) == L'c' && (nome[1] | 0x20) == L'o' && (nome[2] | 0x20) == L'm') {
        bool digitos = true;
        for (size_t i = 3; i < nome.size(); ++i) digitos = digitos && nome[i] >= L'0' && nome[i] <= L'9';
        if (digitos) return L"\\\\.\\" + nome;
    }
    return nome;
}

// A serial port: 8 data bits, binary, no XON/XOFF either way, no byte dropped or
// replaced, the modem lines not watched (a printer that does not drive DSR is still
// written). Anything that is not a serial port answers no state and is left alone.
DWORD modo_cru(HANDLE h) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(h, &dcb)) return 0;
    dcb.fBinary = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.ByteSize = 8;
    if (!::SetCommState(h, &dcb)) return ::GetLastError();
    return 0;
}

class PortasWindows final : public Portas {
public:
    std::variant<std::unique_ptr<Dispositivo>, ErroAoAbrir> abrir_existente(const std::string& caminho) override {
        Alca h(::CreateFileW(nome_do_dispositivo(windows::largo(caminho)).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) return erro_ao_abrir(::GetLastError());
        if (::GetFileType(h.get()) == FILE_TYPE_CHAR)
            if (DWORD e = modo_cru(h.get())) return erro_ao_abrir(e);
        return std::unique_ptr<Dispositivo>(std::make_unique<DispositivoWindows>(std::move(h)));
    }

    // The names the system's serial port class reports, in its order.
    std::vector<std::string> listar() override {
        auto saida = processos_do_sistema()->saida_com_limite(
            {windows::powershell_do_sistema(), "-NoProfile", "-Command", "[System.IO.Ports.SerialPort]::getportnames()"}, kLimiteDaLista);
        if (!saida) return {};
        return linhas_aparadas(*saida);
    }
};

}  // namespace

std::shared_ptr<Portas> portas_do_sistema() { return std::make_shared<PortasWindows>(); }

}  // namespace lumeno::plataforma
