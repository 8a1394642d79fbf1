// The back office's view of one sale or quote, from the book of sales: the document as
// the server renders it (`kind-report` "json" → the view record; "pdf" or "cupom" → a
// PDF) and the order detail with its lines.
import { livroDeVendas } from '../vendasServidor.mjs'
import { pdf } from './vales.mjs'

const ok = (data) => ({ status: 200, json: { error: false, msg: '', data } })
const naoEncontrada = () => ({ status: 404, json: { error: true, msg: 'Venda não encontrada.' } })

export function registrar(roteador, contexto) {
  const livro = () => livroDeVendas(contexto)
  const porId = (n, id) => (contexto.dados.linhas[n] ?? []).find((r) => Number(r.id) === Number(id)) ?? null

  function vista(v) {
    const geradas = (v.vendas_geradas ?? []).map((g) => {
      const s = livro().obter(g.id)
      return { id: g.id, documento: s?.documento ?? null, serie: s?.n_serie ?? null, data_emissao: s?.data_emissao ?? null, total_nota: s?.total_nota ?? null }
    })
    return {
      n_coi: porId('coi', v.coi_id)?.descricao ?? 'Venda de mercadoria',
      n_meio_pagamento: v.n_meio_pagamento ?? (v.pagamento?.length ? 'À vista' : null),
      n_modalidade: v.n_modalidade ?? 'Presencial',
      n_canal_venda: porId('canais_vendas', v.canal_venda_id)?.descricao ?? 'Loja',
      n_tipo_venda: v.n_tipo_venda ?? 'Venda',
      n_transportadora: null,
      n_frete_por_conta: 'Sem frete',
      peso_liquido: null,
      peso_bruto: null,
      especie: null,
      volume: null,
      bc_icms: '0.00',
      total_icms: '0.00',
      bc_icms_st: '0.00',
      total_icms_st: '0.00',
      total_ipi: '0.00',
      total_pis: '0.00',
      total_cofins: '0.00',
      total_ibpt: '0.00',
      ...v,
      vendas_geradas: geradas,
    }
  }

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/sales\/order\/(\d+)\/pdf$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const v = livro().obter(ctx.params[0])
      if (!v) return contexto.historicoDoCliente?.documentoDaVenda(ctx) ?? naoEncontrada()
      const tipo = String(ctx.cabecalho('kind-report') ?? 'pdf')
      if (tipo === 'json') return ok(vista(v))
      return pdf(`Venda ${v.id} ${v.n_modelo_documento_abreviado} (${tipo}, ${ctx.cabecalho('modelo') ?? 'padrao'})`)
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/sales\/order\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const v = livro().obter(ctx.params[0])
      return v ? ok(vista(v)) : (contexto.historicoDoCliente?.detalheDaVenda(ctx.params[0]) ?? naoEncontrada())
    },
  })
}
