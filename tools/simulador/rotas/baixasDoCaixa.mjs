// The record of a settlement made at the cashier (GET /finance/bill/credit/{id}/paid, with
// `kind-report` its receipt PDF), answered from ../recebiveis.mjs. A settlement this area
// does not know is left to the next route of the same path, so the back office's other
// records of settlements answer beside these.
import { criarRecebiveisDoContexto } from './recebimentos.mjs'

export function registrar(roteador, contexto) {
  const rec = criarRecebiveisDoContexto(contexto)
  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/bill\/credit\/(\d+)\/paid$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const baixa = rec.baixaPaga(Number(ctx.params[0]))
      if (!baixa) return undefined
      return rec.resposta(baixa, ctx)
    },
  })
}
