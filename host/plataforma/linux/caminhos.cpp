// Linux paths: the executable through /proc/self/exe; resources sit beside it.
#include "host/plataforma/caminhos.hpp"

#include <cstdlib>
#include <system_error>

#include "host/core/utf8.hpp"

namespace lumeno::plataforma {

namespace {

class CaminhosLinux final : public Caminhos {
public:
    std::optional<std::filesystem::path> pasta_do_executavel() const override {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec || !exe.has_parent_path()) return std::nullopt;
        return exe.parent_path();
    }
    std::optional<std::filesystem::path> pasta_de_recursos() const override { return pasta_do_executavel(); }
    std::filesystem::path pasta_temporaria() const override {
        std::error_code ec;
        auto t = std::filesystem::temp_directory_path(ec);
        return ec ? std::filesystem::path("/tmp") : t;
    }
};

class CaminhosFixos final : public Caminhos {
public:
    CaminhosFixos(std::optional<std::filesystem::path> e, std::optional<std::filesystem::path> r,
                  std::filesystem::path t)
        : exe_(std::move(e)), rec_(std::move(r)), tmp_(std::move(t)) {}
    std::optional<std::filesystem::path> pasta_do_executavel() const override { return exe_; }
    std::optional<std::filesystem::path> pasta_de_recursos() const override { return rec_; }
    std::filesystem::path pasta_temporaria() const override { return tmp_; }

private:
    std::optional<std::filesystem::path> exe_, rec_;
    std::filesystem::path tmp_;
};

}  // namespace

std::string texto_do_caminho(const std::filesystem::path& caminho) { return utf8_com_substituicao(caminho.native()); }

std::shared_ptr<Caminhos> caminhos_do_sistema() { return std::make_shared<CaminhosLinux>(); }

std::shared_ptr<Caminhos> caminhos_fixos(std::optional<std::filesystem::path> executavel,
                                         std::optional<std::filesystem::path> recursos,
                                         std::filesystem::path temporaria) {
    return std::make_shared<CaminhosFixos>(std::move(executavel), std::move(recursos), std::move(temporaria));
}

}  // namespace lumeno::plataforma
