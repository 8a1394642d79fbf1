// Document numbers (CPF, CNPJ), barcodes (GTIN) and phone numbers (Brazil, Paraguay):
// check digits, masks for display and masks applied while a person types.
// Only digits count in a document number; punctuation typed or pasted is ignored.
// A Paraguayan tax identifier has no check digit here and is kept as free text.

/** The digits of a text; empty for null. */
export function somenteDigitos(texto: string | null | undefined): string {
  if (texto === null || texto === undefined) return ''
  return String(texto).replace(/\D/g, '')
}

function todosIguais(digitos: string): boolean {
  return /^(\d)\1*$/.test(digitos)
}

/** Σ digit × weight mod 11: a remainder below 2 gives 0, else 11 − remainder. */
export function digitoModulo11(digitos: string, pesos: readonly number[]): number {
  let soma = 0
  for (let i = 0; i < pesos.length; i++) soma += (digitos.charCodeAt(i) - 48) * pesos[i]
  const resto = soma % 11
  return resto < 2 ? 0 : 11 - resto
}

const pesosCpf1 = [10, 9, 8, 7, 6, 5, 4, 3, 2]
const pesosCpf2 = [11, 10, 9, 8, 7, 6, 5, 4, 3, 2]
const pesosCnpj1 = [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]
const pesosCnpj2 = [6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]

// A run of one digit passes the check-digit test ("111.111.111-11") yet is no document.
export function cpfValido(texto: string | null | undefined): boolean {
  const d = somenteDigitos(texto)
  if (d.length !== 11 || todosIguais(d)) return false
  return digitoModulo11(d, pesosCpf1) === d.charCodeAt(9) - 48 && digitoModulo11(d, pesosCpf2) === d.charCodeAt(10) - 48
}

export function cnpjValido(texto: string | null | undefined): boolean {
  const d = somenteDigitos(texto)
  if (d.length !== 14 || todosIguais(d)) return false
  return digitoModulo11(d, pesosCnpj1) === d.charCodeAt(12) - 48 && digitoModulo11(d, pesosCnpj2) === d.charCodeAt(13) - 48
}

/** 11 digits checked as a CPF, 14 as a CNPJ; any other length is not valid. */
export function documentoValido(texto: string | null | undefined): boolean {
  const d = somenteDigitos(texto)
  if (d.length === 11) return cpfValido(d)
  if (d.length === 14) return cnpjValido(d)
  return false
}

export type TipoDocumento = 'cpf' | 'cnpj'

export function tipoDocumento(texto: string | null | undefined): TipoDocumento | null {
  const n = somenteDigitos(texto).length
  return n === 11 ? 'cpf' : n === 14 ? 'cnpj' : null
}

/** "ddd.ddd.ddd-dd" or "dd.ddd.ddd/dddd-dd"; any other text trimmed as it is. */
export function mascararDocumento(texto: string | null | undefined): string {
  if (texto === null || texto === undefined) return ''
  const d = somenteDigitos(texto)
  if (d.length === 11) return d.replace(/^(\d{3})(\d{3})(\d{3})(\d{2})$/, '$1.$2.$3-$4')
  if (d.length === 14) return d.replace(/^(\d{2})(\d{3})(\d{3})(\d{4})(\d{2})$/, '$1.$2.$3/$4-$5')
  return String(texto).trim()
}

/** The mask of a field that takes a CPF or a CNPJ, applied as the digits arrive. */
export function mascararDocumentoDigitado(texto: string | null | undefined): string {
  const d = somenteDigitos(texto).slice(0, 14)
  if (d.length <= 11) {
    return d
      .replace(/(\d{3})(\d)/, '$1.$2')
      .replace(/(\d{3})(\d)/, '$1.$2')
      .replace(/(\d{3})(\d{1,2})$/, '$1-$2')
  }
  return d
    .replace(/^(\d{2})(\d)/, '$1.$2')
    .replace(/^(\d{2})\.(\d{3})(\d)/, '$1.$2.$3')
    .replace(/\.(\d{3})(\d)/, '.$1/$2')
    .replace(/(\d{4})(\d{1,2})$/, '$1-$2')
}

/** GTIN-8, -12, -13 or -14 with a correct check digit; all zeros is no code. */
export function gtinValido(texto: string | null | undefined): boolean {
  const d = somenteDigitos(texto)
  if (![8, 12, 13, 14].includes(d.length) || /^0+$/.test(d)) return false
  let soma = 0
  let peso = 3
  for (let i = d.length - 2; i >= 0; i--) {
    soma += (d.charCodeAt(i) - 48) * peso
    peso = peso === 3 ? 1 : 3
  }
  return (10 - (soma % 10)) % 10 === d.charCodeAt(d.length - 1) - 48
}

/** Brazilian area codes ("DDD") in use. */
export const dddsValidos: ReadonlySet<string> = new Set(
  [
    '11-19', '21', '22', '24', '27', '28', '31-35', '37', '38', '41-49', '51', '53', '54', '55',
    '61-69', '71', '73', '74', '75', '77', '79', '81-89', '91-99',
  ].flatMap((faixa) => {
    const [de, ate = de] = faixa.split('-').map(Number)
    return Array.from({ length: ate - de + 1 }, (_, i) => String(de + i))
  }),
)

/** The phone mask applied while typing: Brazil "(11) 91234-5678", Paraguay "0981 234 567". */
export function mascararTelefoneDigitado(texto: string | null | undefined, codigoPais = '55'): string {
  const todos = somenteDigitos(texto)
  if (codigoPais === '595') {
    const d = todos.slice(0, 10)
    const primeiro = d.startsWith('09') ? 4 : 3
    if (d.length <= primeiro) return d
    if (d.length <= primeiro + 3) return d.slice(0, primeiro) + ' ' + d.slice(primeiro)
    return d.slice(0, primeiro) + ' ' + d.slice(primeiro, primeiro + 3) + ' ' + d.slice(primeiro + 3)
  }
  if (codigoPais === '55') {
    const d = todos.slice(0, 11)
    if (d.length <= 2) return d
    const ddd = d.slice(0, 2)
    const local = d.slice(2)
    const antesDoHifen = d.charAt(2) === '9' ? 5 : 4
    if (local.length <= antesDoHifen) return '(' + ddd + ') ' + local
    return '(' + ddd + ') ' + local.slice(0, antesDoHifen) + '-' + local.slice(antesDoHifen, antesDoHifen + 4)
  }
  return todos
}

export type ProblemaTelefone = 'incompleto' | 'ddd' | 'invalido'

/**
 * null when the number is acceptable, else why not. Callers map the codes to their
 * translated texts (`telefone.incompleto`, `telefone.ddd`, `telefone.invalido`).
 */
export function validarTelefone(texto: string | null | undefined, codigoPais = '55'): ProblemaTelefone | null {
  let d = somenteDigitos(texto)
  if (codigoPais === '55') {
    if (d.length < 10) return 'incompleto'
    if (!dddsValidos.has(d.slice(0, 2))) return 'ddd'
    if (d.length === 11 && d.charAt(2) === '9') return null
    if (d.length === 10 && '2345'.includes(d.charAt(2))) return null
    return 'invalido'
  }
  if (codigoPais === '595') {
    if (d.startsWith('0')) d = d.slice(1)
    if (d.length < 8) return 'incompleto'
    if (/^9[6-9]\d{7}$/.test(d) || /^[2-8]\d{7,8}$/.test(d)) return null
    return 'invalido'
  }
  return null
}

/** "(dd) ddddd-dddd" for 11 digits, "(dd) dddd-dddd" for 10, else the text as given. */
export function mascararTelefone(texto: string | null | undefined): string {
  if (texto === null || texto === undefined) return ''
  const d = somenteDigitos(texto)
  if (d.length === 11) return d.replace(/^(\d{2})(\d{5})(\d{4})$/, '($1) $2-$3')
  if (d.length === 10) return d.replace(/^(\d{2})(\d{4})(\d{4})$/, '($1) $2-$3')
  return String(texto)
}
