// What a consignment piece is worth on screen: the grid's subtotal of a line and the
// pricing panel's subtotal of what is being typed, both quantity × unit price exact to
// the cent in decimal text, and the reading of a typed quantity or price.
import { arredondarDecimal, multiplicarDecimais, type ValorDecimal } from '../../shell/decimais'

/**
 * A typed quantity or price as decimal text. With a "," it is the decimal point and every
 * "." a thousands separator ("1.234,50"); without one a "." is the decimal point ("39.90").
 * Null when unreadable.
 */
export function lerDecimalDigitado(texto: string): string | null {
  const t = texto.trim()
  if (t === '') return null
  const limpo = t.includes(',') ? t.replace(/\./g, '').replace(',', '.') : t
  return /^-?\d*\.?\d+$|^-?\d+\.$/.test(limpo) ? limpo : null
}

/** Quantity × unit price, fixed to 2 places (half away from zero). */
export function subtotalDaPeca(quantidade: ValorDecimal, unitario: ValorDecimal): string {
  return arredondarDecimal(multiplicarDecimais(quantidade ?? '0', unitario ?? '0'), 2)
}

/**
 * The pricing panel's subtotal of the typed texts: a quantity that is unreadable or not
 * above zero counts as 1; null while the price cannot be read.
 */
export function subtotalDigitado(quantidadeTexto: string, precoTexto: string): string | null {
  const preco = lerDecimalDigitado(precoTexto)
  if (preco === null) return null
  const q = lerDecimalDigitado(quantidadeTexto)
  return subtotalDaPeca(q !== null && Number(q) > 0 ? q : '1', preco)
}
