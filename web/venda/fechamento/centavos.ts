// Whole-cent arithmetic for the closing: the cents of an amount are its value fixed to
// two places, read as an exact integer; shares and instalments are split in cents so
// they always add up to the amount.
import { arredondarDecimal, somarDecimais, type ValorDecimal } from '../../shell/decimais'

export { comparar, deCentavos, maiorQueZero } from '../contas'

export function centavos(valor: ValorDecimal): bigint {
  const t = arredondarDecimal(valor ?? '0', 2)
  const negativo = t.startsWith('-')
  const digitos = (negativo ? t.slice(1) : t).replace('.', '')
  const n = BigInt(digitos || '0')
  return negativo ? -n : n
}

/** Fixed to 2 places. */
export function dois(valor: ValorDecimal): string {
  return arredondarDecimal(valor ?? '0', 2)
}

export function soma2(valores: readonly ValorDecimal[]): string {
  return dois(somarDecimais(valores))
}

/** A number or numeric text; null when absent, empty or not finite. */
export function numeroOuNulo(v: unknown): number | null {
  if (v === null || v === undefined) return null
  if (typeof v === 'string' && v.trim() === '') return null
  const n = typeof v === 'number' ? v : Number(v)
  return Number.isFinite(n) ? n : null
}

export function jsonOuNulo(v: unknown): unknown {
  if (typeof v !== 'string') return v ?? null
  try {
    return JSON.parse(v)
  } catch {
    return null
  }
}
