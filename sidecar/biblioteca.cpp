/*
 * Finds the fiscal library, loads it, starts an instance and asks it for its name and version.
 * caminho_lib builds the path, and cmd_versao runs the rest in a fixed order: resolve the entry
 * points, start, ask, end, unload. A failure up to the start is answered as an error with its
 * cause. A name or version that can't be fetched afterwards just leaves its field empty, and the
 * answer still has ok set.
 */
#include "sidecar/biblioteca.hpp"

#include <filesystem>
#include <memory>
#include <vector>

#include "host/core/utf8.hpp"
#include "host/plataforma/ambiente.hpp"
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
    // Passed in as the buffer's capacity and read back after the call as the text's length.
    std::int32_t tamanho = kTamanhoBuffer;
    if (fn(handle, buffer.data(), &tamanho) != 0) return std::nullopt;
    return texto_do_buffer(buffer.data(), tamanho);
}

}  // namespace

std::string texto_do_buffer(const char* buffer, std::int32_t tamanho) {
    // The length comes from the library, so it is clamped before it is used for reading: 9000
    // becomes 8192 and -1 becomes 0. The buffer must hold kTamanhoBuffer bytes.
    std::int32_t n = tamanho < 0 ? 0 : (tamanho > kTamanhoBuffer ? kTamanhoBuffer : tamanho);
    std::string texto = utf8_com_substituicao(std::string_view(buffer, size_t(n)));
    return std::string(aparar_unicode(texto));
}

std::optional<std::string> pasta_exe_acbr() {
    auto exe = plataforma::caminhos_do_sistema()->pasta_do_executavel();
    if (!exe) return std::nullopt;
    return plataforma::texto_do_caminho(*exe / "acbr");
}

std::optional<std::string> caminho_lib() {
    std::optional<std::string> base;
    if (auto v = plataforma::variavel_de_ambiente("ACBR_DIR")) base = std::move(v);
    else base = pasta_exe_acbr();
    if (!base) return std::nullopt;
    std::string caminho = *base;
    // An empty base gets no separator, since a leading one would turn the relative path into one
    // from the root. A "/" at the end is accepted on every system.
    if (!caminho.empty() && caminho.back() != '/' && caminho.back() != plataforma::kSeparadorDePasta)
        caminho += plataforma::kSeparadorDePasta;
    return caminho + plataforma::kCaminhoRelativoBibliotecaFiscal;
}

Resposta cmd_versao() {
    auto caminho = caminho_lib();
    if (!caminho) return resposta_erro(kSemBiblioteca);
    std::error_code ec;
    // The path is UTF-8 text; std::filesystem would read a narrow string in the ANSI
    // code page on Windows.
    const std::u8string u8(caminho->begin(), caminho->end());
    // With ec, exists doesn't throw; a path that can't be examined is reported as not found.
    if (!std::filesystem::exists(std::filesystem::path(u8), ec)) return resposta_erro("biblioteca não encontrada em " + *caminho);
    auto carregada = plataforma::carregar_biblioteca(*caminho);
    if (!carregada.ok()) return resposta_erro("não foi possível carregar a lib: " + carregada.texto_erro());
    std::unique_ptr<Biblioteca> lib = std::move(carregada).valor();  // unloaded when this scope ends
    auto inicializar = lib->simbolo("NFE_Inicializar");
    if (!inicializar.ok()) return resposta_erro("NFE_Inicializar ausente: " + inicializar.texto_erro());
    // Resolved before the instance starts, so a library without this export is refused while there
    // is nothing to end.
    auto finalizar = lib->simbolo("NFE_Finalizar");
    if (!finalizar.ok()) return resposta_erro("NFE_Finalizar ausente: " + finalizar.texto_erro());
    void* handle = nullptr;
    std::int32_t r = reinterpret_cast<FnInicializar>(inicializar.valor())(&handle, "", "");
    if (r != 0) return resposta_erro("NFE_Inicializar devolveu " + std::to_string(r));
    Resposta ok;
    ok.ok = true;
    ok.nome = chamar_texto(*lib, handle, "NFE_Nome");
    ok.versao = chamar_texto(*lib, handle, "NFE_Versao");
    // Must run while lib is still loaded, because the function's code lives in the library.
    reinterpret_cast<FnFinalizar>(finalizar.valor())(handle);
    return ok;
}

}  // namespace tarnel
