// Whether a credit voucher may be spent, and how it is named and read, from the record
// the back office answers.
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
  [outro: string]: unknown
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

export function motivoRecusaVale(vale: ValeCredito, clienteId: number | null, lancados: readonly { valeId: number }[]): MotivoRecusaVale | null {
  const s = situacaoDoVale(vale)
  if (s !== 'disponivel') return s === 'desconhecido' ? 'bloqueado' : s
  if (lancados.some((p) => p.valeId === vale.id)) return 'jaLancado'
  if (clienteId !== null && clienteId !== 1 && vale.pessoa_id && vale.pessoa_id !== clienteId) return 'outroCliente'
  return null
}

export const mensagensDoVale: Record<MotivoRecusaVale, string> = {
  utilizado: 'Este vale já foi utilizado.',
  cancelado: 'Este vale foi cancelado.',
  bloqueado: 'Este vale está bloqueado.',
  jaLancado: 'Este vale já está lançado nesta venda.',
  outroCliente: 'Este vale é de outro cliente e não pode ser usado nesta venda.',
}
