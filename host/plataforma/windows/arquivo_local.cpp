// Windows side of the whole-file operations, on wide paths. Every failure reports the
// failing call's code, taken before any clean-up could overwrite it. Files are opened
// sharing read, write and delete, so an editor or a virus scanner holding conf.ini
// open does not make the program fail.
#include "host/plataforma/arquivo_local.hpp"

#include <random>

#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

namespace {

using windows::Alca;
using windows::texto_erro_win;

// "An operation is not supported on a directory." (not in every SDK's headers)
constexpr DWORD kErroEPasta = 336;

constexpr DWORD kPartilha = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Erro erro_de(DWORD codigo) { return erro(texto_erro_win(codigo)); }

bool ausente(DWORD codigo) { return codigo == ERROR_FILE_NOT_FOUND || codigo == ERROR_PATH_NOT_FOUND; }

std::string sufixo_aleatorio() {
    static thread_local std::mt19937_64 gerador{std::random_device{}()};
    static const char alfabeto[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(10, 'a');
    for (auto& c : s) c = alfabeto[gerador() % (sizeof alfabeto - 1)];
    return s;
}

Resultado<std::optional<std::string>> ler_tudo(HANDLE h) {
    std::string conteudo;
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) return erro_de(::GetLastError());
        if (n == 0) break;
        conteudo.append(buf, n);
    }
    return std::optional<std::string>{std::move(conteudo)};
}

}  // namespace

Resultado<std::optional<std::string>> ler_arquivo(const std::filesystem::path& caminho) {
    // The backup flag lets a folder be opened, so that it fails below as a folder
    // (and not as a denied access, which would read as a permissions problem).
    Alca h(::CreateFileW(caminho.c_str(), GENERIC_READ, kPartilha, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) {
        DWORD e = ::GetLastError();
        if (ausente(e)) return std::optional<std::string>{};
        return erro_de(e);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(h.get(), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return erro_de(kErroEPasta);
    return ler_tudo(h.get());
}

Resultado<std::optional<std::string>> ler_arquivo_sem_seguir_link(const std::filesystem::path& caminho) {
    Alca h(::CreateFileW(caminho.c_str(), GENERIC_READ, kPartilha, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) {
        DWORD e = ::GetLastError();
        if (ausente(e)) return std::optional<std::string>{};
        return erro_de(e);
    }
    // Only a plain file on disk: a link or junction left at the path, a folder, a named
    // pipe or a device are refused without reading them.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.get(), &info)) return erro_de(::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return erro_de(kErroEPasta);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || ::GetFileType(h.get()) != FILE_TYPE_DISK)
        return erro_de(ERROR_CANT_ACCESS_FILE);
    return ler_tudo(h.get());
}

Status anexar_ao_arquivo(const std::filesystem::path& caminho, std::string_view bytes) {
    // Append-only access: every write goes to the end of the file, as with O_APPEND.
    Alca h(::CreateFileW(caminho.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, kPartilha, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return erro_de(::GetLastError());
    if (DWORD e = windows::escrever_tudo(h.get(), bytes.data(), bytes.size())) return erro_de(e);
    return sucesso();
}

Status substituir_arquivo(const std::filesystem::path& caminho, std::string_view bytes,
                          const std::function<void()>& antes_de_renomear) {
    const std::filesystem::path pasta = caminho.has_parent_path() ? caminho.parent_path() : L".";
    std::filesystem::path temporario;
    Alca h;
    // Exclusive creation: a name that already exists (another writer's file, a link
    // planted there) is never opened, only skipped.
    for (int tentativa = 0; tentativa < 16 && !h; ++tentativa) {
        temporario = pasta / (L"." + caminho.filename().native() + L"." + windows::largo(sufixo_aleatorio()) + L".tmp");
        h.assumir(::CreateFileW(temporario.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h && ::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return erro_de(::GetLastError());
    }
    if (!h) return erro_de(ERROR_FILE_EXISTS);

    auto desistir = [&](DWORD codigo) -> Status {
        h.fechar();
        ::DeleteFileW(temporario.c_str());
        return erro_de(codigo);
    };
    if (DWORD e = windows::escrever_tudo(h.get(), bytes.data(), bytes.size())) return desistir(e);
    if (!::FlushFileBuffers(h.get())) return desistir(::GetLastError());
    h.fechar();
    if (antes_de_renomear) antes_de_renomear();
    // The replaced file's attributes (hidden, read-only) go over to the new one; its
    // permissions are the folder's, as they were for the old one.
    const DWORD atributos = ::GetFileAttributesW(caminho.c_str());
    if (atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY))
        ::SetFileAttributesW(temporario.c_str(), atributos & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    // Write-through: the rename is on disk when the call returns.
    if (!::MoveFileExW(temporario.c_str(), caminho.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD e = ::GetLastError();
        ::DeleteFileW(temporario.c_str());
        return erro_de(e);
    }
    return sucesso();
}

}  // namespace lumeno::plataforma
