// Keeps a list screen's state while the operator steps into one of its records and
// back: the list stores it when leaving, the record marks it when returning, and only
// a marked state is taken up again (once).
const guardados = new Map<string, unknown>()
const marcados = new Set<string>()

export const estadoDaLista = {
  guardar(chave: string, estado: unknown): void {
    guardados.set(chave, estado)
    marcados.delete(chave)
  },
  marcar(chave: string): void {
    if (guardados.has(chave)) marcados.add(chave)
  },
  /** The kept state when the key was marked; taking it up forgets it. */
  retomar<T>(chave: string): T | null {
    if (!marcados.has(chave)) return null
    const estado = guardados.get(chave) as T | undefined
    estadoDaLista.esquecer(chave)
    return estado ?? null
  },
  esquecer(chave: string): void {
    guardados.delete(chave)
    marcados.delete(chave)
  },
}

export const chaveListaDevolucoes = 'devolucao.lista'
