// A customer's credit file as the sale reads it: what the back office stored in
// `crediario_cliente`, with the defaults that hold when its JSON names nothing.
import type { LinhaCrediario } from './pessoaHelper'

export interface Crediario {
  status: string
  limiteBruto: string
  limiteDisponivel: string
  motivoBloqueio: string | null
  diaVencimento: number | null
  formaPagamentos: number[]
  nParcelas: number | null
}

/** The payment forms a credit file allows when its data names none (ids of the back office's table). */
export const formasPadraoCrediario: readonly number[] = [1, 2, 3, 6, 18]

const comoTexto = (v: unknown): string => (v === null || v === undefined ? '0' : String(v))

function comoNumero(v: unknown): number | null {
  if (v === null || v === undefined || (typeof v === 'string' && v.trim() === '')) return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

export function normalizarCrediario(linha: LinhaCrediario | null | undefined): Crediario | null {
  if (!linha) return null
  const status = typeof linha.status === 'string' ? linha.status.trim() : ''
  if (status === '' || status === 'sem_crediario') return null
  let motivoBloqueio: string | null = null
  let formaPagamentos = [...formasPadraoCrediario]
  let nParcelas: number | null = null
  if (linha.dados !== null && linha.dados !== undefined) {
    try {
      const dados = (typeof linha.dados === 'string' ? JSON.parse(linha.dados) : linha.dados) as Record<string, unknown> | null
      if (dados && typeof dados === 'object') {
        const motivo = (dados.bloqueio as Record<string, unknown> | null | undefined)?.motivo
        if (status === 'bloqueado' && typeof motivo === 'string') motivoBloqueio = motivo
        if (Array.isArray(dados.formaPagamentos)) {
          const ids = dados.formaPagamentos
            .map((f) => (typeof f === 'number' || (typeof f === 'string' && f.trim() !== '') ? Number(f) : NaN))
            .filter(Number.isInteger)
          if (ids.length) formaPagamentos = ids
        }
        if (Number.isInteger(dados.nParcelas) && (dados.nParcelas as number) >= 1) nParcelas = dados.nParcelas as number
      }
    } catch {
      // unreadable data: the defaults stand
    }
  }
  return {
    status,
    limiteBruto: comoTexto(linha.limite_bruto),
    limiteDisponivel: comoTexto(linha.limite_disponivel),
    motivoBloqueio,
    diaVencimento: comoNumero(linha.dia_vencimento),
    formaPagamentos,
    nParcelas,
  }
}
