// Windows: CreateProcessW with three pipes, fed and drained on threads of their own.
// A value given in WTF-8 (a surrogate encoded as three bytes) reaches the child as
// that lone surrogate, so a test can hand over an environment that is no Unicode text.
#include <windows.h>

#include <thread>

#include "sidecar/testes/executar.hpp"

namespace {

std::wstring largo(const std::string& s) {
    std::wstring w;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c;
        size_t n;
        if (b < 0x80) c = b, n = 1;
        else if ((b & 0xE0) == 0xC0) c = b & 0x1F, n = 2;
        else if ((b & 0xF0) == 0xE0) c = b & 0x0F, n = 3;
        else c = b & 0x07, n = 4;
        for (size_t k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (c >= 0x10000) {
            w += wchar_t(0xD800 + ((c - 0x10000) >> 10));
            w += wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            w += wchar_t(c);
        }
    }
    return w;
}

bool mesmo_nome(const std::wstring& entrada, const std::wstring& nome) {
    return entrada.size() > nome.size() && entrada[nome.size()] == L'=' &&
           ::CompareStringOrdinal(entrada.data(), int(nome.size()), nome.data(), int(nome.size()), TRUE) == CSTR_EQUAL;
}

void ler_ate_o_fim(HANDLE h, std::string& destino) {
    char buf[65536];
    DWORD n = 0;
    while (::ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) destino.append(buf, n);
}

// One start of the child with its three pipes; false when the process could not start.
bool iniciar(const std::string& programa, const std::string& entrada, std::wstring& bloco, Execucao& r) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE in_r, in_w, out_r, out_w, err_r, err_w;
    ::CreatePipe(&in_r, &in_w, &sa, 0);
    ::CreatePipe(&out_r, &out_w, &sa, 0);
    ::CreatePipe(&err_r, &err_w, &sa, 0);
    for (HANDLE h : {in_w, out_r, err_r}) ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in_r;
    si.hStdOutput = out_w;
    si.hStdError = err_w;
    PROCESS_INFORMATION pi{};
    std::wstring exe = largo(programa);
    std::wstring linha = L"\"" + exe + L"\"";
    BOOL ok = ::CreateProcessW(exe.c_str(), linha.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                               bloco.data(), nullptr, &si, &pi);
    for (HANDLE h : {in_r, out_w, err_w}) ::CloseHandle(h);
    if (!ok) {
        r.erros = "CreateProcessW falhou: erro " + std::to_string(::GetLastError());
        for (HANDLE h : {in_w, out_r, err_r}) ::CloseHandle(h);
        return false;
    }
    r = Execucao{};
    std::thread escritor([&] {
        DWORD n = 0;
        if (!entrada.empty()) ::WriteFile(in_w, entrada.data(), DWORD(entrada.size()), &n, nullptr);
        ::CloseHandle(in_w);
    });
    std::thread erros([&] { ler_ate_o_fim(err_r, r.erros); });
    ler_ate_o_fim(out_r, r.saida);
    escritor.join();
    erros.join();
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD codigo = 0;
    ::GetExitCodeProcess(pi.hProcess, &codigo);
    r.codigo = int(codigo);
    for (HANDLE h : {out_r, err_r, pi.hProcess, pi.hThread}) ::CloseHandle(h);
    return true;
}

}  // namespace

Execucao executar(const std::string& programa, const std::string& entrada,
                  const std::vector<std::pair<std::string, std::string>>& ambiente, bool sem_acbr_dir) {
    std::vector<std::wstring> removidos;
    if (sem_acbr_dir) removidos.push_back(L"ACBR_DIR");
    for (const auto& [k, v] : ambiente) removidos.push_back(largo(k));
    std::wstring bloco;
    wchar_t* atual = ::GetEnvironmentStringsW();
    for (const wchar_t* p = atual; *p; p += wcslen(p) + 1) {
        std::wstring e(p);
        bool fora = false;
        for (const auto& r : removidos) fora = fora || mesmo_nome(e, r);
        if (!fora) bloco += e + L'\0';
    }
    ::FreeEnvironmentStringsW(atual);
    for (const auto& [k, v] : ambiente) bloco += largo(k) + L"=" + largo(v) + L'\0';
    bloco += L'\0';

    // Under wine a process start can fail now and then on a loaded machine: a start that
    // failed is tried again, and one that keeps failing says why in the errors.
    Execucao r;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        if (tentativa > 0) ::Sleep(200);
        if (iniciar(programa, entrada, bloco, r)) return r;
    }
    return r;
}
