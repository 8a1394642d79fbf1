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

// Commands that only read (or touch nothing of the local database). Any other command may
// write it, and a row read before it must be read again after: see `marcaDasEscritas`.
const soLeem = new Set([
  'plugin:sql|select',
  'transacao_consultar',
  'database_url',
  'pasta_nao_gravavel',
  'passaporte_auth',
  'canal_token',
  'wb_auth',
  'wb_signature',
  'md5_hex',
  'segredo_cifrar',
  'segredo_decifrar',
  'senha_suporte_ok',
  'append_log',
  'read_conf_ini',
  'plugin:updater|check',
  'img_listar',
  'img_produtos_com_pasta',
  'img_ler',
  'logo_ler',
])
let escritas = 0
let canalVisto: CanalLumeno | undefined

/**
 * Changes when a command that may write the local database starts and again when it
 * settles: a read taken under the same mark still stands.
 */
export function marcaDasEscritas(): number {
  verCanal(canal())
  return escritas
}

// Another channel is another database (a test swaps hosts): nothing read before stands.
function verCanal(c: CanalLumeno | undefined): void {
  if (c === canalVisto) return
  canalVisto = c
  escritas++
}

/**
 * Calls a native command. Resolves with its JSON result; rejects with the command's
 * error text (a string) unchanged.
 */
export async function invocar<T = unknown>(nome: string, args: Record<string, unknown> = {}): Promise<T> {
  const c = canal()
  if (!c) throw new Error('Comando nativo indisponível fora do aplicativo: ' + nome)
  verCanal(c)
  if (soLeem.has(nome) || nome.startsWith('plugin:window|')) return (await c.invoke(nome, args)) as T
  escritas++
  try {
    return (await c.invoke(nome, args)) as T
  } finally {
    escritas++
  }
}

/** Listens to an event the host emits; answers the removal. Outside the app it does nothing. */
export function ouvirEvento(evento: string, cb: OuvinteDeEvento): () => void {
  const c = canal()
  if (!c?.listen) return () => {}
  return c.listen(evento, cb)
}
