// CREATE_NEW refuses any entry already at the path, a link or junction included, so
// nothing planted there is ever written through. The file's access list grants its
// owner alone.
#include "host/plataforma/arquivo_exclusivo.hpp"

#include "host/plataforma/windows/sistema.hpp"
#include <sddl.h>

namespace lumeno::plataforma {

namespace {

// An access list for this user alone, protected from what the folder would pass down;
// null when it cannot be built (then the folder's access list applies).
PSECURITY_DESCRIPTOR descritor_so_do_dono() {
    auto u = windows::usuario_atual();
    if (!u) return nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const std::wstring sddl = L"D:P(A;;FA;;;" + u->texto + L")";
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
        return nullptr;
    return sd;
}

}  // namespace

Status gravar_arquivo_novo(const std::filesystem::path& caminho, std::span<const std::uint8_t> bytes) {
    PSECURITY_DESCRIPTOR sd = descritor_so_do_dono();
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    windows::Alca h(::CreateFileW(caminho.c_str(), GENERIC_WRITE | DELETE, 0, sd ? &sa : nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD ao_criar = ::GetLastError();
    if (sd) ::LocalFree(sd);
    if (!h) return erro(windows::texto_erro_win(ao_criar));
    if (DWORD e = windows::escrever_tudo(h.get(), bytes.data(), bytes.size())) {
        h.fechar();
        ::DeleteFileW(caminho.c_str());
        return erro(windows::texto_erro_win(e));
    }
    return sucesso();
}

}  // namespace lumeno::plataforma
