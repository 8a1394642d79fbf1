// The consignment list's rules: its starting filters, the request body they make, how
// the conclusion range follows the chosen statuses, the overdue chip, the pinned totals
// and the overdue badge, and which rows may have a fiscal document generated.
import { somarDecimais } from '../../shell/decimais'
import type { PresetPeriodo } from '../../shell/ui'
import type { IntervaloDatas } from '../../shell/ui'
import { concluida, emAtraso, type LinhaCondicional } from '../condicional/tipos'

export const opcoesPorVez = ['75', '150', '300', '900', '99999']
export const statusDaLista = ['pendente', 'faturado', 'devolvido', 'cancelado'] as const

/** The filters as the list starts and as "Limpar filtros" leaves them. */
export const filtrosIniciaisCondicional: Record<string, string> = {
  id: '',
  nome_cliente: '',
  status: 'pendente',
  tipo_operacao: '1,2',
  nome_vendedor: '',
  referencia: '',
  n_produto: '',
  canais: '',
}

const lista = (v: string | undefined) =>
  (v ?? '')
    .split(',')
    .map((x) => x.trim())
    .filter((x) => x !== '')

const numeros = (v: string | undefined) => lista(v).map(Number).filter((n) => Number.isFinite(n) && n > 0)

export interface CorpoListaCondicional {
  length: number
  status: string[]
  tipo_operacao: number[]
  empresas: number[]
  id?: number
  nome_cliente?: string
  nome_vendedor?: string
  referencia?: string
  n_produto?: string
  emissao_inicial?: string
  emissao_final?: string
  conclusao_inicial?: string
  conclusao_final?: string
  canais?: number[]
}

export interface EntradaDoCorpo {
  valores: Record<string, string>
  porVez: string
  empresas: readonly number[]
  empresasDoGrupo: readonly number[]
  emissao: IntervaloDatas | null
  conclusao: IntervaloDatas | null
  /** A day in the company's time zone, YYYY-MM-DD. */
  dia(d: Date): string
}

export function corpoDaListaCondicional(e: EntradaDoCorpo): CorpoListaCondicional {
  const n = Number(e.porVez)
  const status = lista(e.valores.status)
  const tipos = numeros(e.valores.tipo_operacao)
  const corpo: CorpoListaCondicional = {
    length: Number.isInteger(n) && n > 0 ? n : 75,
    status: status.length ? status : ['pendente'],
    tipo_operacao: tipos.length ? tipos : [1, 2],
    empresas: e.empresas.length ? [...e.empresas] : [...e.empresasDoGrupo],
  }
  const id = (e.valores.id ?? '').trim()
  if (/^\d+$/.test(id)) corpo.id = Number(id)
  for (const k of ['nome_cliente', 'nome_vendedor', 'referencia', 'n_produto'] as const) {
    const v = (e.valores[k] ?? '').trim()
    if (v) corpo[k] = v
  }
  if (e.emissao?.dataInicio) corpo.emissao_inicial = e.dia(e.emissao.dataInicio)
  if (e.emissao?.dataFinal) corpo.emissao_final = e.dia(e.emissao.dataFinal)
  if (e.conclusao?.dataInicio) corpo.conclusao_inicial = e.dia(e.conclusao.dataInicio)
  if (e.conclusao?.dataFinal) corpo.conclusao_final = e.dia(e.conclusao.dataFinal)
  const canais = numeros(e.valores.canais)
  if (canais.length) corpo.canais = canais
  return corpo
}

/**
 * The conclusion range's preset after a status change: the current month once a
 * concluded status starts being chosen, none once the last one is taken off, else as it was.
 */
export function presetDaConclusao(antes: string, depois: string, atual: PresetPeriodo): PresetPeriodo {
  const tinha = lista(antes).some(concluida)
  const tem = lista(depois).some(concluida)
  if (!tinha && tem) return 'este_mes'
  if (tinha && !tem) return 'none'
  return atual
}

/** A seller's name shortened to its first and last word when it has more than two. */
export function nomeCurto(nome: string | null | undefined): string {
  const partes = String(nome ?? '').trim().split(/\s+/).filter(Boolean)
  return partes.length > 2 ? `${partes[0]} ${partes[partes.length - 1]}` : partes.join(' ')
}

/** The customer as the return dialog names it: "#000123 — NAME". */
export const nomeDoCliente = (l: Pick<LinhaCondicional, 'cliente_id' | 'cli_nome'>) => `#${String(l.cliente_id ?? 0).padStart(6, '0')} — ${l.cli_nome ?? ''}`

/** Only a pending consignment without a generated document gets one. */
export const podeGerarDocumento = (l: LinhaCondicional | null): boolean => !!l && String(l.status ?? '').trim().toLowerCase() === 'pendente' && !l.remessa_modelo

export interface ResumoDaLista {
  registros: number
  vendido: string
  pendente: string
  condicional: string
  atrasadas: number
  pendenteAtrasado: string
}

export function resumoDaLista(linhas: readonly LinhaCondicional[]): ResumoDaLista {
  const soma = (ls: readonly LinhaCondicional[], campo: keyof LinhaCondicional) => somarDecimais(ls.map((l) => String(l[campo] ?? '0') || '0'))
  const atrasadas = linhas.filter(emAtraso)
  return {
    registros: linhas.length,
    vendido: soma(linhas, 'total_vendido'),
    pendente: soma(linhas, 'total_pendente'),
    condicional: soma(linhas, 'total_condicional'),
    atrasadas: atrasadas.length,
    pendenteAtrasado: soma(atrasadas, 'total_pendente'),
  }
}

/** The deadline of the overdue chip's tooltip as dd/mm/yyyy, or null without one. */
export function prazoDaLinha(l: Pick<LinhaCondicional, 'data_limite_conclusao'>): string | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(String(l.data_limite_conclusao ?? ''))
  return m ? `${m[3]}/${m[2]}/${m[1]}` : null
}
