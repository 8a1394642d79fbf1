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
        if (!exe) return std::nullopt;
        return pasta_que_contem(*exe);
    }
    std::optional<std::filesystem::path> pasta_de_recursos() const override { return pasta_do_executavel(); }
    std::filesystem::path pasta_temporaria() const override {
        wchar_t buf[MAX_PATH + 2];
        DWORD n = ::GetTempPathW(DWORD(std::size(buf)), buf);
        if (n == 0 || n >= std::size(buf)) return std::filesystem::path(L"C:\\Windows\\Temp");
        return std::filesystem::path(std::wstring(buf, n));
    }
};

}  // namespace

// std::filesystem's own conversion throws on an unpaired surrogate, which a file name
// on Windows may hold.
std::string texto_do_caminho(const std::filesystem::path& caminho) { return windows::estreito(caminho.native()); }

std::shared_ptr<Caminhos> caminhos_do_sistema() { return std::make_shared<CaminhosWindows>(); }

}  // namespace lumeno::plataforma
