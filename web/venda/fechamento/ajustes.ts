// Footer adjustments of a closing (discount, surcharge, freight): the operator's
// discount percentage against a payment option's ceiling, the totals, and the
// apportionment over the sale lines in whole cents.
import { dividirDecimais, multiplicarDecimais, somarDecimais, subtrairDecimais, type ValorDecimal } from '../../shell/decimais'
import { centavos, comparar, deCentavos, dois, jsonOuNulo, maiorQueZero, soma2 } from './centavos'
import { valorDoCashback } from '../precoDaLinha'

/** The fields of a sale line (`venda_itens`) the closing reads and writes. */
export interface LinhaFechamento {
  hibridoId?: number | null
  total?: ValorDecimal
  sub_desconto?: ValorDecimal
  promocional?: boolean | number | null
  sub_outros?: ValorDecimal
  sub_frete?: ValorDecimal
  dados?: DadosDaLinha | string | null
  [outro: string]: unknown
}

export interface DadosDaLinha {
  descontoAplicado?: { origem?: string; tipo?: string } | null
  descontoRodape?: ValorDecimal
  cashback?: { aliquota?: ValorDecimal; valor?: ValorDecimal } | null
  [outro: string]: unknown
}

export interface Ajustes {
  desconto: ValorDecimal
  acrescimo: ValorDecimal
  frete: ValorDecimal
}

export interface Totais {
  bruto: string
  descontoItens: string
  descontoRodape: string
  acrescimo: string
  frete: string
  baseDesconto: string
  promocionais: string
  total: string
}

export type ProblemaDoTeto = 'semDesconto' | 'acimaDoTeto'

export function dadosDe(linha: LinhaFechamento): DadosDaLinha {
  const d = jsonOuNulo(linha.dados)
  return d && typeof d === 'object' && !Array.isArray(d) ? (d as DadosDaLinha) : {}
}

const ehPromocional = (l: LinhaFechamento) => l.promocional === true || l.promocional === 1
const ehDescontoDoOperador = (l: LinhaFechamento) => {
  const a = dadosDe(l).descontoAplicado
  return !!a && a.origem === 'ctrl+a' && a.tipo === 'desconto'
}

/** Percentage with two decimals of the discounts the operator typed (footer and ctrl+a lines). */
export function descontoOperadorPct(itens: readonly LinhaFechamento[], descontoRodape: ValorDecimal): number {
  const descontosDeLinha = itens.filter(ehDescontoDoOperador).map((l) => l.sub_desconto)
  const r = somarDecimais([...itens.map((l) => l.total), ...descontosDeLinha])
  const n = somarDecimais([descontoRodape, ...descontosDeLinha])
  if (!maiorQueZero(r) || !maiorQueZero(n)) return 0
  return Number(dividirDecimais(multiplicarDecimais(n, '100'), r, 2) ?? '0')
}

export function checarTetoDeDesconto(pct: number, teto: number | null): ProblemaDoTeto | null {
  if (teto === null || teto === undefined || !(pct > 0)) return null
  if (teto === 0) return 'semDesconto'
  return comparar(String(pct), String(teto)) > 0 ? 'acimaDoTeto' : null
}

function somaDe(itens: readonly LinhaFechamento[], f: (l: LinhaFechamento) => ValorDecimal, filtro = (_: LinhaFechamento) => true) {
  return soma2(itens.filter(filtro).map(f))
}

export function resumoDosTotais(itens: readonly LinhaFechamento[], ajustes: Ajustes): Totais {
  const totais = somaDe(itens, (l) => l.total)
  const descontoItens = somaDe(itens, (l) => l.sub_desconto)
  return {
    bruto: soma2([totais, descontoItens]),
    descontoItens,
    descontoRodape: dois(ajustes.desconto),
    acrescimo: dois(ajustes.acrescimo),
    frete: dois(ajustes.frete),
    baseDesconto: somaDe(itens, (l) => l.total, (l) => !ehPromocional(l)),
    promocionais: somaDe(itens, (l) => l.total, ehPromocional),
    total: dois(somarDecimais([totais, subtrairDecimais('0', ajustes.desconto ?? '0'), ajustes.acrescimo, ajustes.frete])),
  }
}

export function resumoRateado(itens: readonly LinhaFechamento[]): Totais {
  const totais = somaDe(itens, (l) => l.total)
  const descontos = somaDe(itens, (l) => l.sub_desconto)
  const rodape = somaDe(itens, (l) => dadosDe(l).descontoRodape)
  const outros = somaDe(itens, (l) => l.sub_outros)
  const frete = somaDe(itens, (l) => l.sub_frete)
  return {
    bruto: soma2([totais, descontos]),
    descontoItens: dois(subtrairDecimais(descontos, rodape)),
    descontoRodape: rodape,
    acrescimo: outros,
    frete,
    baseDesconto: somaDe(itens, (l) => l.total, (l) => !ehPromocional(l)),
    promocionais: somaDe(itens, (l) => l.total, ehPromocional),
    total: soma2([totais, outros, frete]),
  }
}

export function problemaDosAjustes(
  itens: readonly LinhaFechamento[],
  ajustes: Ajustes,
): 'negativo' | 'descontoMaiorQueBase' | null {
  if ([ajustes.desconto, ajustes.acrescimo, ajustes.frete].some((v) => comparar(v ?? '0', '0') < 0)) return 'negativo'
  if (comparar(ajustes.desconto ?? '0', resumoDosTotais(itens, ajustes).baseDesconto) > 0) return 'descontoMaiorQueBase'
  return null
}

/**
 * Splits an amount over the eligible lines in proportion to their totals, in whole
 * cents, the last eligible line taking what remains. With `limitar`, no share goes
 * above what its line can take: the excess moves to the earlier eligible lines, so a
 * discount never leaves a line below zero.
 */
export function ratear(
  itens: readonly LinhaFechamento[],
  valor: ValorDecimal,
  elegivel: (l: LinhaFechamento) => boolean,
  opcoes: { pesos?: readonly ValorDecimal[]; limitar?: boolean } = {},
): string[] {
  const n = centavos(valor)
  const indices = itens.map((_, i) => i).filter((i) => elegivel(itens[i]))
  if (n <= 0n || indices.length === 0) return itens.map(() => '0')
  const peso = (i: number) => centavos(opcoes.pesos ? opcoes.pesos[i] : itens[i].total)
  const W = indices.reduce((s, i) => s + peso(i), 0n)
  const partes = new Map<number, bigint>()
  let distribuido = 0n
  for (const i of indices) {
    const parte = W === 0n ? n / BigInt(indices.length) : (n * peso(i)) / W
    partes.set(i, parte)
    distribuido += parte
  }
  const ultimo = indices[indices.length - 1]
  partes.set(ultimo, partes.get(ultimo)! + (n - distribuido))
  if (opcoes.limitar) {
    let excesso = 0n
    for (let k = indices.length - 1; k >= 0; k--) {
      const i = indices[k]
      const teto = peso(i) > 0n ? peso(i) : 0n
      let parte = partes.get(i)! + excesso
      excesso = 0n
      if (parte > teto) {
        excesso = parte - teto
        parte = teto
      }
      partes.set(i, parte)
    }
  }
  return itens.map((_, i) => (partes.has(i) ? deCentavos(partes.get(i)!) : '0'))
}

/**
 * The line's cashback on a new total, by the same rule as on the sale screen: total ×
 * rate ÷ 100 to 2 places, and "0.00" when the rate is missing or not above 0, so a stale
 * value never survives the discount and a bad rate never gives a negative credit.
 */
function cashbackNoTotal(cashback: DadosDaLinha['cashback'], total: ValorDecimal): DadosDaLinha['cashback'] {
  if (!cashback) return cashback
  return { ...cashback, valor: valorDoCashback(total ?? '0', cashback.aliquota) }
}

export function ratearAjustes<L extends LinhaFechamento>(itens: readonly L[], ajustes: Ajustes): L[] {
  const descontos = ratear(itens, ajustes.desconto, (l) => !ehPromocional(l), { limitar: true })
  const reduzidos = itens.map((l, i) => dois(subtrairDecimais(l.total ?? '0', descontos[i])))
  const acrescimos = ratear(itens, ajustes.acrescimo, () => true, { pesos: reduzidos })
  const pesosDoFrete = reduzidos.map((t, i) => somarDecimais([t, acrescimos[i]]))
  const fretes = ratear(itens, ajustes.frete, () => true, { pesos: pesosDoFrete })
  return itens.map((l, i) => {
    const nova: L = { ...l, sub_outros: acrescimos[i], sub_frete: fretes[i] }
    if (maiorQueZero(descontos[i])) {
      const dados = dadosDe(l)
      nova.sub_desconto = dois(somarDecimais([l.sub_desconto, descontos[i]]))
      nova.total = reduzidos[i]
      nova.dados = { ...dados, descontoRodape: descontos[i], cashback: cashbackNoTotal(dados.cashback, reduzidos[i]) }
    }
    return nova
  })
}

