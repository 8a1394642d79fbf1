// imprimir_bytes: a receipt's bytes to a device port, in paced pieces, or to a
// spooler queue as one RAW job.
#include <thread>

#include "host/core/utf8.hpp"
#include "host/impressao/texto.hpp"
#include "host/impressao/trabalhos.hpp"

namespace lumeno::impressao {

// The real waiting, kept behind the Pausa parameter so that tests can record or hold the pauses
// instead.
void pausa_real(std::chrono::milliseconds tempo) { std::this_thread::sleep_for(tempo); }

namespace {

// The first two kinds get advice for the user and leave out the system's description; the last
// kind passes that description on.
Erro erro_de_abertura(const std::string& nome, const plataforma::ErroAoAbrir& e) {
    switch (e.tipo) {
    case plataforma::FalhaAoAbrir::NaoExiste:
        return erro(nome +
                    " não existe. Confira se a impressora está ligada e conectada — e, no Linux, se o CUPS não "
                    "assumiu o dispositivo (nesse caso imprima pela fila, não pela porta).");
    case plataforma::FalhaAoAbrir::SemPermissao:
        return erro("sem permissão para usar " + nome +
                    ". No Linux, inclua o usuário nos grupos da porta (`sudo usermod -aG lp,dialout $USER`) e entre "
                    "na sessão de novo.");
    case plataforma::FalhaAoAbrir::Outra:
        break;
    }
    return erro("abrir " + nome + ": " + e.descricao);
}

// The whole piece, or the cause of the failure.
Status escrever_pedaco(plataforma::Dispositivo& dispositivo, Bytes pedaco) {
    // A device may take part of a piece: 100 of 256 bytes leaves 156 for the next round.
    while (!pedaco.empty()) {
        auto escrito = dispositivo.escrever(pedaco);
        if (!escrito.ok()) return escrito.erro();
        // Without this a device that accepts nothing, yet reports no error, would keep the loop
        // running forever.
        if (escrito.valor() == 0) return erro("failed to write whole buffer");
        // The cap matters because subspan past the end is undefined behaviour.
        pedaco = pedaco.subspan(std::min(escrito.valor(), pedaco.size()));
    }
    return sucesso();
}

}  // namespace

// Checks the trimmed name first, then the bytes, then picks the route by name. A queue gets the
// bytes in one call, unpaced; a port gets them in pieces.
Status enviar_bytes_impressora(const std::string& impressora, Bytes bytes, plataforma::Portas& portas,
                               plataforma::Spooler& spooler, const Pausa& pausar) {
    const std::string nome(aparar_unicode(impressora));
    if (nome.empty()) return erro("impressora não informada");
    if (bytes.empty()) return erro("nada para imprimir");
    if (!nome_e_porta(nome)) return imprimir_fila_raw(nome, bytes, spooler);

    auto aberto = portas.abrir_existente(nome);
    if (auto* e = std::get_if<plataforma::ErroAoAbrir>(&aberto)) return erro_de_abertura(nome, *e);
    // Refers to the device owned by aberto, which therefore has to live until the end of the
    // function.
    auto& dispositivo = *std::get<std::unique_ptr<plataforma::Dispositivo>>(aberto);

    // With pieces of 256, 600 bytes go out as 256, 256 and 88.
    for (size_t feito = 0; feito < bytes.size();) {
        const size_t n = std::min(tamanho_do_pedaco, bytes.size() - feito);
        if (auto s = escrever_pedaco(dispositivo, bytes.subspan(feito, n)); !s.ok()) {
            // Closed before returning, with the unsent rest given up.
            dispositivo.fechar();
            return erro("escrever em " + nome + ": " + s.texto_erro());
        }
        feito += n;
        // Also pauses after the last piece, before the port is closed.
        pausar(pausa_entre_pedacos);
    }
    dispositivo.fechar();
    return sucesso();
}

}  // namespace lumeno::impressao
