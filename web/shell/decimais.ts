// Exact arithmetic on decimal texts: every money, quantity and rate computation of the
// terminal goes through here, so no binary floating point ever touches an amount.
//
// A decimal text is an optional "-", digits, optionally "." and digits, nothing else
// (no "+", no blanks inside, no thousands separator). Its scale is the number of fraction
// digits as written ("1.50" has scale 2) and the operations keep scales exactly as stated
// on each one. Values are held as a sign and one integer of all their digits; small
// magnitudes use exact safe-integer Number arithmetic, larger ones fall back to BigInt,
// so results never depend on the size of the operands.
//
// Not here: formatting for people (numeros.ts) and reading what people type.

/** The shape of a decimal text. Matches the empty text, "-", "." and "-.5" too. */
export const padraoDecimal = /^-?\d*(?:\.\d*)?$/

/** What the operations accept: a decimal text, a number, or nothing. */
export type ValorDecimal = string | number | null | undefined

/** Places kept for unit values and quantities wherever the company allows more. */
export const casasMaximasUnitario = 7
export const casasMaximasQuantidade = 4

interface Decimal {
  negativo: boolean
  inteiro: string
  fracao: string
}

// Digits that fit in a safe integer; a product of two of them fits too when their
// lengths add up to at most this.
const DIGITOS_SEGUROS = 15

const exponencial = /^([-+]?)(\d*)(?:\.(\d*))?[eE]([-+]?\d+)$/

/**
 * Writes exponent text ("1e-7", "-1.25e+21") as plain decimal text, digit for digit.
 * Answers null when the text is not in that form.
 */
export function expandirExpoente(texto: string): string | null {
  const m = exponencial.exec(texto)
  if (!m) return null
  const [, sinal, int = '', frac = ''] = m
  if (int === '' && frac === '') return null
  const expoente = Number(m[4])
  if (!Number.isSafeInteger(expoente) || Math.abs(expoente) > 100000) return null
  let digitos = int + frac
  let ponto = int.length + expoente
  if (ponto < 0) {
    digitos = '0'.repeat(-ponto) + digitos
    ponto = 0
  } else if (ponto > digitos.length) {
    digitos = digitos + '0'.repeat(ponto - digitos.length)
  }
  let inteiro = digitos.slice(0, ponto).replace(/^0+(?=\d)/, '')
  if (inteiro === '') inteiro = '0'
  const fracao = digitos.slice(ponto)
  return (sinal === '-' ? '-' : '') + inteiro + (fracao ? '.' + fracao : '')
}

/**
 * A number as decimal text: its shortest round-trip form, with any exponent expanded
 * exactly (String(1e-7) would be "1e-7", which the pattern refuses). Not finite → null.
 */
export function textoDeNumero(n: number): string | null {
  if (!Number.isFinite(n)) return null
  const t = String(n)
  if (t.indexOf('e') < 0) return t
  return expandirExpoente(t)
}

/** The text a value is read from, or null when it is missing. */
function textoDoValor(v: ValorDecimal): string | null {
  if (v === null || v === undefined) return null
  if (typeof v === 'number') return textoDeNumero(v)
  if (typeof v !== 'string') return null
  const t = v.trim()
  return t === '' ? null : t
}

/**
 * Reads a decimal value; null when missing or not a decimal text. Exponent text is the
 * form a number takes when it was turned into text elsewhere, so it is expanded, never
 * dropped.
 */
function lerDecimal(v: ValorDecimal): Decimal | null {
  const t = textoDoValor(v)
  if (t === null) return null
  return separar(t) ?? separarExpoente(t)
}

function separarExpoente(t: string): Decimal | null {
  if (t.indexOf('e') < 0 && t.indexOf('E') < 0) return null
  const plano = expandirExpoente(t)
  return plano === null ? null : separar(plano)
}

// Hand-written scan: this runs for every operand of every sum on the sale screens.
function separar(t: string): Decimal | null {
  const n = t.length
  let i = 0
  let negativo = false
  if (n > 0 && t.charCodeAt(0) === 45) {
    negativo = true
    i = 1
  }
  const inicioInt = i
  while (i < n) {
    const c = t.charCodeAt(i)
    if (c < 48 || c > 57) break
    i++
  }
  const inteiro = t.slice(inicioInt, i)
  let fracao = ''
  if (i < n) {
    if (t.charCodeAt(i) !== 46) return null
    const inicioFrac = ++i
    while (i < n) {
      const c = t.charCodeAt(i)
      if (c < 48 || c > 57) return null
      i++
    }
    fracao = t.slice(inicioFrac)
  }
  return { negativo, inteiro, fracao }
}

function temDigitoNaoZero(s: string): boolean {
  for (let i = 0; i < s.length; i++) if (s.charCodeAt(i) !== 48) return true
  return false
}

/** Adds one to a string of digits: "129" → "130", "999" → "1000". */
export function incrementarDigitos(digitos: string): string {
  let i = digitos.length - 1
  while (i >= 0 && digitos.charCodeAt(i) === 57) i--
  if (i < 0) return '1' + '0'.repeat(digitos.length)
  return digitos.slice(0, i) + String.fromCharCode(digitos.charCodeAt(i) + 1) + '0'.repeat(digitos.length - 1 - i)
}

function zeros(n: number): string {
  return n > 0 ? '0'.repeat(n) : ''
}

/**
 * Rounds a value to exactly n places, half away from zero, and answers
 * [integer digits, fraction digits]; "-" leads the integer digits only when the rounded
 * value is not zero. Text that is no decimal is read as a number (so "1e-7" counts);
 * what is not a number either reads as zero.
 */
export function fixarCasas(valor: ValorDecimal, casas: number): [string, string] {
  const n = Math.max(0, Math.floor(Number.isFinite(casas) ? casas : 0))
  const t = textoDoValor(valor)
  let d = t === null ? null : separar(t)
  if (d === null || (d.inteiro === '' && d.fracao === '')) {
    // Not a decimal text: exponent text is expanded digit for digit; anything else is
    // read the way the platform reads numbers, then written exactly.
    d = t === null ? null : separarExpoente(t)
    if (d === null) {
      const numero = t === null ? NaN : Number(t)
      const plano = textoDeNumero(numero)
      d = plano === null ? null : separar(plano)
    }
    if (d === null) return ['0', zeros(n)]
  }
  let inteiro = d.inteiro === '' ? '0' : d.inteiro
  let fracao = d.fracao
  if (fracao.length > n) {
    const arredondaParaCima = fracao.charCodeAt(n) >= 53
    fracao = fracao.slice(0, n)
    if (arredondaParaCima) {
      const tudo = incrementarDigitos(inteiro + fracao)
      const corte = tudo.length - n
      inteiro = corte > 0 ? tudo.slice(0, corte) : '0'
      fracao = tudo.slice(corte)
    }
  } else if (fracao.length < n) {
    fracao = fracao + zeros(n - fracao.length)
  }
  inteiro = inteiro.replace(/^0+(?=\d)/, '')
  if (d.negativo && (temDigitoNaoZero(inteiro) || temDigitoNaoZero(fracao))) inteiro = '-' + inteiro
  return [inteiro, fracao]
}

/** A value as decimal text with exactly n places ("inteiro.fracao"; no point for n = 0). */
export function arredondarDecimal(valor: ValorDecimal, casas: number): string {
  const [inteiro, fracao] = fixarCasas(valor, casas)
  return fracao.length > 0 ? inteiro + '.' + fracao : inteiro
}

/** Writes |magnitude| at a scale, "-" only when negative and not zero. */
function escrever(negativo: boolean, magnitude: string, escala: number): string {
  let m = magnitude.replace(/^0+(?=\d)/, '')
  if (m.length <= escala) m = zeros(escala + 1 - m.length) + m
  const zero = !temDigitoNaoZero(m)
  const corpo = escala > 0 ? m.slice(0, m.length - escala) + '.' + m.slice(m.length - escala) : m
  return negativo && !zero ? '-' + corpo : corpo
}

function escreverNumero(total: number, escala: number): string {
  return escrever(total < 0, String(Math.abs(total)), escala)
}

function escreverBig(total: bigint, escala: number): string {
  const negativo = total < 0n
  return escrever(negativo, (negativo ? -total : total).toString(), escala)
}

/**
 * The exact sum, at the largest scale among the valid values. Missing and invalid values
 * add nothing and do not widen the scale; an empty list gives "0".
 */
export function somarDecimais(valores: readonly ValorDecimal[]): string {
  const lidos: Decimal[] = []
  let escala = 0
  let maiorInteiro = 0
  for (const v of valores) {
    const d = lerDecimal(v)
    if (d === null) continue
    lidos.push(d)
    if (d.fracao.length > escala) escala = d.fracao.length
    if (d.inteiro.length > maiorInteiro) maiorInteiro = d.inteiro.length
  }
  if (maiorInteiro + escala <= DIGITOS_SEGUROS) {
    let total = 0
    let seguro = true
    for (const d of lidos) {
      const digitos = d.inteiro + d.fracao + zeros(escala - d.fracao.length)
      const parcela = digitos === '' ? 0 : Number(digitos)
      total += d.negativo ? -parcela : parcela
      if (!Number.isSafeInteger(total)) {
        seguro = false
        break
      }
    }
    if (seguro) return escreverNumero(total, escala)
  }
  let total = 0n
  for (const d of lidos) {
    const digitos = d.inteiro + d.fracao + zeros(escala - d.fracao.length)
    if (digitos === '') continue
    const parcela = BigInt(digitos)
    total += d.negativo ? -parcela : parcela
  }
  return escreverBig(total, escala)
}

/** Exact a − b, at the larger of the two scales. */
export function subtrairDecimais(a: ValorDecimal, b: ValorDecimal): string {
  return somarDecimais([a, multiplicarDecimais(b, '-1')])
}

/**
 * The exact product at the sum of the two scales, unrounded ("1.5" × "2" = "3.0").
 * "0" when either factor is missing or invalid.
 */
export function multiplicarDecimais(a: ValorDecimal, b: ValorDecimal): string {
  const da = lerDecimal(a)
  const db = lerDecimal(b)
  if (da === null || db === null) return '0'
  const escala = da.fracao.length + db.fracao.length
  const negativo = da.negativo !== db.negativo
  const xa = da.inteiro + da.fracao
  const xb = db.inteiro + db.fracao
  if (xa === '' || xb === '') return escrever(false, '0', escala)
  if (xa.length + xb.length <= DIGITOS_SEGUROS) {
    return escrever(negativo, String(Number(xa) * Number(xb)), escala)
  }
  return escrever(negativo, (BigInt(xa) * BigInt(xb)).toString(), escala)
}

const potenciasDeDez: number[] = []
for (let i = 0, p = 1; i <= DIGITOS_SEGUROS; i++, p *= 10) potenciasDeDez.push(p)

/**
 * a ÷ b rounded to exactly n places, half away from zero; null when either is missing
 * or invalid, or b is zero.
 */
export function dividirDecimais(a: ValorDecimal, b: ValorDecimal, casas: number): string | null {
  const da = lerDecimal(a)
  const db = lerDecimal(b)
  if (da === null || db === null) return null
  const n = Math.max(0, Math.floor(Number.isFinite(casas) ? casas : 0))
  const xa = da.inteiro + da.fracao
  const xb = db.inteiro + db.fracao
  if (!temDigitoNaoZero(xb)) return null
  const negativo = da.negativo !== db.negativo
  if (xa === '') return escrever(false, '0', n)
  const expN = n + db.fracao.length
  const expD = da.fracao.length
  // Both sides as safe integers: % and the division of an exact multiple are exact.
  if (xa.length + expN <= DIGITOS_SEGUROS && xb.length + expD <= DIGITOS_SEGUROS) {
    const N = Number(xa) * potenciasDeDez[expN]
    const D = Number(xb) * potenciasDeDez[expD]
    const resto = N % D
    let q = (N - resto) / D
    if (2 * resto >= D) q += 1
    return escrever(negativo, String(q), n)
  }
  const N = BigInt(xa) * 10n ** BigInt(expN)
  const D = BigInt(xb) * 10n ** BigInt(expD)
  let q = N / D
  if (2n * (N % D) >= D) q += 1n
  return escrever(negativo, q.toString(), n)
}

function ehVazio(v: ValorDecimal): boolean {
  return v === null || v === undefined || (typeof v === 'string' && v.trim() === '')
}

/** Is the value a decimal above zero? Invalid values are not. */
function positivo(v: ValorDecimal): boolean {
  const d = lerDecimal(v)
  return d !== null && !d.negativo && temDigitoNaoZero(d.inteiro + d.fracao)
}

// An unreadable price or cost would silently count as nothing and show a 100 % margin,
// so it gives no figure at all, like an empty one.

/** (preco − custo) × 100 ÷ preco to one place; null when either is empty or invalid, or preco ≤ 0. */
export function margemPercentual(preco: ValorDecimal, custo: ValorDecimal): string | null {
  if (ehVazio(preco) || ehVazio(custo) || !positivo(preco) || lerDecimal(custo) === null) return null
  return dividirDecimais(multiplicarDecimais(subtrairDecimais(preco, custo), '100'), preco, 1)
}

/** (preco − custo) × 100 ÷ custo to one place; null when either is empty or invalid, or custo ≤ 0. */
export function markupPercentual(preco: ValorDecimal, custo: ValorDecimal): string | null {
  if (ehVazio(preco) || ehVazio(custo) || !positivo(custo) || lerDecimal(preco) === null) return null
  return dividirDecimais(multiplicarDecimais(subtrairDecimais(preco, custo), '100'), custo, 1)
}
