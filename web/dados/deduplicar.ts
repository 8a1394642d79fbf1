// One request in flight per key: callers with the same key share its pending result.
const emCurso = new Map<string, Promise<unknown>>()

export function deduplicar<T>(chave: string, fn: () => Promise<T>): Promise<T> {
  const existente = emCurso.get(chave)
  if (existente) return existente as Promise<T>
  let pendente: Promise<T>
  try {
    pendente = Promise.resolve(fn())
  } catch (e) {
    pendente = Promise.reject(e)
  }
  emCurso.set(chave, pendente)
  const soltar = () => {
    // A key dropped by limparDeduplicacao and taken again must not be dropped by the old call.
    if (emCurso.get(chave) === pendente) emCurso.delete(chave)
  }
  pendente.then(soltar, soltar)
  return pendente
}

/** Drops every key (at logout), so the next operator's calls never share an old one's. */
export function limparDeduplicacao(): void {
  emCurso.clear()
}
