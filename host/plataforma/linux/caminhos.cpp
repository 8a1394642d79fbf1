// Linux paths: the executable through /proc/self/exe; resources sit beside it.
#include "host/plataforma/caminhos.hpp"

#include <system_error>

#include "host/core/utf8.hpp"

namespace lumeno::plataforma {

namespace {

class CaminhosLinux final : public Caminhos {
public:
    // The link is read anew on each call; a failure gives nullopt instead of throwing.
    std::optional<std::filesystem::path> pasta_do_executavel() const override {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::nullopt;
        return pasta_que_contem(exe);
    }
    std::optional<std::filesystem::path> pasta_de_recursos() const override { return pasta_do_executavel(); }
    std::filesystem::path pasta_temporaria() const override {
        std::error_code ec;
        auto t = std::filesystem::temp_directory_path(ec);
        // temp_directory_path fails when the folder named by the environment does not exist or is
        // no folder.
        return ec ? std::filesystem::path("/tmp") : t;
    }
};

}  // namespace

// Linux paths are plain bytes that need not be UTF-8, so keep the path itself for opening files
// and this text for display.
std::string texto_do_caminho(const std::filesystem::path& caminho) { return utf8_com_substituicao(caminho.native()); }

std::shared_ptr<Caminhos> caminhos_do_sistema() { return std::make_shared<CaminhosLinux>(); }

}  // namespace lumeno::plataforma
