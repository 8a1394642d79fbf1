// The fiscal bridge: runs the fiscal companion program once per call, hands it one
// command line and answers its first answer line unchanged (an error answer of the
// companion is still a successful result here). No time limit is set: the companion
// is waited for as long as it takes; what it writes after its first line is not read.
#include <filesystem>
#include <thread>

#include "host/impressao/comandos.hpp"
#include "host/plataforma/caminhos.hpp"
#include "host/plataforma/processo_com_tubos.hpp"

namespace lumeno::impressao {

std::string erro_ler_resposta(const std::string& falha) { return "falha ao ler a resposta: " + falha; }

std::string erro_sem_resposta() { return "o sidecar não respondeu"; }

Resultado<json> fiscal(const Argumentos& args, Servicos& servicos) {
    auto recursos = servicos.obter<plataforma::Caminhos>().pasta_de_recursos();
    if (!recursos) return erro("pasta de recursos indisponível: o caminho do executável não pôde ser obtido");
    const std::filesystem::path programa = *recursos / "bin" / plataforma::kNomeDoCompanheiroFiscal;
    std::error_code ec;
    if (!std::filesystem::exists(programa, ec)) return erro("sidecar fiscal não encontrado em " + programa.string());

    auto iniciado = plataforma::iniciar_com_tubos(programa, {{"ACBR_DIR", (*recursos / "acbr").string()}});
    if (!iniciado.ok()) return erro("não foi possível iniciar o sidecar: " + iniciado.texto_erro());
    auto& filho = *iniciado.valor();

    if (!filho.tem_entrada()) return erro("sidecar sem stdin");
    if (!filho.tem_saida()) return erro("sidecar sem stdout");
    // The command goes in from a thread of its own while the answer is read here: a
    // companion that answers before it has read everything must not leave both sides
    // waiting on full pipes.
    Status escrito = sucesso();
    std::thread escritor([&] {
        escrito = filho.escrever(args.texto("comando") + "\n");
        filho.fechar_entrada();
    });
    auto linha = filho.ler_linha();
    // Only the first line is wanted. Closing the read end before waiting lets a companion
    // that keeps writing end on the broken pipe instead of blocking on a full one.
    filho.fechar_saida();
    escritor.join();
    filho.esperar();
    if (linha.ok() && linha.valor()) return json(*linha.valor());
    if (!escrito.ok()) return erro("falha ao enviar o comando: " + escrito.texto_erro());
    if (!linha.ok()) return erro(erro_ler_resposta(linha.texto_erro()));
    return erro(erro_sem_resposta());
}

}  // namespace lumeno::impressao
