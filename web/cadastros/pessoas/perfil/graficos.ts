// What the profile's charts show: month labels, the thousands axis, and each ranking's
// shares of the whole list (sums exact), with the bars' lengths.
import { format } from 'date-fns'
import { ptBR } from 'date-fns/locale'
import { dividirDecimais, multiplicarDecimais, somarDecimais } from '../../../shell/decimais'

type Linha = Record<string, unknown>

/** "Jan 25" (or "Jan 2025") for a month text that begins with YYYY-MM; the text itself when it does not. */
export function rotuloMes(competencia: string | null | undefined, anoCompleto = false): string {
  const m = /^(\d{4})-(\d{2})/.exec(String(competencia ?? '').slice(0, 10))
  if (!m) return String(competencia ?? '')
  const texto = format(new Date(Number(m[1]), Number(m[2]) - 1, 1), anoCompleto ? 'MMM yyyy' : 'MMM yy', { locale: ptBR })
  return texto.charAt(0).toUpperCase() + texto.slice(1)
}

/** Axis labels of 1000 and more as whole thousands with "k". */
export function rotuloEixo(v: number): string {
  return Math.abs(v) >= 1000 ? `${Math.round(v / 1000)}k` : String(v)
}

const numero = (v: unknown): string => {
  const s = v === null || v === undefined ? '' : String(v).trim()
  return /^-?\d+(\.\d+)?$/.test(s) ? s : '0'
}
const acima = (a: string) => Number(a) > 0

/** value / total × 100 to one place; "0" when the total is not above zero. */
export function participacao(valor: unknown, total: string): string {
  if (!acima(total)) return '0'
  return dividirDecimais(multiplicarDecimais(numero(valor), '100'), total, 1) ?? '0'
}

export interface FatiaRanking {
  nome: string
  valor: string
  share: string
  /** Bar length in percent of the track. */
  largura: number
  quantidade?: unknown
  n_vendas?: unknown
}

function ranking(linhas: readonly Linha[] | null | undefined, campoNome: string, campoValor: string, quantos: number, minimo: number): FatiaRanking[] {
  const todas = Array.isArray(linhas) ? linhas : []
  const total = somarDecimais(todas.map((l) => numero(l[campoValor])))
  const escolhidas = todas.filter((l) => String(l[campoNome] ?? '').trim() !== '').slice(0, quantos)
  const maior = Math.max(0, ...escolhidas.map((l) => Number(numero(l[campoValor]))))
  return escolhidas.map((l) => {
    const v = numero(l[campoValor])
    const f: FatiaRanking = {
      nome: String(l[campoNome]),
      valor: v,
      share: participacao(v, total),
      largura: Math.max(minimo, maior > 0 ? (Number(v) / maior) * 100 : 0),
    }
    if ('quantidade' in l && l.quantidade !== null && l.quantidade !== undefined) f.quantidade = l.quantidade
    if ('n_vendas' in l && l.n_vendas !== null && l.n_vendas !== undefined) f.n_vendas = l.n_vendas
    return f
  })
}

export const top3 = (linhas: readonly Linha[] | null | undefined, campoNome: string) => ranking(linhas, campoNome, 'total_compra', 3, 0)
export const top5 = (linhas: readonly Linha[] | null | undefined, campoNome: string) => ranking(linhas, campoNome, 'total_compra', 5, 20)
export const tamanhos = (linhas: readonly Linha[] | null | undefined) => ranking(linhas, 'grade', 'quantidade', 5, 15)

/** Every row as "SIM"/"NÃO", its share of the whole and a bar as long as the share (at least 10%). */
export function promocoes(linhas: readonly Linha[] | null | undefined): FatiaRanking[] {
  const todas = Array.isArray(linhas) ? linhas : []
  const total = somarDecimais(todas.map((l) => numero(l.total_compra)))
  return todas.map((l) => {
    const share = participacao(l.total_compra, total)
    return { nome: l.promocao === true ? 'SIM' : 'NÃO', valor: numero(l.total_compra), share, largura: Math.max(10, Number(share)) }
  })
}

/** The inactivity rule's days: a list joined by " / ". */
export const diasDaRegra = (v: unknown): string => (Array.isArray(v) ? v.join(' / ') : v === null || v === undefined ? '' : String(v))

export const classesRfm: Record<number, { rotulo: string; cor: string }> = {
  1: { rotulo: 'Campeão', cor: 'bg-green-600 text-white' },
  2: { rotulo: 'Fiel', cor: 'bg-blue-600 text-white' },
  3: { rotulo: 'Potencial', cor: 'bg-amber-500 text-white' },
  4: { rotulo: 'Em Risco', cor: 'bg-orange-600 text-white' },
  5: { rotulo: 'Perdido', cor: 'bg-red-600 text-white' },
}

export const origensVendedor: Record<string, string> = {
  MANUAL: 'vínculo manual',
  PREDOMINANTE_6M: 'predominante nos últimos 6 meses',
  PREDOMINANTE_12M: 'predominante nos últimos 12 meses',
  ULTIMO_VENDEDOR: 'último vendedor',
  SEM_AFINIDADE: 'sem afinidade',
}

export const origensEvento: Record<string, string> = {
  carga: 'carga inicial',
  primeira_compra: 'primeira compra',
  reativacao: 'reativação',
  cadastro: 'cadastro',
}

/** The seller line's second half: origin, moderate affinity, score in whole percent. */
export function linhaDoVendedor(vendedor: Linha | null | undefined): string {
  if (!vendedor) return 'sem história de atendimento'
  const origem = String(vendedor.origem ?? '')
  let s = origensVendedor[origem] ?? origem
  if (vendedor.afinidade_moderada === true) s += ' • afinidade moderada'
  if (vendedor.score !== null && vendedor.score !== undefined && vendedor.score !== '') s += ` • score ${Math.round(Number(vendedor.score) * 100)}%`
  return s
}

export const CORES_GRAFICO = ['#2563eb', '#16a34a', '#f59e0b', '#dc2626', '#7c3aed', '#0891b2', '#db2777', '#65a30d', '#ea580c', '#475569']
