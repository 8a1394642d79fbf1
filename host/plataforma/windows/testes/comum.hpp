// What the Windows platform tests share: the helper program beside the test program,
// a scratch folder whose name is not ASCII, and reading files back.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "host/plataforma/caminhos.hpp"

namespace lumeno::plataforma::teste {

namespace fs = std::filesystem;

inline fs::path pasta_do_teste() { return *caminhos_do_sistema()->pasta_do_executavel(); }
inline fs::path auxiliar() { return pasta_do_teste() / L"auxiliar.exe"; }

inline fs::path pasta_nova(const std::wstring& nome) {
    fs::path p = fs::temp_directory_path() / (nome + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                              std::to_wstring(::GetTickCount64()));
    fs::create_directories(p);
    return p;
}

inline std::string ler(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void gravar(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

// Polls until the condition holds or about ten seconds passed.
inline bool ate(const std::function<bool()>& condicao) {
    for (int i = 0; i < 500; ++i) {
        if (condicao()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condicao();
}

// True once the process is gone (or never existed).
inline bool terminou(DWORD pid) {
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!h) return true;
    bool fim = ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    ::CloseHandle(h);
    return fim;
}

}  // namespace lumeno::plataforma::teste
