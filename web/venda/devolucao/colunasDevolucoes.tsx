// The pieces of the returns list: its filters, its columns and the request body they make.
import type { TFunction } from 'i18next'
import type { ColunaLista, FiltroLista, ValoresFiltro } from '../../shell/listas'
import type { IntervaloDatas } from '../../shell/ui'
import type { DevolucaoLista } from './regrasDevolucao'
import { rotuloDocumentoVenda } from './regrasDevolucao'

export type LinhaDevolucao = DevolucaoLista & Record<string, unknown>

export const opcoesPorVez = ['75', '150', '300', '900', '99999']

export const filtrosIniciaisDevolucoes: ValoresFiltro = { ativo: 'true', length: '75' }

const ids = (v: string | undefined) =>
  (v ?? '')
    .split(',')
    .map((x) => x.trim())
    .filter((x) => x !== '')
    .map(Number)

export interface CorpoListaDevolucoes {
  length: number
  id?: number
  ativo?: boolean
  n_cliente?: string
  n_vendedor?: string
  n_operador?: string
  n_produto?: string
  n_marca?: string
  empresa_venda?: number[]
  empresa_devolucao?: number[]
  emissao_inicial?: string
  emissao_final?: string
}

const TEXTOS = ['n_cliente', 'n_vendedor', 'n_operador', 'n_produto', 'n_marca'] as const

/**
 * The list body of the filter values and the issue range (days in the company's time
 * zone through `dia`); an id asks for that return alone.
 */
export function corpoDaListaDevolucoes(valores: ValoresFiltro, periodo: IntervaloDatas | null, dia: (d: Date) => string): CorpoListaDevolucoes {
  const length = Number(valores.length) > 0 ? Number(valores.length) : 75
  const id = (valores.id ?? '').trim()
  if (id !== '') return { id: Number(id), length }
  const corpo: CorpoListaDevolucoes = { length, ativo: valores.ativo !== 'false' }
  for (const k of TEXTOS) {
    const v = (valores[k] ?? '').trim()
    if (v) corpo[k] = v
  }
  const venda = ids(valores.empresa_venda)
  if (venda.length) corpo.empresa_venda = venda
  const devolucao = ids(valores.empresa_devolucao)
  if (devolucao.length) corpo.empresa_devolucao = devolucao
  if (periodo?.dataInicio) corpo.emissao_inicial = dia(periodo.dataInicio)
  if (periodo?.dataFinal) corpo.emissao_final = dia(periodo.dataFinal)
  return corpo
}

export function filtrosDevolucoes(t: TFunction, campos: { emissao: FiltroLista['render']; empresaDevolucao: FiltroLista['render']; empresaVenda: FiltroLista['render'] }): FiltroLista[] {
  return [
    { key: 'id', label: 'ID', type: 'text', placeholder: 'ID', width: 90, primary: true },
    { key: 'n_cliente', label: t('devolucao.lista.cliente'), type: 'text', placeholder: t('devolucao.lista.cliente'), primary: true },
    { key: 'emissao', label: t('devolucao.lista.emissao'), type: 'custom', primary: true, render: campos.emissao },
    { key: 'empresa_devolucao', label: t('devolucao.lista.empresaDevolucao'), type: 'custom', primary: true, render: campos.empresaDevolucao },
    { key: 'length', label: t('devolucao.lista.porVez'), type: 'select', options: opcoesPorVez.map((v) => ({ value: v, label: v === '99999' ? t('devolucao.lista.todos') : v })) },
    {
      key: 'ativo',
      label: t('common.status'),
      type: 'select',
      defaultValue: 'true',
      options: [
        { value: 'true', label: t('common.active') },
        { value: 'false', label: t('common.inactive') },
      ],
    },
    { key: 'empresa_venda', label: t('devolucao.lista.empresaVenda'), type: 'custom', render: campos.empresaVenda },
    { key: 'n_vendedor', label: t('devolucao.vendedor'), type: 'text', placeholder: t('devolucao.vendedor') },
    { key: 'n_operador', label: t('devolucao.operador'), type: 'text', placeholder: t('devolucao.operador') },
    { key: 'n_produto', label: t('devolucao.lista.produto'), type: 'text', placeholder: t('devolucao.lista.produto') },
    { key: 'n_marca', label: t('devolucao.lista.marca'), type: 'text', placeholder: t('devolucao.lista.marca') },
  ]
}

export function colunasDevolucoes(
  t: TFunction,
  f: { dataHora: (v: unknown) => string; moeda: (v: unknown) => string; acoes: ColunaLista<LinhaDevolucao>['cellRenderer'] },
): ColunaLista<LinhaDevolucao>[] {
  const col = (field: string, header: string, width: number, visivel: boolean, extra: Partial<ColunaLista<LinhaDevolucao>> = {}): ColunaLista<LinhaDevolucao> => ({
    field: field as never,
    headerName: header,
    configLabel: header,
    width,
    defaultVisible: visivel,
    ...extra,
  })
  const fixa = (x: { node?: { rowPinned?: unknown } | null }) => !!x.node?.rowPinned
  return [
    col('id', 'ID', 90, true, { sort: 'desc' }),
    col('data_emissao', t('devolucao.lista.emissao'), 176, true, { minWidth: 176, valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (fixa(x) ? '' : f.dataHora(x.value) || '—') }),
    col('n_cliente', t('devolucao.cliente'), 220, true, { flex: 1, minWidth: 180, width: undefined }),
    col('venda', t('devolucao.lista.venda'), 110, true, {
      valueGetter: (x: { data?: LinhaDevolucao; node?: { rowPinned?: unknown } | null }) => (fixa(x) || !x.data ? '' : rotuloDocumentoVenda(x.data.n_documento_venda, x.data.serie_venda)),
    }),
    col('venda_id', t('devolucao.lista.idVenda'), 100, false),
    col('credito_id', t('devolucao.lista.vale'), 90, false),
    col('vale_valor', t('devolucao.lista.valorVale'), 120, false, { type: 'currencyColumn' }),
    col('n_empresa_venda', t('devolucao.lista.empVenda'), 140, false),
    col('n_empresa_devolucao', t('devolucao.lista.empDevolucao'), 140, false),
    col('ativo', t('common.status'), 90, false, { boolean: true }),
    col('vale_gerado', t('devolucao.lista.valeGerado'), 110, false, { boolean: true }),
    col('message', t('devolucao.lista.situacao'), 160, false),
    col('n_vendedor', t('devolucao.vendedor'), 170, true, { minWidth: 150 }),
    col('n_operador', t('devolucao.operador'), 130, true),
    col('total_devolucao', t('devolucao.lista.total'), 120, true, { type: 'currencyColumn' }),
    col('acoes', t('devolucao.lista.acoes'), 110, true, { sortable: false, pinned: 'right', cellRenderer: f.acoes }),
  ]
}
