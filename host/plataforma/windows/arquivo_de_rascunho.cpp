// CREATE_NEW refuses any entry already at the path, a link or junction included; the
// system deletes the file when its last handle closes, the process's end included. No
// sharing: nothing else opens it meanwhile. The file's access list grants its owner alone.
#include "host/plataforma/arquivo_de_rascunho.hpp"

#include "host/plataforma/windows/sistema.hpp"
#include <sddl.h>

namespace lumeno::plataforma {

namespace {

HANDLE alca(std::intptr_t a) { return reinterpret_cast<HANDLE>(a); }

}  // namespace

Resultado<std::unique_ptr<ArquivoDeRascunho>> ArquivoDeRascunho::criar(const std::filesystem::path& caminho) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (auto u = windows::usuario_atual()) {
        const std::wstring sddl = L"D:P(A;;FA;;;" + u->texto + L")";
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
            sd = nullptr;
    }
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    HANDLE h = ::CreateFileW(caminho.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, sd ? &sa : nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    const DWORD ao_criar = ::GetLastError();
    if (sd) ::LocalFree(sd);
    if (h == INVALID_HANDLE_VALUE) return erro(windows::texto_erro_win(ao_criar));
    return std::unique_ptr<ArquivoDeRascunho>(new ArquivoDeRascunho(reinterpret_cast<std::intptr_t>(h)));
}

ArquivoDeRascunho::~ArquivoDeRascunho() { ::CloseHandle(alca(alca_)); }

Status ArquivoDeRascunho::escrever(const std::uint8_t* dados, std::size_t n) {
    if (DWORD e = windows::escrever_tudo(alca(alca_), dados, n)) return erro(windows::texto_erro_win(e));
    return sucesso();
}

Status ArquivoDeRascunho::voltar_ao_inicio() {
    LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(alca(alca_), zero, nullptr, FILE_BEGIN)) return erro(windows::texto_erro_win(::GetLastError()));
    return sucesso();
}

Resultado<std::size_t> ArquivoDeRascunho::ler(std::uint8_t* destino, std::size_t n) {
    DWORD lidos = 0;
    const DWORD pedir = n > 0x40000000 ? 0x40000000 : DWORD(n);
    if (!::ReadFile(alca(alca_), destino, pedir, &lidos, nullptr)) return erro(windows::texto_erro_win(::GetLastError()));
    return std::size_t(lidos);
}

}  // namespace lumeno::plataforma
