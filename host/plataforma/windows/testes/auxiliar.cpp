// Test-only child program for the Windows platform tests. The first argument picks
// what it does:
//   args A B …          prints each further argument on a line of its own
//   env NOME            prints the variable's value (nothing when unset)
//   sai N SAIDA ERROS   writes SAIDA to standard output, ERROS to standard error, ends with N
//   muito N             writes N bytes of 'x' to standard output
//   ecoa                answers each line of standard input with "eco:" and the line
//   dorme               waits forever
//   neto ARQUIVO        starts "dorme" as its own child (sharing its outputs), writes
//                       both process ids to ARQUIVO and waits forever
//   registra ARQUIVO A  writes A to ARQUIVO (through a temporary name, so it is never
//                       read half written)
// Started without arguments (as a companion is), it takes the mode from AUXILIAR_MODO:
// "ecoa", "nada" (ends without a byte), "invalido" (a line that is not UTF-8) or
// "env:NOME" (the variable's value on one line).
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string utf8(const wchar_t* w) {
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

void escrever(HANDLE h, const std::string& s) {
    DWORD n = 0;
    ::WriteFile(h, s.data(), DWORD(s.size()), &n, nullptr);
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    HANDLE saida = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE erros = ::GetStdHandle(STD_ERROR_HANDLE);
    if (argc < 2) {
        wchar_t buf[256];
        DWORD n = ::GetEnvironmentVariableW(L"AUXILIAR_MODO", buf, 256);
        const std::wstring modo = n > 0 && n < 256 ? std::wstring(buf, n) : L"";
        if (modo.rfind(L"env:", 0) == 0) {
            wchar_t valor[32768];
            DWORD m = ::GetEnvironmentVariableW(modo.c_str() + 4, valor, 32768);
            escrever(saida, (m > 0 && m < 32768 ? utf8(valor) : std::string("(nada)")) + "\r\n");
            return 0;
        }
        if (modo == L"invalido") escrever(saida, "a\xff\n");
        if (modo != L"ecoa") return 0;
        argc = 2;
        static wchar_t ecoa[] = L"ecoa";
        static wchar_t* falso[] = {argv[0], ecoa};
        argv = falso;
    }
    const std::wstring modo = argv[1];
    if (modo == L"args") {
        for (int i = 2; i < argc; ++i) escrever(saida, utf8(argv[i]) + "\n");
    } else if (modo == L"env" && argc > 2) {
        wchar_t buf[32768];
        DWORD n = ::GetEnvironmentVariableW(argv[2], buf, 32768);
        if (n > 0 && n < 32768) escrever(saida, utf8(buf));
    } else if (modo == L"sai" && argc > 4) {
        escrever(saida, utf8(argv[3]));
        escrever(erros, utf8(argv[4]));
        return _wtoi(argv[2]);
    } else if (modo == L"muito" && argc > 2) {
        escrever(saida, std::string(size_t(_wtoi(argv[2])), 'x'));
    } else if (modo == L"ecoa") {
        std::string linha;
        char c;
        DWORD n = 0;
        while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n == 1) {
            linha += c;
            if (c == '\n') {
                escrever(saida, "eco:" + linha);
                linha.clear();
            }
        }
        if (!linha.empty()) escrever(saida, "eco:" + linha);
    } else if (modo == L"dorme") {
        ::Sleep(INFINITE);
    } else if (modo == L"neto" && argc > 2) {
        wchar_t exe[MAX_PATH];
        ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring linha = std::wstring(L"\"") + exe + L"\" dorme";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = saida;
        si.hStdError = erros;
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(exe, linha.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return 3;
        const std::string ids = std::to_string(::GetCurrentProcessId()) + " " + std::to_string(pi.dwProcessId) + "\n";
        std::wstring tmp = std::wstring(argv[2]) + L".tmp";
        HANDLE f = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        escrever(f, ids);
        ::CloseHandle(f);
        ::MoveFileExW(tmp.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
        ::Sleep(INFINITE);
    } else if (modo == L"registra" && argc > 3) {
        std::wstring tmp = std::wstring(argv[2]) + L".tmp";
        HANDLE f = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        for (int i = 3; i < argc; ++i) escrever(f, utf8(argv[i]) + "\n");
        ::CloseHandle(f);
        ::MoveFileExW(tmp.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
    } else {
        return 2;
    }
    return 0;
}
