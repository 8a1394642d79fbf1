// What a sale or quote looks like as the back office renders it, and the rules read from
// it: the status a quote has today, each quoted item's sold situation, the sections the
// view shows, the colour of a document status, and which section the reader is on.
type Num = number | string | null | undefined

export interface ItemVista {
  id?: Num
  sequencia?: Num
  produto_id?: Num
  n_marca?: string | null
  descricao?: string | null
  grade_tam_desc?: string | null
  grade_cor_desc?: string | null
  url_view?: string | null
  gtin?: string | null
  referencia?: string | null
  cfop?: Num
  ncm?: Num
  quantidade?: Num
  medida_descricao?: string | null
  valor_unitario?: Num
  sub_desconto?: Num
  vl_produtos?: Num
  vl_cashback?: Num
  sub_desc_cashback?: Num
  convertido?: string | null
  quantidade_vendida?: Num
  [outro: string]: unknown
}

export interface VendaGerada {
  id: Num
  documento?: Num
  serie?: Num
  data_emissao?: string | null
  total_nota?: Num
}

/** The document view; every member may be missing. */
export interface VistaDaVenda {
  id?: Num
  documento?: Num
  serie_id?: Num
  n_serie?: string | null
  modelo_documento_id?: Num
  n_modelo_documento_abreviado?: string | null
  data_emissao?: string | null
  orcamento_validade?: string | null
  n_cliente?: string | null
  n_vendedor?: string | null
  total_nota?: Num
  total_produtos?: Num
  total_desconto?: Num
  total_frete?: Num
  total_icms_st?: Num
  combinado?: { descricao: string; valor: Num }[] | null
  dados?: unknown
  status?: string | null
  entrada_saida?: string | null
  orcamento_ganho?: unknown
  vendas_geradas?: VendaGerada[] | null
  n_coi?: string | null
  n_meio_pagamento?: string | null
  n_modalidade?: string | null
  n_canal_venda?: string | null
  n_tipo_venda?: string | null
  n_unidade?: string | null
  itens?: ItemVista[] | null
  pagamento?: { id?: Num; tipo_liquidacao?: string | null; complemento?: string | null; valor?: Num }[] | null
  desdobramento?: { id?: Num; documento?: Num; vencimento?: string | null; valor?: Num }[] | null
  n_transportadora?: string | null
  n_frete_por_conta?: string | null
  peso_liquido?: Num
  peso_bruto?: Num
  especie?: string | null
  volume?: Num
  total_outras_despesas?: Num
  bc_icms?: Num
  total_icms?: Num
  bc_icms_st?: Num
  total_ipi?: Num
  total_pis?: Num
  total_cofins?: Num
  total_ibpt?: Num
  dados_adicionais?: string | null
  [outro: string]: unknown
}

export type SituacaoVendida = 'total' | 'parcial' | 'nao'

export function situacaoVendidaItem(item: Pick<ItemVista, 'convertido' | 'quantidade_vendida'>): { situacao: SituacaoVendida; vendida: number } | null {
  const c = item.convertido
  if (c !== 'total' && c !== 'parcial' && c !== 'nao') return null
  const n = Number(item.quantidade_vendida)
  return { situacao: c, vendida: item.quantidade_vendida !== null && item.quantidade_vendida !== '' && Number.isFinite(n) ? n : 0 }
}

export type SituacaoOrcamento = 'ganho' | 'cancelado' | 'vencido' | 'aberto'

/** A quote's status on the day `hoje` (YYYY-MM-DD): won, cancelled, expired or open. */
export function situacaoOrcamento(orcamento: { orcamento_ganho?: unknown; status?: unknown; orcamento_validade?: unknown }, hoje: string): SituacaoOrcamento {
  if (orcamento.orcamento_ganho === true) return 'ganho'
  const status = String(orcamento.status ?? '')
  if (status === 'cancelada' || status === 'inutilizada') return 'cancelado'
  const validade = typeof orcamento.orcamento_validade === 'string' ? orcamento.orcamento_validade.slice(0, 10) : ''
  if (validade !== '' && validade < hoje) return 'vencido'
  return 'aberto'
}

export type SecaoVenda = 'cliente' | 'itens' | 'pagamento' | 'entrega' | 'fiscal' | 'adicionais'

/** The sections the view shows, in order: payments only with payments or instalments, notes only with text. */
export function secoesDaVenda(v: Pick<VistaDaVenda, 'pagamento' | 'desdobramento' | 'dados_adicionais'>): SecaoVenda[] {
  const s: SecaoVenda[] = ['cliente', 'itens']
  if ((v.pagamento?.length ?? 0) > 0 || (v.desdobramento?.length ?? 0) > 0) s.push('pagamento')
  s.push('entrega', 'fiscal')
  if (typeof v.dados_adicionais === 'string' && v.dados_adicionais.trim() !== '') s.push('adicionais')
  return s
}

export type CorStatusDocumento = 'verde' | 'rosa' | 'azul' | 'neutro'

export function corDoStatusDocumento(status: unknown): CorStatusDocumento {
  const s = String(status ?? '').toLowerCase()
  if (s.includes('autoriz')) return 'verde'
  if (s.includes('cancel') || s.includes('inutil') || s.includes('deneg')) return 'rosa'
  if (s.includes('salva')) return 'azul'
  return 'neutro'
}

export type CorSelo = 'verde' | 'ambar' | 'vermelho' | 'cinza' | 'neutro'

export function corDoSeloStatus(valor: unknown): CorSelo {
  const s = String(valor ?? '').trim().toLowerCase()
  if (s === 'faturado' || s === 'ganho') return 'verde'
  if (s === 'pendente' || s === 'aberto') return 'ambar'
  if (s === 'cancelado') return 'vermelho'
  if (s === 'devolvido' || s === 'vencido') return 'cinza'
  return 'neutro'
}

/** The status text as a badge shows it: trimmed, lower case with the first letter in upper case. */
export function textoDoSeloStatus(valor: unknown): string {
  const s = String(valor ?? '').trim().toLocaleLowerCase('pt-BR')
  return s === '' ? '' : s.charAt(0).toLocaleUpperCase('pt-BR') + s.slice(1)
}

export interface CaixaDaSecao {
  id: string
  topo: number
  base: number
}

/**
 * The section the reader is on: of the sections overlapping the visible band, the last
 * one when the area is scrolled to its end (within 24 px) or the last section is wholly
 * visible; else the one across the line at 35 % of the visible height, or, when none
 * is, the one showing the most. Positions are relative to the scroll area's content.
 */
export function secaoAtiva(secoes: readonly CaixaDaSecao[], area: { rolagem: number; altura: number; alturaTotal: number }): string | null {
  const ordenadas = [...secoes].sort((a, b) => a.topo - b.topo)
  const topo = area.rolagem
  const base = area.rolagem + area.altura
  const visiveis = ordenadas.filter((s) => s.base > topo && s.topo < base)
  if (!visiveis.length) return null
  const ultima = ordenadas[ordenadas.length - 1]
  const noFim = area.alturaTotal - base <= 24
  if (noFim || (ultima.topo >= topo && ultima.base <= base)) return visiveis[visiveis.length - 1].id
  const linha = topo + area.altura * 0.35
  const cruzada = visiveis.find((s) => s.topo <= linha && s.base > linha)
  if (cruzada) return cruzada.id
  let melhor = visiveis[0]
  let maior = -1
  for (const s of visiveis) {
    const h = Math.min(s.base, base) - Math.max(s.topo, topo)
    if (h > maior) {
      maior = h
      melhor = s
    }
  }
  return melhor.id
}
