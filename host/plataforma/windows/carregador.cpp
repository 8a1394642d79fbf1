// Windows loader: LoadLibraryExW/GetProcAddress/FreeLibrary. A library that is damaged
// or misses a dependency would otherwise make the system show a dialog and wait for
// someone to close it; the companion has nobody in front of it.
#include "host/plataforma/carregador.hpp"

#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

namespace {

using windows::largo;

std::string descricao(const char* funcao, DWORD codigo) {
    if (codigo == 0) return std::string(funcao) + " failed, but system did not report the error";
    return std::string(funcao) + " failed";
}

class BibliotecaWindows final : public Biblioteca {
public:
    explicit BibliotecaWindows(HMODULE h) : h_(h) {}
    ~BibliotecaWindows() override { ::FreeLibrary(h_); }
    Resultado<void*> simbolo(const char* nome) override {
        ::SetLastError(0);
        FARPROC p = ::GetProcAddress(h_, nome);
        if (p == nullptr) return erro(descricao("GetProcAddress", ::GetLastError()));
        return reinterpret_cast<void*>(p);
    }

private:
    HMODULE h_;
};

}  // namespace

Resultado<std::unique_ptr<Biblioteca>> carregar_biblioteca(const std::string& caminho) {
    DWORD anterior = 0;
    const bool trocou =
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &anterior) != FALSE;
    ::SetLastError(0);
    HMODULE h = ::LoadLibraryExW(largo(caminho).c_str(), nullptr, 0);
    const DWORD codigo = ::GetLastError();
    if (trocou) ::SetThreadErrorMode(anterior, nullptr);
    if (h == nullptr) return erro(descricao("LoadLibraryExW", codigo));
    return std::unique_ptr<Biblioteca>(std::make_unique<BibliotecaWindows>(h));
}

}  // namespace lumeno::plataforma
