// Settings of the two downloads, held as managed state so that tests can shorten the
// time limits and the body limit and trust a root certificate of their own.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace lumeno::imagens {

std::string_view raizes_embutidas();

// The PEM text of the trusted root certificates, with a number that changes with every
// text it is given: a download thread that keeps the roots it read into a store tells
// by the number alone whether they are still the ones asked for, instead of comparing
// some 200 KB of text per picture.
class Raizes {
public:
    explicit Raizes(std::string_view pem) : pem_(pem), versao_(nova_versao()) {}
    Raizes& operator=(std::string pem) {
        pem_ = std::move(pem);
        versao_ = nova_versao();
        return *this;
    }
    const std::string& texto() const { return pem_; }
    std::uint64_t versao() const { return versao_; }
    friend bool operator==(const Raizes& a, std::string_view b) { return a.pem_ == b; }

private:
    static std::uint64_t nova_versao() {
        static std::atomic<std::uint64_t> proxima{1};
        return proxima.fetch_add(1);
    }
    std::string pem_;
    std::uint64_t versao_;
};

struct AjustesDownload {
    std::chrono::milliseconds limite_imagem{std::chrono::seconds(120)};
    std::chrono::milliseconds limite_logo{std::chrono::seconds(60)};
    // The root certificates built into the program (PEM text; the build setting
    // LUMENO_RAIZES_CERTIFICADOS names the file they are taken from).
    Raizes raizes{raizes_embutidas()};
    // Far above any real picture or logo; a longer body is a broken or hostile server.
    std::size_t maximo_corpo = std::size_t(64) << 20;
};

}  // namespace lumeno::imagens
