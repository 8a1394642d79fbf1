// The text rules of the numeric inputs, apart from React so they can be checked as tables.
// Values are decimal texts or numbers; the number an input reports is always fixed to the
// input's maximum places through the decimal helpers (half away from zero), whichever
// separator the person typed, so "0.12345" in a 4-place field reports 0.1235.

import { arredondarDecimal, padraoDecimal, type ValorDecimal } from '../decimais'
import { formatarDecimalFlexivel, formatarNumero, lerNumeroDigitado } from '../numeros'

export interface RegraDeCasas {
  minimo: number
  maximo: number
  /** Fixed inputs always show exactly `maximo` places. */
  fixo: boolean
}

export function vazio(v: ValorDecimal): boolean {
  return v === null || v === undefined || (typeof v === 'string' && v.trim() === '') || (typeof v === 'number' && !Number.isFinite(v))
}

/** A value from outside as a decimal text the helpers read exactly, or null. */
function comoDecimal(v: ValorDecimal): string | number | null {
  if (vazio(v)) return null
  if (typeof v === 'number') return v
  const t = String(v).trim()
  if (padraoDecimal.test(t) && /\d/.test(t)) return t
  // a value handed over in the people's format ("1.234,5") is read as typed
  const n = lerNumeroDigitado(t)
  return n === null ? null : n
}

/** What the input shows when it is not focused. */
export function textoExibido(v: ValorDecimal, regra: RegraDeCasas): string {
  const d = comoDecimal(v)
  if (d === null) return ''
  return regra.fixo ? formatarNumero(d, regra.maximo) : formatarDecimalFlexivel(d, regra.minimo, regra.maximo)
}

/** The text to edit on focus: "," for decimals, no grouping, no trailing zeros. */
export function textoParaEdicao(v: ValorDecimal, casasMaximas: number): string {
  const d = comoDecimal(v)
  if (d === null) return ''
  let t = arredondarDecimal(d, casasMaximas)
  if (t.includes('.')) t = t.replace(/0+$/, '').replace(/\.$/, '')
  if (t === '-0') t = '0'
  return t.replace('.', ',')
}

/** Cleans a keystroke or a paste: only digits, ",", "." and "-", places after "," cut. */
export function limparDigitado(texto: string, casasMaximas: number): string {
  const t = texto.replace(/\u2212/g, '-').replace(/[^0-9,.-]/g, '')
  const virgula = t.indexOf(',')
  if (virgula < 0) return t
  const antes = t.slice(0, virgula + 1)
  const depois = t.slice(virgula + 1)
  let digitos = 0
  let cortado = ''
  for (const c of depois) {
    if (c >= '0' && c <= '9') {
      if (digitos >= casasMaximas) continue
      digitos++
    }
    cortado += c
  }
  return casasMaximas === 0 ? t.slice(0, virgula) + cortado.replace(/[0-9]/g, '') : antes + cortado
}

/** The number a typed text reports: read as people type it, fixed to the maximum places. */
export function valorDoDigitado(texto: string, casasMaximas: number): number | null {
  const n = lerNumeroDigitado(texto)
  if (n === null) return null
  const fixado = Number(arredondarDecimal(n, casasMaximas))
  return Number.isFinite(fixado) ? (Object.is(fixado, -0) ? 0 : fixado) : null
}

/** A value from outside as the number the input would report, to tell real changes apart. */
export function valorComoNumero(v: ValorDecimal, casasMaximas: number): number | null {
  const d = comoDecimal(v)
  if (d === null) return null
  const n = Number(arredondarDecimal(d, casasMaximas))
  return Object.is(n, -0) ? 0 : n
}
