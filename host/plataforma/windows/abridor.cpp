// Windows: the shell's own opening service (ShellExecuteExW). A folder goes to the
// file explorer of the system folder as its one argument; an address goes to the
// handler registered for its scheme as it is. No command interpreter is involved, so
// "&", "|" or "^" in an address are only characters of the address.
#include "host/plataforma/abridor.hpp"

#include "host/plataforma/windows/sistema.hpp"
#include <objbase.h>
#include <shellapi.h>

namespace lumeno::plataforma {

namespace {

// The shell may hand the call to COM objects: the calling thread needs COM, and gets
// it back as it was.
class ComDaThread {
public:
    ComDaThread() : iniciado_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComDaThread() {
        if (iniciado_) ::CoUninitialize();
    }

private:
    bool iniciado_;
};

Status executar(const std::wstring& arquivo, const std::wstring& parametros) {
    ComDaThread com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No dialog of the shell's own; the call returns once the program was started.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = arquivo.c_str();
    info.lpParameters = parametros.empty() ? nullptr : parametros.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) return erro(windows::texto_erro_win(::GetLastError()));
    return sucesso();
}

std::wstring explorador() {
    wchar_t pasta[MAX_PATH];
    UINT n = ::GetWindowsDirectoryW(pasta, MAX_PATH);
    // The full path: a program named explorer.exe beside ours is never the one started.
    if (n == 0 || n >= MAX_PATH) return L"explorer.exe";
    return std::wstring(pasta, n) + L"\\explorer.exe";
}

class AbridorWindows final : public Abridor {
public:
    Status abrir_pasta(const std::filesystem::path& pasta) override {
        std::error_code ec;
        std::filesystem::path absoluta = std::filesystem::absolute(pasta, ec);
        if (ec) absoluta = pasta;
        std::wstring texto = absoluta.make_preferred().native();
        // A folder name holds no quote; the explorer reads a quoted path whole.
        while (texto.size() > 3 && texto.back() == L'\\') texto.pop_back();
        return executar(explorador(), L"\"" + texto + L"\"");
    }
    Status abrir_endereco(const std::string& endereco) override { return executar(windows::largo(endereco), {}); }
};

}  // namespace

std::shared_ptr<Abridor> abridor_do_sistema() { return std::make_shared<AbridorWindows>(); }

}  // namespace lumeno::plataforma
