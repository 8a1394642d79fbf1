// What every Windows source of the platform layer shares: text crosses into the
// system as UTF-16 and comes back as UTF-8 here and nowhere else, and the system's
// error codes become the texts the commands report.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::plataforma::windows {

// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::wstring largo(std::string_view utf8);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string estreito(std::wstring_view utf16);
// False when the text holds an unpaired surrogate (it is then no Unicode text).
bool utf16_valido(std::wstring_view utf16);

// The system's message for the code, without the line end it carries.
std::string mensagem_do_sistema(DWORD codigo);
// The message followed by " (os error N)", as the file and device commands report it.
std::string texto_erro_win(DWORD codigo);

// One argument quoted so that the child's C runtime (CommandLineToArgvW rules) reads it
// back unchanged, whatever blanks, quotes or backslashes it holds.
std::wstring citar_argumento(std::wstring_view argumento);
std::wstring linha_de_comando(const std::vector<std::wstring>& argumentos);

// A handle that closes itself.
class Alca {
public:
    Alca() = default;
    explicit Alca(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Alca(const Alca&) = delete;
    Alca& operator=(const Alca&) = delete;
    Alca(Alca&& o) noexcept : h_(o.soltar()) {}
    Alca& operator=(Alca&& o) noexcept {
        if (this != &o) assumir(o.soltar());
        return *this;
    }
    ~Alca() { fechar(); }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void assumir(HANDLE h) {
        fechar();
        h_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
    }
    HANDLE soltar() {
        HANDLE h = h_;
        h_ = nullptr;
        return h;
    }
    void fechar() {
        if (h_) ::CloseHandle(h_);
        h_ = nullptr;
    }

private:
    HANDLE h_ = nullptr;
};

// The system's own PowerShell, by its full path in the system folder: a bare
// "powershell" would be searched for in the program's and the working folder first,
// where any file of that name would run instead.
std::string powershell_do_sistema();

// Opens the null device for the child to inherit (reading or writing).
HANDLE abrir_nulo_herdavel(bool escrita);

// Writes everything, resuming after short writes; 0 or the failing call's code.
DWORD escrever_tudo(HANDLE h, const void* dados, std::size_t n);

}  // namespace lumeno::plataforma::windows

namespace lumeno::plataforma::windows {

struct Filho {
    Alca processo;
    Alca linha;  // main thread, still suspended when asked for
    DWORD erro = 0;  // the failing call's code when nothing started
};

// CreateProcessW with exactly these three standard handles inherited (and nothing
// else the process holds, so concurrent starts never leak each other's pipe ends).
// `aplicacao` empty: the first word of the line is looked up the system's way.
// `ambiente`: a UTF-16 environment block, or empty for this process's own.
Filho iniciar_filho(const std::wstring& aplicacao, std::wstring linha, HANDLE entrada, HANDLE saida, HANDLE erros,
                    DWORD flags, const std::wstring& ambiente = {});

// The user this process runs as: the SID's text form and its bytes, and the owner
// the system gives the objects it creates (the user, or a group of the user's when
// the system is set up so).
struct Usuario {
    std::wstring texto;
    std::vector<std::uint8_t> sid;
    std::vector<std::uint8_t> dono_padrao;
};
std::optional<Usuario> usuario_atual();

// Makes an inheritable pipe; the end the parent keeps is not inheritable.
// `para_o_filho_ler`: the child gets the read end (its input); else the write end.
bool criar_cano(Alca& do_pai, Alca& do_filho, bool para_o_filho_ler);

}  // namespace lumeno::plataforma::windows
