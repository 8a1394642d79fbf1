// Numbers as people see and type them: "." groups thousands, "," marks decimals.
// Formatting rounds through the exact decimal helpers, so what is shown is what is stored;
// reading typed text answers a plain number for input fields, never an amount to compute
// with (those go back through decimais.ts as text).

import { fixarCasas, type ValorDecimal } from './decimais'

/**
 * Integer digits grouped by "." every three from the right (a leading "-" stays in
 * front), then "," and the fraction when there is one.
 */
export function agruparMilhares(inteiro: string, fracao: string): string {
  const negativo = inteiro.startsWith('-')
  const digitos = negativo ? inteiro.slice(1) : inteiro
  let agrupado = ''
  for (let fim = digitos.length; fim > 0; fim -= 3) {
    const pedaco = digitos.slice(Math.max(0, fim - 3), fim)
    agrupado = agrupado === '' ? pedaco : pedaco + '.' + agrupado
  }
  return (negativo ? '-' : '') + agrupado + (fracao !== '' ? ',' + fracao : '')
}

function ausente(v: ValorDecimal): boolean {
  return v === null || v === undefined || v === ''
}

/** "1234.5" with 2 places → "1.234,50"; empty for null or an empty text. */
export function formatarNumero(valor: ValorDecimal, casas = 2): string {
  if (ausente(valor)) return ''
  const [inteiro, fracao] = fixarCasas(valor, casas)
  return agruparMilhares(inteiro, fracao)
}

/**
 * Rounded to at most `maximo` places, trailing fraction zeros dropped down to `minimo`
 * places: unit prices keep their significant digits without a tail of zeros.
 */
export function formatarDecimalFlexivel(valor: ValorDecimal, minimo = 2, maximo = 7): string {
  if (ausente(valor)) return ''
  const [inteiro, fracao] = fixarCasas(valor, maximo)
  let fim = fracao.length
  while (fim > minimo && fracao.charCodeAt(fim - 1) === 48) fim--
  return agruparMilhares(inteiro, fracao.slice(0, fim))
}

const unidadesDeTamanho = ['B', 'KB', 'MB', 'GB']

/** A byte count for people: "512 B", "1,5 KB". */
export function formatarTamanho(bytes: number): string {
  let valor = Number.isFinite(bytes) && bytes > 0 ? bytes : 0
  let unidade = 0
  while (valor >= 1024 && unidade < unidadesDeTamanho.length - 1) {
    valor /= 1024
    unidade++
  }
  return formatarNumero(valor, unidade === 0 ? 0 : 1) + ' ' + unidadesDeTamanho[unidade]
}

/**
 * Reads a number a person typed ("1.234,56", "R$ 12,50", "0.5", "−5") as decimal text
 * ("1234.56", "12.5", "0.5", "-5"), for amounts computed exactly; null when it is no
 * number. A lone "." followed by exactly three digits after a non-zero integer part is
 * read as a thousands separator, as people here write it.
 */
export function lerDecimalDigitado(texto: string | null | undefined): string | null {
  if (texto === null || texto === undefined) return null
  let t = String(texto).replace(/\u2212/g, '-').replace(/[^0-9,.-]/g, '').trim()
  let negativo = false
  if (t.startsWith('-')) {
    negativo = true
    t = t.slice(1)
  }
  if (t === '' || t.includes('-')) return null
  const virgulas = t.split(',').length - 1
  if (virgulas > 1) return null
  if (virgulas === 1) {
    t = t.replace(/\./g, '').replace(',', '.')
  } else {
    const pontos = t.split('.').length - 1
    if (pontos > 1) {
      t = t.replace(/\./g, '')
    } else if (pontos === 1) {
      const [antes, depois] = t.split('.')
      if (depois.length === 3 && antes !== '' && /[1-9]/.test(antes)) t = antes + depois
    }
  }
  if (!/^\d*\.?\d*$/.test(t) || t === '.' || t === '') return null
  const [inteiro, fracao = ''] = t.split('.')
  const decimal = (inteiro.replace(/^0+(?=\d)/, '') || '0') + (fracao !== '' ? '.' + fracao : '')
  // "-0" is still zero; a negative zero would print as "-0" in places.
  return negativo && /[1-9]/.test(decimal) ? '-' + decimal : decimal
}

/** The typed number of `lerDecimalDigitado` as a plain number, for input fields; null when it is no number. */
export function lerNumeroDigitado(texto: string | null | undefined): number | null {
  const decimal = lerDecimalDigitado(texto)
  if (decimal === null) return null
  const n = Number(decimal)
  return Number.isFinite(n) ? n : null
}
