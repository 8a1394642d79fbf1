/*
 * Carries text, errors, pipes and child processes between UTF-8 callers and the wide Win32 API.
 * Arguments are widened, quoted into one command line and handed to the process start, which takes
 * its standard handles from the pipe and null-device helpers. Success gives back owned handles,
 * failure the system's code, which the message functions turn into UTF-8 text. Nothing is kept
 * between calls except the thread's last error, so it has to be read before another system call
 * can replace it.
 */
#include "host/plataforma/windows/sistema.hpp"

#include <sddl.h>

#include "host/core/utf8.hpp"

namespace lumeno::plataforma::windows {

// Empty text returns early because MultiByteToWideChar treats a zero length as an error.
std::wstring largo(std::string_view utf8) {
    if (utf8.empty()) return {};
    // MultiByteToWideChar would drop or replace invalid bytes its own way; the shared
    // rule replaces each maximal invalid subsequence once.
    const std::string limpo = utf8_valido(utf8) ? std::string(utf8) : utf8_com_substituicao(utf8);
    // The first call only measures. With an explicit length no terminator is counted, so n is
    // exactly the size of the result.
    int n = ::MultiByteToWideChar(CP_UTF8, 0, limpo.data(), int(limpo.size()), nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, limpo.data(), int(limpo.size()), w.data(), n);
    return w;
}

// Joins surrogate pairs into one code point first, then encodes each code point by its size in one
// to four bytes.
std::string estreito(std::wstring_view utf16) {
    std::string s;
    s.reserve(utf16.size());
    auto por = [&](char32_t c) {
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            // U+00E7 (ç): the top bits give 0xC3 and the low six give 0xA7.
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+2603 (☃) becomes E2 98 83: four bits, then six, then six.
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    };
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = char32_t(utf16[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // D83D DE00: 0x3D shifted by ten is 0xF400, plus 0x200 and 0x10000 gives U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Only the lone half is replaced; the unit after it is still examined on its own in
            // the next round.
            c = 0xFFFD;
        }
        por(c);
    }
    return s;
}

// A high half must be followed at once by a low one, and the pair is skipped together; a low half
// met on its own therefore has no partner.
bool utf16_valido(std::wstring_view utf16) {
    for (size_t i = 0; i < utf16.size(); ++i) {
        const wchar_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::string mensagem_do_sistema(DWORD codigo) {
    // With ALLOCATE_BUFFER the system allocates the text and stores its address here, hence the
    // cast of a pointer to the pointer and the LocalFree below.
    wchar_t* buf = nullptr;
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::string texto;
    if (n > 0 && buf) texto = estreito(std::wstring_view(buf, n));
    if (buf) ::LocalFree(buf);
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r' || texto.back() == ' ' ||
                              texto.back() == '\t'))
        texto.pop_back();
    // Codes the system has no text for still yield a readable message, so the result is never
    // empty.
    if (texto.empty()) texto = "Unknown error " + std::to_string(codigo);
    return texto;
}

std::string texto_erro_win(DWORD codigo) {
    return mensagem_do_sistema(codigo) + " (os error " + std::to_string(codigo) + ")";
}

std::wstring citar_argumento(std::wstring_view a) {
    // An empty argument has to be quoted, or it would vanish from the line and shift those after
    // it.
    if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) return std::wstring(a);
    std::wstring r = L"\"";
    // Each round takes a run of backslashes plus the character that follows it, since that
    // character decides how the run is written. The loop ends only inside, once a run, possibly of
    // length zero, reaches the end of the text.
    for (size_t i = 0;; ++i) {
        size_t barras = 0;
        while (i < a.size() && a[i] == L'\\') {
            ++barras;
            ++i;
        }
        if (i == a.size()) {
            // Backslashes before the closing quote are doubled, so it stays a quote.
            r.append(barras * 2, L'\\');
            break;
        }
        if (a[i] == L'"') {
            // Doubling keeps the backslashes literal and the extra one escapes the quote: one
            // backslash before a quote becomes three.
            r.append(barras * 2 + 1, L'\\');
            r += L'"';
        } else {
            // Backslashes not followed by a quote are literal and stay single, as in C:\my dir.
            r.append(barras, L'\\');
            r += a[i];
        }
    }
    r += L'"';
    return r;
}

// A quoted argument is never empty, so an empty line reliably means that no argument has been
// added yet and no blank is needed.
std::wstring linha_de_comando(const std::vector<std::wstring>& argumentos) {
    std::wstring linha;
    for (const auto& a : argumentos) {
        if (!linha.empty()) linha += L' ';
        linha += citar_argumento(a);
    }
    return linha;
}

std::string powershell_do_sistema() {
    wchar_t pasta[MAX_PATH];
    UINT n = ::GetSystemDirectoryW(pasta, MAX_PATH);
    // A result of MAX_PATH or more means the buffer was too small and holds no usable path; that
    // case and a failure take the fixed folder.
    std::wstring base = n > 0 && n < MAX_PATH ? std::wstring(pasta, n) : std::wstring(L"C:\\Windows\\System32");
    return estreito(base + L"\\WindowsPowerShell\\v1.0\\powershell.exe");
}

// The caller owns the handle. A failed open returns INVALID_HANDLE_VALUE, which Alca stores as
// null.
HANDLE abrir_nulo_herdavel(bool escrita) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return ::CreateFileW(L"NUL", escrita ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                         OPEN_EXISTING, 0, nullptr);
}

DWORD escrever_tudo(HANDLE h, const void* dados, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(dados);
    while (n > 0) {
        // WriteFile counts in a DWORD, so larger sizes are cut into pieces of at most 0x40000000
        // bytes (1 GiB).
        DWORD pedaco = n > 0x40000000 ? 0x40000000 : DWORD(n), escrito = 0;
        if (!::WriteFile(h, p, pedaco, &escrito, nullptr)) return ::GetLastError();
        // A successful write of zero bytes makes no progress and would otherwise repeat forever.
        if (escrito == 0) return ERROR_WRITE_FAULT;
        p += escrito;
        n -= escrito;
    }
    return 0;
}

}  // namespace lumeno::plataforma::windows

namespace lumeno::plataforma::windows {

// The line comes by value because CreateProcessW may modify the buffer it is given. The three
// handles remain the caller's to close.
Filho iniciar_filho(const std::wstring& aplicacao, std::wstring linha, HANDLE entrada, HANDLE saida, HANDLE erros,
                    DWORD flags, const std::wstring& ambiente) {
    Filho f;
    HANDLE herdados[3];
    DWORD n = 0;
    for (HANDLE h : {entrada, saida, erros}) {
        if (h == nullptr || h == INVALID_HANDLE_VALUE) continue;
        bool repetido = false;
        // The inheritance list must name a handle once, yet a caller may pass the same one for
        // output and errors.
        for (DWORD i = 0; i < n; ++i) repetido = repetido || herdados[i] == h;
        if (!repetido) herdados[n++] = h;
    }
    // This call is expected to fail; it only reports how many bytes the attribute list needs.
    SIZE_T tamanho = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &tamanho);
    // The attribute list lives in this memory and points at herdados, so both must stay alive
    // until CreateProcessW returns.
    std::vector<std::uint8_t> memoria(tamanho);
    auto* lista = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoria.data());
    bool com_lista = n > 0 && ::InitializeProcThreadAttributeList(lista, 1, 0, &tamanho) &&
                     ::UpdateProcThreadAttribute(lista, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, herdados,
                                                 n * sizeof(HANDLE), nullptr, nullptr);
    STARTUPINFOEXW si{};
    // The size tells the system which structure it receives and has to agree with
    // EXTENDED_STARTUPINFO_PRESENT below.
    si.StartupInfo.cb = com_lista ? sizeof si : sizeof si.StartupInfo;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = entrada;
    si.StartupInfo.hStdOutput = saida;
    si.StartupInfo.hStdError = erros;
    if (com_lista) si.lpAttributeList = lista;
    PROCESS_INFORMATION pi{};
    std::wstring bloco = ambiente;
    BOOL ok = ::CreateProcessW(aplicacao.empty() ? nullptr : aplicacao.c_str(), linha.data(), nullptr, nullptr,
                               n > 0, flags | CREATE_UNICODE_ENVIRONMENT | (com_lista ? EXTENDED_STARTUPINFO_PRESENT : 0),
                               bloco.empty() ? nullptr : bloco.data(), nullptr, &si.StartupInfo, &pi);
    // Read before the attribute list is deleted, as later calls may change the last error.
    if (!ok) f.erro = ::GetLastError();
    if (com_lista) ::DeleteProcThreadAttributeList(lista);
    if (ok) {
        f.processo.assumir(pi.hProcess);
        f.linha.assumir(pi.hThread);
    }
    return f;
}

// Both ends are created inheritable, then the parent's loses the flag. If the child inherited that
// end too, closing it in the parent would not close the pipe. On failure neither argument is
// touched.
bool criar_cano(Alca& do_pai, Alca& do_filho, bool para_o_filho_ler) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE leitura = nullptr, escrita = nullptr;
    if (!::CreatePipe(&leitura, &escrita, &sa, 0)) return false;
    HANDLE pai = para_o_filho_ler ? escrita : leitura;
    ::SetHandleInformation(pai, HANDLE_FLAG_INHERIT, 0);
    do_pai.assumir(pai);
    do_filho.assumir(para_o_filho_ler ? leitura : escrita);
    return true;
}

std::optional<Usuario> usuario_atual() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
    Alca t(token);
    DWORD n = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &n);
    // The token data has variable length, so the call before this one asks for the size. The SID
    // pointer read below points into this buffer.
    std::vector<std::uint8_t> buf(n);
    if (n == 0 || !::GetTokenInformation(token, TokenUser, buf.data(), n, &n)) return std::nullopt;
    PSID sid = reinterpret_cast<TOKEN_USER*>(buf.data())->User.Sid;
    wchar_t* texto = nullptr;
    if (!::ConvertSidToStringSidW(sid, &texto)) return std::nullopt;
    // Copies the SID's bytes out, so the result does not depend on the token buffers.
    auto bytes = [](PSID s) {
        return std::vector<std::uint8_t>(static_cast<std::uint8_t*>(s), static_cast<std::uint8_t*>(s) + ::GetLengthSid(s));
    };
    Usuario u{texto, bytes(sid), {}};
    ::LocalFree(texto);
    n = 0;
    ::GetTokenInformation(token, TokenOwner, nullptr, 0, &n);
    std::vector<std::uint8_t> dono(n);
    // Failing to read the owner is not fatal: the user is still returned, with dono_padrao empty.
    if (n > 0 && ::GetTokenInformation(token, TokenOwner, dono.data(), n, &n))
        u.dono_padrao = bytes(reinterpret_cast<TOKEN_OWNER*>(dono.data())->Owner);
    return u;
}

}  // namespace lumeno::plataforma::windows
