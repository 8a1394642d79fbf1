// The price arithmetic of one line: unit price, wanted final price and quantity give the
// final unit price (7 places), the discount (2 places) and the line total. Also the
// cashback of a line on its total. Exact decimal arithmetic throughout.

import { comparar, dividir, maiorQueZero, multiplicar, r2, r7, subtrair, lerValor } from './contas'

export interface PrecoCalculado {
  valor_unitario: string
  valor_final: string
  sub_desconto: string
  total: string
}

export function precoDaLinha(unitario: unknown, finalDesejado: unknown, quantidade: unknown): PrecoCalculado {
  const unit = r7(unitario)
  const q = maiorQueZero(quantidade) ? lerValor(quantidade)! : '1'
  const desejado = lerValor(finalDesejado) ?? unit
  const desconto = r2(multiplicar(q, subtrair(unit, desejado)))
  let final = unit
  if (maiorQueZero(desconto)) {
    const candidato = r7(desejado)
    const confere =
      maiorQueZero(candidato) && comparar(candidato, unit) < 0 && comparar(r2(multiplicar(q, subtrair(unit, candidato))), desconto) === 0
    final = confere ? candidato : subtrair(unit, r7(dividir(desconto, q, 7)))
  }
  const subDesconto = maiorQueZero(desconto) ? desconto : '0'
  return {
    valor_unitario: unit,
    valor_final: r7(final),
    sub_desconto: subDesconto,
    total: r2(subtrair(r2(multiplicar(q, unit)), subDesconto)),
  }
}

/** Cashback of a line: total × rate ÷ 100 to 2 places ("0.00" without a rate above 0). */
export function valorDoCashback(total: unknown, aliquota: unknown): string {
  if (!maiorQueZero(aliquota)) return '0.00'
  return dividir(multiplicar(total, aliquota), '100', 2)
}

/** The line with its cashback value recomputed on its current total (when it has one). */
export function comCashbackRecalculado<T extends { total: string; dados: { cashback?: { aliquota: string; valor: string } } }>(linha: T): T {
  const cb = linha.dados?.cashback
  if (!cb) return linha
  return { ...linha, dados: { ...linha.dados, cashback: { aliquota: cb.aliquota, valor: valorDoCashback(linha.total, cb.aliquota) } } }
}
