// The back office's receivables at the cashier: the pending cash sales and their
// liquidation, a customer's open titles (the pendency of a payment day) and their
// settlement, its reversal, and a title by its id (a settlement's record and receipt PDF
// are in baixasDoCaixa.mjs). The state lives in ../recebiveis.mjs.
import { pdfSimples } from '../financeiroCaixa.mjs'
import { criarRecebiveis } from '../recebiveis.mjs'

const TIPOS = '(credit|debit)'

/** The state of the cashier's receivables, made once per simulator whichever area asks first. */
export function criarRecebiveisDoContexto(contexto) {
  const { dados, diario } = contexto
  dados.recebiveis ??= criarRecebiveis({
    caixas: { obter: (id) => dados.caixas?.obter(id) ?? null },
    pessoas: () => dados.linhas.pessoas ?? [],
    usuarios: () => dados.linhas.usuarios ?? [],
    empresas: () => dados.linhas.empresa ?? [],
    documentos: () => diario.documentos(),
    vales: () => contexto.vales ?? null,
  })
  return dados.recebiveis
}

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp } = contexto
  const rec = criarRecebiveisDoContexto(contexto)
  // The payment dialog reads the PIX accounts and card brands as short lists.
  contexto.listasCurtas ??= {}
  contexto.listasCurtas.pix ??= dados.linhas.pix ?? []
  contexto.listasCurtas.bandeira_cartoes ??= dados.linhas.bandeira_cartao ?? []

  const empresasDoToken = (ctx) => (ctx.jwt?.empresa ?? []).map((e) => Number(e.empresa_id))
  const usuarioDoToken = (ctx) => {
    const sub = String(ctx.jwt?.sub ?? '')
    const u = (dados.linhas.usuarios ?? []).find((x) => x.usuario === sub)
    return u ? Number(u.id) : null
  }
  const pdf = (linhas) => ({ status: 200, corpo: pdfSimples(linhas), tipo: 'application/pdf' })
  const so = (tipo) => {
    // The simulated back office keeps receivables only; payables are always empty.
    if (tipo !== 'credit') throw new FalhaHttp(404, 'Título não encontrado.')
  }
  const dinheiro = (v) => Number(v ?? 0).toFixed(2)

  roteador.adicionar({
    metodo: 'GET',
    caminho: '/finance/cashier/checkout/list-pending-itens',
    autenticacao: 'bearer',
    tratar: (ctx) => ({ status: 200, json: rec.pendentesDaEmpresa(empresasDoToken(ctx)) }),
  })
  roteador.adicionar({
    metodo: 'POST',
    caminho: '/finance/cashier/liquidate-sales',
    autenticacao: 'bearer',
    tratar(ctx) {
      const r = rec.liquidar(ctx.json(), usuarioDoToken(ctx))
      if (r.erro) throw new FalhaHttp(r.status, r.erro)
      return { status: 200, json: r.resposta }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/bill\/credit\/(\d+)\/pendency$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const dia = String(ctx.cabecalho('data-pagamento') ?? '')
      if (!/^\d{4}-\d{2}-\d{2}$/.test(dia)) throw new FalhaHttp(400, 'Informe a data de pagamento (data-pagamento).')
      const p = rec.pendencias(ctx.params[0], dia)
      if (!p) throw new FalhaHttp(404, 'Cliente não encontrado.')
      const formato = ctx.cabecalho('kind-report')
      if (!formato) return { status: 200, json: p }
      return pdf([
        'PENDENCIAS DO CLIENTE',
        `Formato: ${formato}`,
        `Cliente: ${p.cliente.nome}`,
        `Posicao em ${dia}`,
        ...p.itens.map((t) => `${t.documento || t.financeiro_id} venc ${t.vencimento} a pagar ${dinheiro(t.valor_pagar)}`),
      ])
    },
  })
  roteador.adicionar({
    metodo: 'POST',
    caminho: '/finance/bill/credit/pay/',
    autenticacao: 'bearer',
    tratar(ctx) {
      if (ctx.cabecalho('versao') !== 'v2') throw new FalhaHttp(400, 'Versão do pagamento não suportada.')
      const r = rec.pagar(ctx.json(), usuarioDoToken(ctx))
      if (r.erro) throw new FalhaHttp(r.status, r.erro)
      return { status: 200, json: { id: r.id } }
    },
  })

  roteador.adicionar({
    metodo: 'DELETE',
    caminho: new RegExp(`^/finance/bill/${TIPOS}/(\\d+)/paid/reverse$`),
    autenticacao: 'bearer',
    tratar(ctx) {
      so(ctx.params[0])
      const motivo = String(ctx.cabecalho('motivo') ?? '').trim()
      if (!motivo) throw new FalhaHttp(400, 'Informe o motivo do estorno.')
      const r = rec.estornar(ctx.params[1], motivo)
      if (r.erro) throw new FalhaHttp(r.status, r.erro)
      return { status: 200, json: { ok: true } }
    },
  })
  roteador.adicionar({
    metodo: 'GET',
    caminho: new RegExp(`^/finance/bill/${TIPOS}/(\\d+)$`),
    autenticacao: 'bearer',
    tratar(ctx) {
      so(ctx.params[0])
      const t = rec.titulo(ctx.params[1])
      if (!t) throw new FalhaHttp(404, 'Título não encontrado.')
      return { status: 200, json: t }
    },
  })
}
