// The item history's rules: which query the dialog's choices make (none without a
// product or a start), a typed product code, and the footer sums.
import { arredondarDecimal, somarDecimais } from '../../shell/decimais'
import { lerValor } from '../contas'
import type { FiltroHistorico, LinhaDoHistorico } from '../consulta/vendaConsultaService'

export type EscopoHistorico = 'cliente' | 'todos'

const dia = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`

/** The query of the current choices, or null when there is no product or no start. */
export function filtroDoHistorico(
  produtoId: number | null,
  escopo: EscopoHistorico,
  clienteId: number | null,
  intervalo: { dataInicio: Date | null; dataFinal: Date | null },
): FiltroHistorico | null {
  if (produtoId === null || !(produtoId > 0) || !intervalo.dataInicio) return null
  return {
    produtoId,
    ...(escopo === 'cliente' && clienteId !== null ? { clienteId } : {}),
    desde: dia(intervalo.dataInicio),
    ...(intervalo.dataFinal ? { ate: dia(intervalo.dataFinal) } : {}),
  }
}

/** What makes two queries the same: product, customer scope, start and end. */
export const chaveDoFiltro = (f: FiltroHistorico): string => [f.produtoId, f.clienteId ?? '', f.desde, f.ate ?? ''].join('|')

/** A typed product code: a whole number above 0, else none. */
export function lerCodigoDoProduto(texto: string): number | null {
  const t = texto.trim()
  if (!/^\d+$/.test(t)) return null
  const n = Number(t)
  return Number.isSafeInteger(n) && n > 0 ? n : null
}

export function totaisDoHistorico(linhas: readonly LinhaDoHistorico[]): { vendas: number; quantidade: string; total: string } {
  return {
    vendas: linhas.length,
    quantidade: somarDecimais(linhas.map((l) => lerValor(l.quantidade) ?? '0')),
    total: arredondarDecimal(somarDecimais(linhas.map((l) => lerValor(l.vl_produtos) ?? '0')), 2),
  }
}
