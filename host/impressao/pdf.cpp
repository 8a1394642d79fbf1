// imprimir_pdf: an A4 PDF to a system printer. The document goes through a temporary
// file of this call's own to the PDF printing program found beside the executable;
// where there is no such program and the spooler renders PDF itself (CUPS), the
// document goes to the queue as a PDF job instead. The temporary file is written in
// every case first, so the checks and their texts come in the same order everywhere.
#include <filesystem>
#include <system_error>

#include "host/core/utf8.hpp"
#include "host/impressao/texto.hpp"
#include "host/impressao/trabalhos.hpp"
#include "host/plataforma/arquivo_exclusivo.hpp"

namespace lumeno::impressao {

namespace {

const char* const programa_pdf = "SumatraPDF.exe";

std::optional<std::filesystem::path> procurar_programa(const plataforma::Caminhos& caminhos) {
    auto pasta = caminhos.pasta_do_executavel();
    if (!pasta) return std::nullopt;
    for (auto candidato : {*pasta / programa_pdf, *pasta / "bin" / programa_pdf}) {
        std::error_code ec;
        if (std::filesystem::exists(candidato, ec)) return candidato;
    }
    return std::nullopt;
}

void remover(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

}  // namespace

std::int64_t nanossegundos_desde_1970() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    return ns.count() < 0 ? 0 : ns.count();
}

Status imprimir_pdf_sumatra(const std::string& impressora, Bytes bytes, AmbienteDoPdf& ambiente) {
    const std::string nome(aparar_unicode(impressora));
    if (nome.empty()) return erro("impressora não informada");
    if (nome_e_porta(nome))
        return erro(nome + " é uma porta de impressora térmica — o A4 precisa de uma impressora do sistema");
    if (bytes.empty()) return erro("nada para imprimir");

    const auto temporario = ambiente.caminhos.pasta_temporaria() /
                            ("zelvor-a4-" + std::to_string(ambiente.agora_ns()) + ".pdf");
    // Created new: a file or link already at that path is never written through,
    // and is not ours to remove.
    if (auto s = plataforma::gravar_arquivo_novo(temporario, bytes); !s.ok())
        return erro("gravar temporário: " + s.texto_erro());

    auto programa = procurar_programa(ambiente.caminhos);
    if (!programa) {
        if (ambiente.spooler.imprime_pdf()) {
            Status r = imprimir_na_fila(nome, "Zelvor PDV - A4", plataforma::FormatoDoDocumento::Pdf, bytes,
                                        ambiente.spooler);
            remover(temporario);
            return r;
        }
        remover(temporario);
        return erro("SumatraPDF.exe não encontrado ao lado do executável — reinstale o PDV");
    }

    auto fim = ambiente.processos.executar(
        *programa, {"-print-to", nome, "-silent", "-exit-when-done", temporario.string()});
    remover(temporario);
    if (!fim.ok()) return erro("não foi possível imprimir: " + fim.texto_erro());
    if (fim.valor().codigo != 0)
        return erro("impressora recusou: " + std::string(aparar_unicode(utf8_com_substituicao(fim.valor().erros))));
    return sucesso();
}

}  // namespace lumeno::impressao
