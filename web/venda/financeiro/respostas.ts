// How the back office wraps the finance and document records it answers: a list bare,
// inside the envelope's `data`, or under `report`; a record bare or inside `data`.

type Objeto = Record<string, unknown>
const ehObjeto = (v: unknown): v is Objeto => !!v && typeof v === 'object' && !Array.isArray(v)

/** The rows of a list answer; anything else is an empty list. */
export function listaDaResposta<T = Objeto>(corpo: unknown): T[] {
  if (Array.isArray(corpo)) return corpo as T[]
  if (!ehObjeto(corpo)) return []
  if (Array.isArray(corpo.report)) return corpo.report as T[]
  if (Array.isArray(corpo.data)) return corpo.data as T[]
  if (ehObjeto(corpo.data) && Array.isArray(corpo.data.report)) return corpo.data.report as T[]
  return []
}

/** The record of an answer that carries it bare or inside the envelope's `data`. */
export function registroDaResposta<T = Objeto>(corpo: unknown): T {
  if (ehObjeto(corpo) && 'error' in corpo && 'data' in corpo && ehObjeto(corpo.data)) return corpo.data as T
  return (ehObjeto(corpo) ? corpo : {}) as T
}
