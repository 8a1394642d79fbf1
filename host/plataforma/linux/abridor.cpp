// Linux: GIO's default-application lookup (the desktop's MIME associations), which
// starts the handler with the address as one argument of its own.
#include "host/plataforma/abridor.hpp"

#include <gio/gio.h>

namespace lumeno::plataforma {

namespace {

Status lancar(const char* uri) {
    GError* falha = nullptr;
    if (g_app_info_launch_default_for_uri(uri, nullptr, &falha)) return sucesso();
    std::string texto = falha && falha->message ? falha->message : "falha ao abrir";
    g_clear_error(&falha);
    return erro(std::move(texto));
}

class AbridorGio final : public Abridor {
public:
    Status abrir_pasta(const std::filesystem::path& pasta) override {
        GError* falha = nullptr;
        gchar* uri = g_filename_to_uri(std::filesystem::absolute(pasta).c_str(), nullptr, &falha);
        if (!uri) {
            std::string texto = falha && falha->message ? falha->message : "caminho inválido";
            g_clear_error(&falha);
            return erro(std::move(texto));
        }
        Status s = lancar(uri);
        g_free(uri);
        return s;
    }
    Status abrir_endereco(const std::string& endereco) override { return lancar(endereco.c_str()); }
};

}  // namespace

std::shared_ptr<Abridor> abridor_do_sistema() { return std::make_shared<AbridorGio>(); }

}  // namespace lumeno::plataforma
