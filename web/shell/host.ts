// The one door to the native host: named commands over the shell's channel.
// Inside the desktop program the shell injects `__lumeno` into the page; outside it
// (a plain browser) there is no host and callers skip or refuse native work.

/** Handed to listeners of an event whose default the page may prevent (a close request). */
export interface ControleDoEvento {
  impedir(): void
}

export type OuvinteDeEvento = (carga: unknown, controle: ControleDoEvento) => void

export interface CanalLumeno {
  invoke(nome: string, args?: unknown): Promise<unknown>
  listen?(evento: string, cb: OuvinteDeEvento): () => void
}

function canal(): CanalLumeno | undefined {
  return (globalThis as { __lumeno?: CanalLumeno }).__lumeno
}

/** True when the page runs inside the desktop program (the shell's marker is present). */
export function dentroDoApp(): boolean {
  return canal() !== undefined
}

/**
 * Calls a native command. Resolves with its JSON result; rejects with the command's
 * error text (a string) unchanged.
 */
export async function invocar<T = unknown>(nome: string, args: Record<string, unknown> = {}): Promise<T> {
  const c = canal()
  if (!c) throw new Error('Comando nativo indisponível fora do aplicativo: ' + nome)
  return (await c.invoke(nome, args)) as T
}

/** Listens to an event the host emits; answers the removal. Outside the app it does nothing. */
export function ouvirEvento(evento: string, cb: OuvinteDeEvento): () => void {
  const c = canal()
  if (!c?.listen) return () => {}
  return c.listen(evento, cb)
}
