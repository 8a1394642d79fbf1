// The supervisor's release of a footer discount. The release is kept with the amount and
// the percentage it answered, so reopening the closing does not ask again while the
// discount stays within it, and finishing asks again once it no longer does.
import { percentualDesconto, type RegistroLiberacao } from '../../../seguranca/liberacao'
import { subtrairDecimais, type ValorDecimal } from '../../../shell/decimais'
import { comparar } from '../centavos'
import type { VendaDoFechamento } from '../fechamentoVendaService'

export interface DescontoLiberado {
  valor: string
  base: string
  percentual: string
  registro: RegistroLiberacao
}

export function pedidoDeDescontoNoFechamento(venda: Pick<VendaDoFechamento, 'cabecalho'>, desconto: ValorDecimal, baseDesconto: ValorDecimal) {
  return {
    tipo: 'desconto' as const,
    tabelaId: Number(venda.cabecalho.tabela_preco_id ?? 0),
    percentual: percentualDesconto(String(baseDesconto ?? '0'), subtrairDecimais(baseDesconto ?? '0', desconto ?? '0')),
    referente: 'desconto no fechamento',
  }
}

/** Whether a kept release still covers a discount of `desconto` at `percentual`. */
export function coberturaDoDesconto(liberado: DescontoLiberado | null | undefined, desconto: ValorDecimal, percentual: string): boolean {
  if (!liberado) return false
  return comparar(desconto ?? '0', liberado.valor) <= 0 && comparar(percentual, liberado.percentual) <= 0
}
