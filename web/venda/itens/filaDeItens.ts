// The one queue every change of a sale's lines goes through on the sale screens: a task
// starts when the previous one has ended, whether it worked or not, and its failure
// reaches only its own caller.
let ultima: Promise<unknown> = Promise.resolve()

export function naFila<T>(tarefa: () => Promise<T> | T): Promise<T> {
  const minha = ultima.then(
    () => tarefa(),
    () => tarefa(),
  )
  ultima = minha.catch(() => undefined)
  return minha
}

export const filaDeItens = { executar: naFila }
