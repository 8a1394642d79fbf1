// One job on a spooler queue, step by step; each failure ends exactly what was
// started before it, and the ending steps never change the answer.
#include "host/impressao/trabalhos.hpp"

namespace lumeno::impressao {

// Each error text opens with the step that failed, followed by the spooler's own message, so a
// caller can tell a queue that would not open from a document that would not start.
Status imprimir_na_fila(const std::string& nome, const std::string& documento, plataforma::FormatoDoDocumento formato,
                        Bytes bytes, plataforma::Spooler& spooler) {
    auto aberta = spooler.abrir(nome);
    if (!aberta.ok()) return erro("abrir a fila \"" + nome + "\": " + aberta.texto_erro());
    // `fila` refers to the object that `aberta` owns, so `aberta` has to stay in scope until the
    // last closing call.
    plataforma::FilaAberta& fila = *aberta.valor();

    if (auto s = fila.iniciar_documento(documento, formato); !s.ok()) {
        fila.fechar();
        return erro("iniciar o documento: " + s.texto_erro());
    }
    if (auto s = fila.iniciar_pagina(); !s.ok()) {
        fila.terminar_documento();
        fila.fechar();
        return erro("iniciar a página: " + s.texto_erro());
    }
    auto escrito = fila.escrever(bytes);
    fila.terminar_pagina();
    Status resposta = sucesso();
    // A short write is an error and is not continued: 100 bytes taken out of 600 answers "o
    // spooler aceitou 100 de 600 bytes".
    if (!escrito.ok())
        resposta = erro("enviar os bytes: " + escrito.texto_erro());
    else if (escrito.valor() < bytes.size())
        resposta = erro("o spooler aceitou " + std::to_string(escrito.valor()) + " de " + std::to_string(bytes.size()) +
                        " bytes");
    fila.terminar_documento();
    fila.fechar();
    return resposta;
}

Status imprimir_fila_raw(const std::string& nome, Bytes bytes, plataforma::Spooler& spooler) {
    return imprimir_na_fila(nome, "Zelvor PDV - cupom", plataforma::FormatoDoDocumento::Bruto, bytes, spooler);
}

}  // namespace lumeno::impressao
