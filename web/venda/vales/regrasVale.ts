// Whether a credit voucher may be spent, and how it is named and read, from the record
// the back office answers.
import { t } from '../../shell/i18n'

export type SituacaoDoVale = 'disponivel' | 'utilizado' | 'cancelado' | 'bloqueado' | 'desconhecido'
export type MotivoRecusaVale = 'utilizado' | 'cancelado' | 'bloqueado' | 'jaLancado' | 'outroCliente'

export interface ValeCredito {
  id: number
  codigooff?: string | null
  valor?: string | number | null
  status?: string | null
  situacao?: string | null
  n_situacao?: string | null
  pessoa_id?: number | null
  n_pessoa?: string | null
  n_unidade?: string | null
  dataemissao?: string | null
  origem?: string | null
  origem_id?: number | null
  devolucao_id?: number | null
  referente?: string | null
  destino?: string | null
  destino_id?: number | null
  data_uso?: string | null
  message?: string | null
  datacriacao?: string | null
  dataatualizacao?: string | null
  empresa?: Record<string, unknown> | null
  [outro: string]: unknown
}

/** Where a voucher came from. */
export type OrigemDoVale =
  | { tipo: 'devolucao'; id: number }
  | { tipo: 'troco'; vendaId: number }
  | { tipo: 'outra'; texto: string; id: number | null }

export interface ValePresente {
  id: number
  codigo?: string | null
  saldo?: string | number | null
  [outro: string]: unknown
}

export interface MovimentoValePresente {
  datacriacao?: string | null
  operacao?: string | null
  cliente?: string | null
  n_unidade?: string | null
  documento?: string | null
  /** Positive: credit; negative: debit. */
  valor?: string | number | null
  /** The balance after this movement. */
  saldo?: string | number | null
  venda_id?: number | null
}

const LETRAS: Record<string, SituacaoDoVale> = { P: 'disponivel', U: 'utilizado', C: 'cancelado', B: 'bloqueado' }

const primeiroTexto = (...vs: unknown[]): string => {
  for (const v of vs) {
    const t = typeof v === 'string' ? v.trim() : ''
    if (t) return t
  }
  return ''
}

export function situacaoDoVale(v: Pick<ValeCredito, 'status' | 'situacao' | 'n_situacao'>): SituacaoDoVale {
  const letra = primeiroTexto(v.status, v.situacao, v.n_situacao).charAt(0).toUpperCase()
  return LETRAS[letra] ?? 'desconhecido'
}

export function numeroDoVale(v: Pick<ValeCredito, 'id' | 'codigooff'>): string {
  const off = typeof v.codigooff === 'string' ? v.codigooff.trim() : ''
  return off || String(v.id).padStart(6, '0')
}

export const codigoDeBarrasDoVale = (v: Pick<ValeCredito, 'id'>): string => String(v.id).padStart(12, '0')

const positivo = (v: unknown): number | null => {
  const n = Number(v)
  return v !== null && v !== undefined && v !== '' && Number.isFinite(n) && n > 0 ? n : null
}

export function origemDoVale(v: Pick<ValeCredito, 'devolucao_id' | 'origem' | 'origem_id'>): OrigemDoVale | null {
  const devolucao = positivo(v.devolucao_id)
  if (devolucao) return { tipo: 'devolucao', id: devolucao }
  const origem = typeof v.origem === 'string' ? v.origem.trim() : ''
  const id = positivo(v.origem_id)
  const chave = origem.toLowerCase()
  if (chave === 'venda' && id) return { tipo: 'troco', vendaId: id }
  if ((chave === 'devolucao' || chave === 'devolução') && id) return { tipo: 'devolucao', id }
  return origem ? { tipo: 'outra', texto: origem, id } : null
}

/** The sale the voucher was spent on, when it was spent on one. */
export function destinoDoVale(v: Pick<ValeCredito, 'destino' | 'destino_id'>): { vendaId: number } | null {
  const id = positivo(v.destino_id)
  return id && typeof v.destino === 'string' && v.destino.trim().toUpperCase() === 'NF' ? { vendaId: id } : null
}

/** The status words a receipt prints. */
export const palavrasDaSituacao: Record<SituacaoDoVale, string> = {
  disponivel: 'Disponível',
  utilizado: 'Utilizado',
  cancelado: 'Cancelado',
  bloqueado: 'Bloqueado',
  desconhecido: '—',
}

export const operacoesValePresente: Record<string, string> = {
  recarga: 'RECARGA',
  compra: 'COMPRA',
  extorno: 'ESTORNO',
  estorno: 'ESTORNO',
  'venda cancelada': 'CANCELADA',
}

export function palavraDaOperacao(operacao: string | null | undefined): string {
  const t = typeof operacao === 'string' ? operacao.trim() : ''
  if (!t) return '-'
  return operacoesValePresente[t.toLowerCase()] ?? t.toUpperCase()
}

export function motivoRecusaVale(vale: ValeCredito, clienteId: number | null, lancados: readonly { valeId: number }[]): MotivoRecusaVale | null {
  const s = situacaoDoVale(vale)
  if (s !== 'disponivel') return s === 'desconhecido' ? 'bloqueado' : s
  if (lancados.some((p) => p.valeId === vale.id)) return 'jaLancado'
  if (clienteId !== null && clienteId !== 1 && vale.pessoa_id && vale.pessoa_id !== clienteId) return 'outroCliente'
  return null
}

// Read at the moment of the refusal, so they follow the language switch.
export const mensagensDoVale = Object.defineProperties(
  {},
  Object.fromEntries((['utilizado', 'cancelado', 'bloqueado', 'jaLancado', 'outroCliente'] as const).map((m) => [m, { enumerable: true, get: () => t('fechamento.vale.' + m) }])),
) as Readonly<Record<MotivoRecusaVale, string>>

/** No voucher answers to the code: the callers tell it from a failed look-up. */
export class ValeNaoEncontrado extends Error {
  constructor() {
    super(t('fechamento.vale.naoEncontrado'))
    this.name = 'ValeNaoEncontrado'
  }
}
