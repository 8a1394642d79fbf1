// What a consignment piece is worth on screen: the grid's subtotal of a line and the
// pricing panel's subtotal of what is being typed, both quantity × unit price exact to
// the cent in decimal text.
import { arredondarDecimal, multiplicarDecimais, type ValorDecimal } from '../../shell/decimais'
import { lerDecimalDigitado } from '../../shell/numeros'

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
