// What the paths are on every system: the folder a file sits in, and the fixed paths the
// test host and the tests stand in for the running process's own.
#include "host/plataforma/caminhos.hpp"

namespace lumeno::plataforma {

namespace {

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

std::optional<std::filesystem::path> pasta_que_contem(const std::filesystem::path& arquivo) {
    // A root ("/", "C:\") is its own parent: it sits in no folder.
    if (!arquivo.has_parent_path() || arquivo.parent_path() == arquivo) return std::nullopt;
    return arquivo.parent_path();
}

std::shared_ptr<Caminhos> caminhos_fixos(std::optional<std::filesystem::path> executavel,
                                         std::optional<std::filesystem::path> recursos,
                                         std::filesystem::path temporaria) {
    return std::make_shared<CaminhosFixos>(std::move(executavel), std::move(recursos), std::move(temporaria));
}

}  // namespace lumeno::plataforma
