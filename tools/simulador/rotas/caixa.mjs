// The cash-register endpoints of the back office that the terminal calls while it
// opens a register. The registers themselves live in ../caixas.mjs, shared with the
// upload that receives openings.
import { criarCaixas } from '../caixas.mjs'

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp } = contexto
  dados.caixas ??= criarCaixas({ usuarios: () => dados.linhas.usuarios ?? [] })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/cashier\/checkout\/pdv\/([^/]+)\/available$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const pdvId = Number(ctx.params[0])
      const pdv = (dados.linhas.pdv ?? []).find((p) => Number(p.id) === pdvId)
      if (!Number.isInteger(pdvId) || !pdv) throw new FalhaHttp(404, 'PDV não encontrado.')
      const empresas = (ctx.jwt?.empresa ?? []).map((e) => Number(e.empresa_id))
      if (!empresas.includes(Number(pdv.empresa_id))) throw new FalhaHttp(403, 'PDV de outra empresa.')
      return { status: 200, json: dados.caixas.disponibilidade(pdvId) }
    },
  })
}
