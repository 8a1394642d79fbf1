// Reading a scan against a customer's pending pieces: the multiplier ("3x1691"), the
// internal 8-digit labels, which pieces a code names, and how the quantity spreads over
// them without passing what each piece may still take.
import type { PecaCondicional } from './tipos'

export interface LeituraDePeca {
  quantidade: number
  codigo: string
}

/**
 * "x" (any case) counts as "*". With something after the first "*", the quantity is the
 * whole number of the digits before it (1 when that is not positive) and the code the
 * rest; otherwise quantity 1 and the text itself without the multiplier mark.
 */
export function lerLeituraDePeca(texto: string): LeituraDePeca {
  const t = texto.trim().replace(/x/gi, '*')
  const i = t.indexOf('*')
  if (i >= 0) {
    const resto = t.slice(i + 1).trim()
    if (resto !== '') {
      const digitos = t.slice(0, i).replace(/\D/g, '')
      const n = digitos === '' ? 0 : Number.parseInt(digitos, 10)
      return { quantidade: n > 0 ? n : 1, codigo: resto }
    }
  }
  return { quantidade: 1, codigo: t.replace(/\*/g, '').trim() }
}

/** The most a piece may still take: its pending quantity minus what another sale already holds, never below 0. */
export function maximoDaPeca(peca: Pick<PecaCondicional, 'id' | 'quantidade'>, reservadas?: Readonly<Record<number, number>> | ReadonlyMap<number, number>): number {
  const pendente = Number(peca.quantidade) || 0
  const reservado = reservadas instanceof Map ? (reservadas.get(peca.id) ?? 0) : ((reservadas as Record<number, number> | undefined)?.[peca.id] ?? 0)
  return Math.max(0, pendente - (Number(reservado) || 0))
}

const temGrade = (p: PecaCondicional) => p.grade_id !== null && p.grade_id !== undefined && Number(p.grade_id) > 0
const igual = (a: unknown, codigo: string) => a !== null && a !== undefined && String(a).trim() !== '' && String(a).trim() === codigo

type Casamento = 'exato' | 'soProduto'

/** How a piece matches a code: by its own variation code ("exato"), by the product alone, or not at all. */
function casamento(p: PecaCondicional, codigo: string): Casamento | null {
  if (/^\d{8}$/.test(codigo)) {
    const id = Number(codigo.slice(1, 7))
    if (codigo[0] === '9') return Number(p.grade_id) === id && id > 0 ? 'exato' : null
    if (codigo[0] === '8') return Number(p.produto_id) === id && id > 0 ? (temGrade(p) ? 'soProduto' : 'exato') : null
    return null
  }
  if (igual(p.gtin_grade, codigo) || igual(p.codigo_grade, codigo)) return 'exato'
  const porId = /^\d+$/.test(codigo) && Number(codigo) === Number(p.produto_id)
  if (porId || igual(p.gtin, codigo)) return temGrade(p) ? 'soProduto' : 'exato'
  return null
}

export type ResultadoDaBipagem =
  | { tipo: 'marcado'; marcas: Record<number, number>; colocadas: { pecaId: number; quantidade: number }[]; sobra: number }
  | { tipo: 'comGrade' }
  | { tipo: 'naoLocalizado' }

/**
 * Places a reading's quantity on the matching pieces in list order, each up to its
 * maximum. A piece with variations found only by its product needs its variation code.
 */
export function bipar(
  pecas: readonly PecaCondicional[],
  marcas: Readonly<Record<number, number>>,
  leitura: LeituraDePeca,
  reservadas?: Readonly<Record<number, number>> | ReadonlyMap<number, number>,
): ResultadoDaBipagem {
  const codigo = leitura.codigo.trim()
  if (codigo === '') return { tipo: 'naoLocalizado' }
  const achadas = pecas.map((p) => ({ p, c: casamento(p, codigo) })).filter((x) => x.c !== null)
  if (achadas.length === 0) return { tipo: 'naoLocalizado' }
  if (achadas.some((x) => x.c === 'soProduto')) return { tipo: 'comGrade' }
  const novas = { ...marcas }
  const colocadas: { pecaId: number; quantidade: number }[] = []
  let resta = leitura.quantidade
  for (const { p } of achadas) {
    if (resta <= 0) break
    const ja = novas[p.id] ?? 0
    const cabe = Math.max(0, maximoDaPeca(p, reservadas) - ja)
    const q = Math.min(cabe, resta)
    if (q <= 0) continue
    novas[p.id] = ja + q
    colocadas.push({ pecaId: p.id, quantidade: q })
    resta -= q
  }
  return { tipo: 'marcado', marcas: novas, colocadas, sobra: resta }
}

/** The marked pieces per consignment, in the order the consignments first appear. */
export function agruparPorCondicional(pecas: readonly PecaCondicional[], marcas: Readonly<Record<number, number>>) {
  const grupos = new Map<number, { id: number; produto_id: number; grade_id: number | null; quantidade: number }[]>()
  for (const p of pecas) {
    const q = marcas[p.id] ?? 0
    if (q <= 0) continue
    const lista = grupos.get(p.condicional_id) ?? []
    lista.push({ id: p.id, produto_id: p.produto_id, grade_id: p.grade_id ?? null, quantidade: q })
    grupos.set(p.condicional_id, lista)
  }
  return grupos
}
