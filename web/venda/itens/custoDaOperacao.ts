// What a sale earns, line by line and in total, from what each stored line sells for and
// what it cost when it was last written: profit, margin on the price and markup on the cost.
import { arredondarDecimal, margemPercentual, markupPercentual, somarDecimais, subtrairDecimais } from '../../shell/decimais'
import type { LinhaDeCusto } from '../itemHelper'

export interface ValoresDeCusto {
  venda: string
  custo: string
  lucro: string
  /** Percentages to one place; null without a price (margin) or without a cost (markup). */
  margem: string | null
  markup: string | null
}

export interface ItemDeCusto extends ValoresDeCusto {
  produtoId: number | null
  descricao: string
}

export interface CustoDaOperacao {
  itens: ItemDeCusto[]
  total: ValoresDeCusto
}

const dinheiro = (v: unknown) => arredondarDecimal(v === null || v === undefined || v === '' ? '0' : (v as string), 2)

export function valoresDeCusto(venda: string, custo: string): ValoresDeCusto {
  return {
    venda,
    custo,
    lucro: arredondarDecimal(subtrairDecimais(venda, custo), 2),
    margem: margemPercentual(venda, custo),
    markup: markupPercentual(venda, custo),
  }
}

export function custoDasLinhas(linhas: readonly LinhaDeCusto[]): CustoDaOperacao {
  const itens = linhas.map((l) => ({
    produtoId: l.produto_id === null || l.produto_id === undefined ? null : Number(l.produto_id),
    descricao: String(l.descricao ?? '').trim(),
    ...valoresDeCusto(dinheiro(l.vl_produtos), dinheiro(l.vl_custo)),
  }))
  const venda = arredondarDecimal(somarDecimais(itens.map((i) => i.venda)), 2)
  const custo = arredondarDecimal(somarDecimais(itens.map((i) => i.custo)), 2)
  return { itens, total: valoresDeCusto(venda, custo) }
}
