// Linux loader: dlopen/dlsym/dlclose. dlerror() carries the loader's own reason.
#include "host/plataforma/carregador.hpp"

#include <dlfcn.h>

namespace lumeno::plataforma {

namespace {

std::string descricao(const char* funcao) {
    // dlerror() clears the message as it returns it, so it is read once and kept.
    const char* e = dlerror();
    if (e == nullptr) return std::string(funcao) + " failed, but system did not report the error";
    return std::string(funcao) + " failed: " + e;
}

class BibliotecaLinux final : public Biblioteca {
public:
    explicit BibliotecaLinux(void* h) : h_(h) {}
    // Pointers obtained from simbolo must not be used after this.
    ~BibliotecaLinux() override { dlclose(h_); }
    Resultado<void*> simbolo(const char* nome) override {
        // Drops any older message, so that descricao reports this lookup. A symbol whose address
        // is null also counts as a failure.
        dlerror();
        void* p = dlsym(h_, nome);
        if (p == nullptr) return erro(descricao("dlsym"));
        return p;
    }

private:
    void* h_;
};

}  // namespace

Resultado<std::unique_ptr<Biblioteca>> carregar_biblioteca(const std::string& caminho) {
    dlerror();
    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    void* h = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) return erro(descricao("dlopen"));
    return std::unique_ptr<Biblioteca>(std::make_unique<BibliotecaLinux>(h));
}

}  // namespace lumeno::plataforma
