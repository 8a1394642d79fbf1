// Windows paths: the executable through GetModuleFileNameW, given back as the system
// reports it (a "\\?\" prefix included: the identity and the installer argument each
// decide what to do with it); resources sit beside it.
#include "host/plataforma/caminhos.hpp"

#include "host/plataforma/windows/sistema.hpp"

namespace lumeno::plataforma {

namespace {

std::optional<std::filesystem::path> executavel() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
        if (n == 0) return std::nullopt;
        // A full buffer may have cut the path: try again with more room (paths under
        // "\\?\" reach 32767 characters).
        if (n < buf.size()) {
            buf.resize(n);
            return std::filesystem::path(buf);
        }
        if (buf.size() >= 32768) return std::nullopt;
        buf.resize(buf.size() * 2);
    }
}

class CaminhosWindows final : public Caminhos {
public:
    std::optional<std::filesystem::path> pasta_do_executavel() const override {
        auto exe = executavel();
        if (!exe || !exe->has_parent_path() || exe->parent_path() == *exe) return std::nullopt;
        return exe->parent_path();
    }
    std::optional<std::filesystem::path> pasta_de_recursos() const override { return pasta_do_executavel(); }
    std::filesystem::path pasta_temporaria() const override {
        wchar_t buf[MAX_PATH + 2];
        DWORD n = ::GetTempPathW(DWORD(std::size(buf)), buf);
        if (n == 0 || n >= std::size(buf)) return std::filesystem::path(L"C:\\Windows\\Temp");
        return std::filesystem::path(std::wstring(buf, n));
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

// std::filesystem's own conversion throws on an unpaired surrogate, which a file name
// on Windows may hold.
std::string texto_do_caminho(const std::filesystem::path& caminho) { return windows::estreito(caminho.native()); }

std::shared_ptr<Caminhos> caminhos_do_sistema() { return std::make_shared<CaminhosWindows>(); }

std::shared_ptr<Caminhos> caminhos_fixos(std::optional<std::filesystem::path> executavel,
                                         std::optional<std::filesystem::path> recursos,
                                         std::filesystem::path temporaria) {
    return std::make_shared<CaminhosFixos>(std::move(executavel), std::move(recursos), std::move(temporaria));
}

}  // namespace lumeno::plataforma
