// Small exact helpers over the decimal texts of web/shell/decimais.ts that the sale rules
// need again and again: reading a stored value, comparing, rounding to the line places,
// and writing the shortest text. Nothing here uses binary floating point for an amount.

import {
  arredondarDecimal,
  dividirDecimais,
  multiplicarDecimais,
  padraoDecimal,
  somarDecimais,
  subtrairDecimais,
  textoDeNumero,
  expandirExpoente,
  type ValorDecimal,
} from '../shell/decimais'

/**
 * A stored or typed value as decimal text, or null when it is empty or no number.
 * Numbers are written exactly; exponent text is expanded digit for digit.
 */
export function lerValor(v: unknown): string | null {
  if (v === null || v === undefined) return null
  if (typeof v === 'number') return Number.isFinite(v) ? textoDeNumero(v) : null
  if (typeof v !== 'string') return null
  const t = v.trim()
  if (t === '') return null
  if (padraoDecimal.test(t)) return /\d/.test(t) ? t : null
  return expandirExpoente(t)
}

/** The value, or "0" when it reads as nothing. */
export function valorOuZero(v: unknown): string {
  return lerValor(v) ?? '0'
}

/** −1, 0 or 1 as a < b, a = b, a > b (unreadable values count as 0). */
export function comparar(a: unknown, b: unknown): number {
  const d = subtrairDecimais(valorOuZero(a), valorOuZero(b))
  if (d.startsWith('-')) return -1
  return /[1-9]/.test(d) ? 1 : 0
}

export const maiorQueZero = (v: unknown): boolean => comparar(v, '0') > 0
export const ehZero = (v: unknown): boolean => comparar(v, '0') === 0
export const iguais = (a: unknown, b: unknown): boolean => comparar(a, b) === 0

/** Rounded to n places, half away from zero. */
export const r = (v: unknown, casas: number): string => arredondarDecimal(valorOuZero(v), casas)
export const r2 = (v: unknown): string => r(v, 2)
export const r7 = (v: unknown): string => r(v, 7)

export const somar = (...vs: unknown[]): string => somarDecimais(vs.map(valorOuZero))
export const subtrair = (a: unknown, b: unknown): string => subtrairDecimais(valorOuZero(a), valorOuZero(b))
export const multiplicar = (a: unknown, b: unknown): string => multiplicarDecimais(valorOuZero(a), valorOuZero(b))
/** a ÷ b to n places; "0" when b is zero. */
export const dividir = (a: unknown, b: unknown, casas: number): string =>
  dividirDecimais(valorOuZero(a), valorOuZero(b), casas) ?? arredondarDecimal('0', casas)

/** r × b ÷ 100 to 2 places (a percentage of an amount). */
export function percentualDe(base: unknown, taxa: unknown): string {
  if (ehZero(base) || ehZero(taxa)) return '0.00'
  return dividir(multiplicar(base, taxa), '100', 2)
}

/** The shortest text of a value: no trailing fraction zeros, no lone point, no "-0". */
export function curto(v: ValorDecimal): string {
  let t = valorOuZero(v)
  const neg = t.startsWith('-')
  if (neg) t = t.slice(1)
  let [i, f = ''] = t.split('.')
  i = i.replace(/^0+(?=\d)/, '') || '0'
  f = f.replace(/0+$/, '')
  const corpo = f ? i + '.' + f : i
  return neg && /[1-9]/.test(corpo) ? '-' + corpo : corpo
}

/** The whole part of a non-negative value ("2.75" → "2"). */
export function parteInteira(v: unknown): string {
  const t = valorOuZero(v)
  const neg = t.startsWith('-')
  const i = (neg ? t.slice(1) : t).split('.')[0].replace(/^0+(?=\d)/, '') || '0'
  return neg && i !== '0' ? '-' + i : i
}

/** Places written after the point, trailing zeros dropped. */
export function casasSignificativas(v: string): number {
  const f = v.split('.')[1] ?? ''
  return f.replace(/0+$/, '').length
}

/** The smaller of two values. */
export const menor = (a: string, b: string): string => (comparar(a, b) <= 0 ? a : b)

/** An amount of money in whole cents (the value rounded to 2 places). */
export function centavos(v: unknown): bigint {
  const t = r2(v)
  return BigInt(t.replace('.', ''))
}

/** Whole cents written back as money text with 2 places. */
export function deCentavos(c: bigint): string {
  const neg = c < 0n
  const s = (neg ? -c : c).toString().padStart(3, '0')
  const corpo = s.slice(0, -2) + '.' + s.slice(-2)
  return neg && c !== 0n ? '-' + corpo : corpo
}
