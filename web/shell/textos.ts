// Small text helpers shared by the screens: accent-free comparison, what a search box
// holds, joined captions, padded codes, tolerant booleans from the database, new UUIDs.

/** Without accents and in upper case, for comparing names: "São João" → "SAO JOAO". */
export function normalizarTexto(texto: string | null | undefined): string {
  if (texto === null || texto === undefined) return ''
  return String(texto).normalize('NFD').replace(/[\u0300-\u036f]/g, '').toUpperCase()
}

export type Busca = { tipo: 'vazio' } | { tipo: 'texto'; texto: string } | { tipo: 'digitos'; digitos: string }

/**
 * What a search box holds: a name (any character besides digits, blanks and "()+-./"),
 * a number to look up by its digits (document, phone, code), or too little to search.
 */
export function classificarBusca(texto: string | null | undefined): Busca {
  const t = (texto ?? '').trim()
  if (t === '') return { tipo: 'vazio' }
  if (/[^0-9\s()+\-./]/.test(t)) return t.length >= 2 ? { tipo: 'texto', texto: t } : { tipo: 'vazio' }
  const digitos = t.replace(/\D/g, '')
  return digitos.length >= 3 ? { tipo: 'digitos', digitos } : { tipo: 'vazio' }
}

/** The LIKE pattern of a search: "%maria%silva%" for "maria  silva". */
export function padraoBusca(texto: string | null | undefined): string {
  return '%' + (texto ?? '').trim().replace(/\s+/g, '%') + '%'
}

export const separadorPartes = ' \u00b7 '

/** Trimmed non-empty parts joined by " · ". */
export function juntarPartes(partes: readonly (string | null | undefined)[]): string {
  return partes
    .map((p) => (p === null || p === undefined ? '' : String(p).trim()))
    .filter((p) => p !== '')
    .join(separadorPartes)
}

export function separarPartes(texto: string | null | undefined): string[] {
  if (!texto) return []
  return texto.split(separadorPartes).filter((p) => p !== '')
}

/** A code padded on the left with zeros: 42 → "000042". Empty for null. */
export function preencherCodigo(codigo: string | number | null | undefined, largura = 6): string {
  if (codigo === null || codigo === undefined) return ''
  return String(codigo).padStart(largura, '0')
}

const falsos = new Set(['0', 'false', 'f', 'no', 'n'])
const verdadeiros = new Set(['1', 'true', 't', 'yes', 'y'])

/** Database flags (0/1, "t"/"f", "true") and the like as booleans; anything else → the default. */
export function lerBooleano(valor: unknown, padrao: boolean): boolean {
  if (typeof valor === 'boolean') return valor
  if (typeof valor === 'number') return Number.isFinite(valor) ? valor !== 0 : padrao
  if (typeof valor === 'string') {
    const t = valor.trim().toLowerCase()
    if (falsos.has(t)) return false
    if (verdadeiros.has(t)) return true
  }
  return padrao
}

type Cripto = { randomUUID?: () => string; getRandomValues?: (b: Uint8Array) => Uint8Array }

/** A version-4 UUID, lower-case 8-4-4-4-12. */
export function novoUuid(cripto: Cripto | undefined = (globalThis as { crypto?: Cripto }).crypto): string {
  if (cripto?.randomUUID) return cripto.randomUUID().toLowerCase()
  const b = new Uint8Array(16)
  if (cripto?.getRandomValues) cripto.getRandomValues(b)
  else for (let i = 0; i < 16; i++) b[i] = Math.floor(Math.random() * 256)
  b[6] = (b[6] & 0x0f) | 0x40
  b[8] = (b[8] & 0x3f) | 0x80
  const h = Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('')
  return h.slice(0, 8) + '-' + h.slice(8, 12) + '-' + h.slice(12, 16) + '-' + h.slice(16, 20) + '-' + h.slice(20)
}

/** The value as trimmed text; null for null, absent or a text of blanks (0 gives "0"). */
export function textoOuNulo(valor: unknown): string | null {
  if (valor === null || valor === undefined) return null
  const texto = String(valor).trim()
  return texto === '' ? null : texto
}
