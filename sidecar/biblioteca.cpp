#include "sidecar/biblioteca.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/plataforma/caminhos.hpp"
#include "host/plataforma/carregador.hpp"

namespace tarnel {

namespace {

using namespace lumeno;
using plataforma::Biblioteca;

using FnInicializar = std::int32_t (*)(void** handle, const char* arquivo_config, const char* chave_crypt);
using FnTexto = std::int32_t (*)(void* handle, char* buffer, std::int32_t* tamanho);
using FnFinalizar = std::int32_t (*)(void* handle);

const char* const kSemBiblioteca =
    "A ACBrLib não existe para este sistema (o Projeto ACBr publica Windows e Linux). Emissão e impressão "
    "térmica só se testam em Windows ou Linux x64.";

std::optional<std::string> chamar_texto(Biblioteca& lib, void* handle, const char* exportacao) {
    auto s = lib.simbolo(exportacao);
    if (!s.ok()) return std::nullopt;
    auto fn = reinterpret_cast<FnTexto>(s.valor());
    std::vector<char> buffer(kTamanhoBuffer, 0);
    std::int32_t tamanho = kTamanhoBuffer;
    if (fn(handle, buffer.data(), &tamanho) != 0) return std::nullopt;
    return texto_do_buffer(buffer.data(), tamanho);
}

// Replaces each maximal invalid subsequence by one U+FFFD, keeping valid ones
// (a NUL included), the way a lossy UTF-8 reading does.
std::string utf8_com_substituicao(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = b(i);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        size_t tamanho = 0;
        unsigned char min2 = 0x80, max2 = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) tamanho = 2;
        else if (c == 0xE0) tamanho = 3, min2 = 0xA0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) tamanho = 3;
        else if (c == 0xED) tamanho = 3, max2 = 0x9F;
        else if (c == 0xF0) tamanho = 4, min2 = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) tamanho = 4;
        else if (c == 0xF4) tamanho = 4, max2 = 0x8F;
        // k: the first byte that does not continue the sequence.
        size_t k = i + 1;
        if (tamanho > 0) {
            for (size_t pos = 1; pos < tamanho && k < s.size(); ++pos, ++k) {
                unsigned char lo = pos == 1 ? min2 : 0x80, hi = pos == 1 ? max2 : 0xBF;
                if (b(k) < lo || b(k) > hi) break;
            }
        }
        if (tamanho > 0 && k == i + tamanho) {
            out.append(s.substr(i, tamanho));
        } else {
            out += "\xEF\xBF\xBD";
        }
        i = k;
    }
    return out;
}

}  // namespace

std::string texto_do_buffer(const char* buffer, std::int32_t tamanho) {
    std::int32_t n = tamanho < 0 ? 0 : (tamanho > kTamanhoBuffer ? kTamanhoBuffer : tamanho);
    std::string texto = utf8_com_substituicao(std::string_view(buffer, size_t(n)));
    return std::string(aparar(texto));
}

std::optional<std::string> pasta_exe_acbr() {
    auto exe = plataforma::caminhos_do_sistema()->pasta_do_executavel();
    if (!exe) return std::nullopt;
    return (*exe / "acbr").string();
}

std::optional<std::string> caminho_lib() {
    std::optional<std::string> base;
    if (const char* v = std::getenv("ACBR_DIR"); v != nullptr && utf8_valido(v)) base = std::string(v);
    else base = pasta_exe_acbr();
    if (!base) return std::nullopt;
    std::string caminho = *base;
    if (!caminho.empty() && caminho.back() != '/' && caminho.back() != plataforma::kSeparadorDePasta)
        caminho += plataforma::kSeparadorDePasta;
    return caminho + plataforma::kCaminhoRelativoBibliotecaFiscal;
}

Resposta cmd_versao() {
    auto caminho = caminho_lib();
    if (!caminho) return resposta_erro(kSemBiblioteca);
    std::error_code ec;
    if (!std::filesystem::exists(*caminho, ec)) return resposta_erro("biblioteca não encontrada em " + *caminho);
    auto carregada = plataforma::carregar_biblioteca(*caminho);
    if (!carregada.ok()) return resposta_erro("não foi possível carregar a lib: " + carregada.texto_erro());
    std::unique_ptr<Biblioteca> lib = std::move(carregada).valor();  // unloaded when this scope ends
    auto inicializar = lib->simbolo("NFE_Inicializar");
    if (!inicializar.ok()) return resposta_erro("NFE_Inicializar ausente: " + inicializar.texto_erro());
    auto finalizar = lib->simbolo("NFE_Finalizar");
    if (!finalizar.ok()) return resposta_erro("NFE_Finalizar ausente: " + finalizar.texto_erro());
    void* handle = nullptr;
    std::int32_t r = reinterpret_cast<FnInicializar>(inicializar.valor())(&handle, "", "");
    if (r != 0) return resposta_erro("NFE_Inicializar devolveu " + std::to_string(r));
    Resposta ok;
    ok.ok = true;
    ok.nome = chamar_texto(*lib, handle, "NFE_Nome");
    ok.versao = chamar_texto(*lib, handle, "NFE_Versao");
    reinterpret_cast<FnFinalizar>(finalizar.valor())(handle);
    return ok;
}

}  // namespace tarnel
