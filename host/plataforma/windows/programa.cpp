// Restart in place. Windows has no exec: the new run of the program file is started
// with this process's standard handles and this process ends as soon as it runs. After
// an update the program file on disk is the new one, which is what gets started.
#include "host/plataforma/programa.hpp"

#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

Status substituir_pelo_programa(const std::vector<std::string>& argumentos) {
    std::wstring arquivo(32768, L'\0');
    DWORD n = ::GetModuleFileNameW(nullptr, arquivo.data(), DWORD(arquivo.size()));
    if (n == 0 || n >= arquivo.size()) return erro(windows::texto_erro_win(::GetLastError()));
    arquivo.resize(n);
    std::vector<std::wstring> largos;
    for (const auto& a : argumentos) largos.push_back(windows::largo(a));
    if (largos.empty()) largos.push_back(arquivo);
    std::wstring linha = windows::linha_de_comando(largos);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(arquivo.c_str(), linha.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          nullptr, nullptr, &si, &pi))
        return erro(windows::texto_erro_win(::GetLastError()));
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ::ExitProcess(0);
}

std::string pasta_de_trabalho() {
    DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return {};
    std::wstring buf(n, L'\0');
    DWORD m = ::GetCurrentDirectoryW(n, buf.data());
    if (m == 0 || m >= n) return {};
    buf.resize(m);
    return windows::estreito(buf);
}

}  // namespace lumeno::plataforma
