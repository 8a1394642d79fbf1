// The updater's new program files: exclusive creation and a flush to the device before
// the caller renames them into place. Windows has no permission bits: the file gets
// the folder's access list, as the program file it replaces had. (A read-only mark
// would only make the next update's rename over it fail.)
#include "host/plataforma/arquivo_novo.hpp"

#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

Status gravar_arquivo_novo(const std::filesystem::path& caminho, const std::uint8_t* dados, std::size_t n,
                           unsigned /*permissoes*/) {
    windows::Alca h(::CreateFileW(caminho.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return erro(windows::texto_erro_win(::GetLastError()));
    auto falhar = [&](DWORD e) -> Status {
        h.fechar();
        ::DeleteFileW(caminho.c_str());
        return erro(windows::texto_erro_win(e));
    };
    if (DWORD e = windows::escrever_tudo(h.get(), dados, n)) return falhar(e);
    if (!::FlushFileBuffers(h.get())) return falhar(::GetLastError());
    return sucesso();
}

void sincronizar_pasta(const std::filesystem::path& pasta) {
    // Flushing a folder handle commits its entries on NTFS; elsewhere the call fails,
    // which is fine for a best effort.
    windows::Alca h(::CreateFileW(pasta.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (h) ::FlushFileBuffers(h.get());
}

}  // namespace lumeno::plataforma
