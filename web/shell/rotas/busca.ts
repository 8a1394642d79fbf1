// What each route accepts in its search: anything else in the address is dropped, so a
// screen never sees a parameter it would have to doubt.

type Busca = Record<string, unknown>

/** A positive integer given as a number or as digits; anything else is no value. */
export function inteiroPositivo(valor: unknown): number | undefined {
  if (typeof valor === 'number') return Number.isSafeInteger(valor) && valor > 0 ? valor : undefined
  if (typeof valor === 'string' && /^\s*\d+\s*$/.test(valor)) {
    const n = Number(valor)
    return Number.isSafeInteger(n) && n > 0 ? n : undefined
  }
  return undefined
}

export interface BuscaNotificacoes {
  id?: number
}

export function buscaNotificacoes(busca: Busca): BuscaNotificacoes {
  const id = inteiroPositivo(busca.id)
  return id === undefined ? {} : { id }
}

export interface BuscaConsultarPreco {
  produto?: number
  grade?: number
}

/** A size or colour only means something for the product it belongs to. */
export function buscaConsultarPreco(busca: Busca): BuscaConsultarPreco {
  const produto = inteiroPositivo(busca.produto)
  if (produto === undefined) return {}
  const grade = inteiroPositivo(busca.grade)
  return grade === undefined ? { produto } : { produto, grade }
}

export interface BuscaPessoa {
  historico?: true
}

export function buscaPessoa(busca: Busca): BuscaPessoa {
  const h = busca.historico
  return h === true || h === 1 || h === '1' || h === 'true' ? { historico: true } : {}
}
