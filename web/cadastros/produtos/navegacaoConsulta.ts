// How the price check moves through what it shows: the grade picked with the arrow keys,
// the pictures left after failed loads and the one in view, the stock list's key, and the
// colour a figure takes by its sign. Pure rules over values.
import { lerValor } from '../../venda/contas'

/** The stock of a product without grades is kept under this key. */
export const semGrade = 'sem-grade'

export const chaveDoEstoque = (gradeId: number | null | undefined): string =>
  gradeId === null || gradeId === undefined ? semGrade : String(gradeId)

/**
 * The grade the arrow selects: with none selected, down takes the first and up the last;
 * otherwise one step, stopping at the ends.
 */
export function gradeComSeta(ids: readonly number[], atual: number | null, tecla: 'ArrowDown' | 'ArrowUp'): number | null {
  if (ids.length === 0) return null
  const i = atual === null ? -1 : ids.indexOf(atual)
  if (i < 0) return tecla === 'ArrowDown' ? ids[0] : ids[ids.length - 1]
  const j = tecla === 'ArrowDown' ? Math.min(ids.length - 1, i + 1) : Math.max(0, i - 1)
  return ids[j]
}

export interface FotoDaConsulta {
  id: number | null
  url: string
  sequencia: number
}

export const fotosVisiveis = <F extends { url: string }>(imagens: readonly F[], falhas: ReadonlySet<string>): F[] =>
  imagens.filter((f) => !falhas.has(f.url))

/** The index shown: the one asked, or the last picture when it is past the end. */
export const indiceEmVista = (indice: number, total: number): number => (total <= 0 ? 0 : Math.min(Math.max(0, indice), total - 1))

/** One step forwards or back, wrapping around. */
export const passoCircular = (indice: number, total: number, passo: 1 | -1): number =>
  total <= 0 ? 0 : (((indiceEmVista(indice, total) + passo) % total) + total) % total

export type Sinal = 'negativo' | 'positivo' | 'zero'

export function sinalDe(valor: unknown): Sinal {
  const v = lerValor(valor)
  if (v === null || /^-?0*(\.0*)?$/.test(v)) return 'zero'
  return v.startsWith('-') ? 'negativo' : 'positivo'
}

export const classeDoSinal: Record<Sinal, string> = {
  negativo: 'text-destructive',
  positivo: 'text-primary',
  zero: 'text-muted-foreground',
}

/** A count above 0 makes the consignment figure a button. */
export const temCondicional = (valor: unknown): boolean => sinalDe(valor) === 'positivo'
