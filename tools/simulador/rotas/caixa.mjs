// The cash-register endpoints of the back office: the availability the opening asks,
// the movements of an open register, the closing draft, the close with its summary,
// the note after the close, the server-rendered receipts (the record path with a
// `kind-report` header) and the exchange rates of the company's currency. The
// registers themselves live in ../caixas.mjs, shared with the upload that receives
// openings and offline closings.
import { criarCaixas } from '../caixas.mjs'
import { criarFinanceiroCaixa, pdfSimples } from '../financeiroCaixa.mjs'

const TIPOS = { sangria: 'sangria', supply: 'suprimento' }
const TITULOS = { sangria: 'SANGRIA DE CAIXA', suprimento: 'SUPRIMENTO DE CAIXA' }

export function registrar(roteador, contexto) {
  const { dados, diario, FalhaHttp } = contexto
  dados.caixas ??= criarCaixas({ usuarios: () => dados.linhas.usuarios ?? [] })
  dados.financeiroCaixa ??= criarFinanceiroCaixa({
    caixas: dados.caixas,
    documentos: () => diario.documentos(),
    pessoas: () => dados.linhas.pessoas ?? [],
    usuarios: () => dados.linhas.usuarios ?? [],
    pdvs: () => dados.linhas.pdv ?? [],
    empresas: () => dados.linhas.empresa ?? [],
    moedas: () => dados.linhas.moeda ?? [],
  })
  const fin = dados.financeiroCaixa

  const empresasDoToken = (ctx) => (ctx.jwt?.empresa ?? []).map((e) => Number(e.empresa_id))
  const usuarioDoToken = (ctx) => {
    const sub = String(ctx.jwt?.sub ?? '')
    const u = (dados.linhas.usuarios ?? []).find((x) => x.usuario === sub)
    return u ? Number(u.id) : null
  }
  /** The register of the path, refused when it is unknown or of another company. */
  const caixaDe = (ctx, id) => {
    const caixa = dados.caixas.obter(Number(id))
    if (!caixa) throw new FalhaHttp(404, 'Caixa não encontrado.')
    if (!empresasDoToken(ctx).includes(Number(caixa.empresa_id))) throw new FalhaHttp(403, 'Caixa de outra empresa.')
    return caixa
  }
  const pdf = (linhas) => ({ status: 200, corpo: pdfSimples(linhas), tipo: 'application/pdf' })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/cashier\/checkout\/pdv\/([^/]+)\/available$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const pdvId = Number(ctx.params[0])
      const pdv = (dados.linhas.pdv ?? []).find((p) => Number(p.id) === pdvId)
      if (!Number.isInteger(pdvId) || !pdv) throw new FalhaHttp(404, 'PDV não encontrado.')
      if (!empresasDoToken(ctx).includes(Number(pdv.empresa_id))) throw new FalhaHttp(403, 'PDV de outra empresa.')
      return { status: 200, json: dados.caixas.disponibilidade(pdvId) }
    },
  })

  // Movements: list and create on the kind's path, one record (or its PDF) below it.
  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/cashier\/checkout\/(\d+)\/(sangria|supply)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const caixa = caixaDe(ctx, ctx.params[0])
      return { status: 200, json: fin.listar(caixa.id, TIPOS[ctx.params[1]]) }
    },
  })
  roteador.adicionar({
    metodo: 'POST',
    caminho: /^\/finance\/cashier\/checkout\/(\d+)\/(sangria|supply)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const caixa = caixaDe(ctx, ctx.params[0])
      const r = fin.registrar(caixa, TIPOS[ctx.params[1]], ctx.json(), usuarioDoToken(ctx))
      if (r.erro) throw new FalhaHttp(422, r.erro)
      return { status: 201, json: r.registro }
    },
  })
  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/cashier\/checkout\/(\d+)\/(sangria|supply)\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const caixa = caixaDe(ctx, ctx.params[0])
      const tipo = TIPOS[ctx.params[1]]
      const m = fin.obter(caixa.id, tipo, ctx.params[2])
      if (!m) throw new FalhaHttp(404, 'Movimento não encontrado.')
      const formato = ctx.cabecalho('kind-report')
      if (!formato) return { status: 200, json: m }
      return pdf([TITULOS[tipo], `Formato: ${formato}`, `Nº ${m.id}`, `Caixa #${caixa.id}`, `Responsável: ${m.n_pessoa ?? '—'}`, `Valor: ${m.valor.toFixed(2)}`, m.obs])
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/cashier\/(\d+)\/pre-closing$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const caixa = caixaDe(ctx, ctx.params[0])
      return { status: 200, json: fin.estado(caixa.id).rascunho ?? {} }
    },
  })
  roteador.adicionar({
    metodo: 'PUT',
    caminho: /^\/finance\/cashier\/(\d+)\/pre-closing$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const caixa = caixaDe(ctx, ctx.params[0])
      if (String(caixa.status ?? '').trim() !== 'A') throw new FalhaHttp(409, 'Caixa já fechado.')
      const corpo = ctx.json()
      if (!corpo || typeof corpo !== 'object' || Array.isArray(corpo)) throw new FalhaHttp(400, 'Rascunho inválido.')
      fin.estado(caixa.id).rascunho = corpo
      return { status: 200, json: { ok: true } }
    },
  })
  roteador.adicionar({
    metodo: 'PUT',
    caminho: /^\/finance\/cashier\/(\d+)\/close$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const caixa = caixaDe(ctx, ctx.params[0])
      const r = fin.fechar(caixa, ctx.json())
      if (r.erro) throw new FalhaHttp(r.status, r.erro)
      return { status: 200, json: { resumo: r.resumo } }
    },
  })
  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/finance\/cashier\/(\d+)\/summary$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const caixa = caixaDe(ctx, ctx.params[0])
      const resumo = fin.resumo(caixa)
      const formato = ctx.cabecalho('kind-report')
      if (!formato) return { status: 200, json: resumo }
      const d = resumo.dinheiro
      return pdf([
        'FECHAMENTO DE CAIXA',
        `Formato: ${formato}`,
        `Caixa #${caixa.id}`,
        `Esperado: ${d.esperado.toFixed(2)}`,
        `Informado: ${d.informado.toFixed(2)}`,
        d.tipo === 'ok' ? 'CONFERE' : `${d.tipo.toUpperCase()} ${Math.abs(d.diferenca).toFixed(2)}`,
      ])
    },
  })
  roteador.adicionar({
    metodo: 'PUT',
    caminho: /^\/finance\/cashier\/(\d+)\/note$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const caixa = caixaDe(ctx, ctx.params[0])
      const r = fin.observacao(caixa, ctx.json()?.obs)
      if (r.erro) throw new FalhaHttp(422, r.erro)
      return { status: 200, json: { ok: true } }
    },
  })

  // Exchange rates of a currency: written on its row, so the next data download carries them.
  roteador.adicionar({
    metodo: 'PUT',
    caminho: /^\/general\/coin\/(\d+)\/cambio$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const moeda = (dados.linhas.moeda ?? []).find((m) => Number(m.id) === Number(ctx.params[0]))
      if (!moeda) throw new FalhaHttp(404, 'Moeda não encontrada.')
      const lista = ctx.json()?.transacoes
      if (!Array.isArray(lista)) throw new FalhaHttp(400, 'Transações ausentes.')
      // A copy: a refused entry further down leaves the stored rates as they were.
      const atuais = (Array.isArray(moeda.transacoes) ? moeda.transacoes : JSON.parse(moeda.transacoes || '[]')).map((x) => ({ ...x }))
      for (const t of lista) {
        const c = Number(t?.cambio)
        if (!Number.isFinite(c) || c < 0) throw new FalhaHttp(422, 'Câmbio inválido.')
        const e = atuais.find((x) => Number(x.moeda_id) === Number(t.moeda_id))
        if (!e) throw new FalhaHttp(422, 'Moeda sem conversão cadastrada.')
        e.cambio = c
      }
      if (typeof contexto.alterar === 'function') contexto.alterar('moeda', { ...moeda, transacoes: atuais })
      else moeda.transacoes = atuais
      return { status: 200, json: { ok: true } }
    },
  })
}
