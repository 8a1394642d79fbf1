// The terminal settings service: one record read from conf.ini at start, answered to
// every reader, written back whole on save. An existing file that could not be read is
// never overwritten: saves are refused until a reload succeeds.
import { configDoIni, copiarConfiguracao, configPadrao, escreverIni, lerIni, type Configuracao, type LoginLembrado } from './configIni'
import { diasDesde } from './datas'
import { dentroDoApp, invocar } from './host'
import { logger } from './logger'
import { Observaveis } from './observaveis'
import { segredo } from '../seguranca/segredo'

export type { Configuracao, LoginLembrado } from './configIni'

/** "arquivo": read; "primeiraVez": there is no file yet; "falha": it exists but could not be read. */
export type EstadoCarga = 'arquivo' | 'primeiraVez' | 'falha'

export const recusaDeGravacao =
  'O conf.ini não pôde ser lido nesta sessão; a gravação foi recusada para não apagar a configuração. Reinicie o PDV.'

let atual: Configuracao = configPadrao()
let estado: EstadoCarga = 'primeiraVez'
const observadores = new Observaveis((e) => void logger.general('config.subscribe', e))
// Loads and saves run one after another, so a write never races another write or a read.
let fila: Promise<unknown> = Promise.resolve()

function emFila<T>(tarefa: () => Promise<T>): Promise<T> {
  const vez = fila.then(tarefa, tarefa)
  fila = vez.catch(() => {})
  return vez
}

function notificar(): void {
  observadores.notificar()
}

async function carregarAgora(): Promise<Configuracao> {
  if (!dentroDoApp()) {
    notificar()
    return atual
  }
  try {
    const texto = await invocar<unknown>('read_conf_ini')
    if (texto === null) {
      atual = configPadrao()
      estado = 'primeiraVez'
    } else if (typeof texto === 'string') {
      atual = configDoIni(lerIni(texto))
      estado = 'arquivo'
    } else {
      throw new Error('read_conf_ini respondeu ' + typeof texto)
    }
  } catch (e) {
    atual = configPadrao()
    estado = 'falha'
    void logger.boot('config/load', e)
  }
  notificar()
  return atual
}

function iguais(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b)
}

// A save carries the whole record its caller built from the record current at the call.
// When another save finished in between, only the fields this caller changed are laid
// over the newer record, so a printer change never wipes a login remembered meanwhile.
function sobreORecente(base: Configuracao, novo: Configuracao, recente: Configuracao): Configuracao {
  if (recente === base) return copiarConfiguracao(novo)
  const resultado = copiarConfiguracao(recente) as unknown as Record<string, unknown>
  const n = novo as unknown as Record<string, unknown>
  const b = base as unknown as Record<string, unknown>
  for (const chave of Object.keys(configPadrao())) {
    if (!iguais(n[chave], b[chave])) resultado[chave] = n[chave]
  }
  return copiarConfiguracao(resultado as unknown as Configuracao)
}

async function gravar(base: Configuracao, novo: Configuracao): Promise<Configuracao> {
  if (!dentroDoApp()) {
    atual = sobreORecente(base, novo, atual)
    notificar()
    return atual
  }
  if (estado === 'falha') {
    await carregarAgora()
    if (estado === 'falha') throw new Error(recusaDeGravacao)
  }
  const registro = sobreORecente(base, novo, atual)
  try {
    await invocar('write_conf_ini', { content: escreverIni(registro) })
  } catch (e) {
    throw e instanceof Error ? e : new Error(String(e))
  }
  atual = registro
  notificar()
  return atual
}

let filtrosLembrados: unknown

/** At most this many remembered logins are written, the most recent first. */
export const maximoLoginsLembrados = 8
/** A remembered login not used for more days than this is ignored and dropped at the next save. */
export const diasDeValidadeDoLogin = 60

function dataDeHoje(d: Date): string {
  const dois = (n: number) => String(n).padStart(2, '0')
  return `${String(d.getFullYear()).padStart(4, '0')}-${dois(d.getMonth() + 1)}-${dois(d.getDate())}`
}

/** Valid while at most 60 calendar days old; a date that cannot be read, or lies ahead, never expires. */
export function validadeLoginLembrado(login: LoginLembrado, agora: Date = new Date()): boolean {
  const dias = diasDesde(String(login.atualizado ?? ''), agora)
  return dias === null || dias <= diasDeValidadeDoLogin
}

const normalizarEmail = (email: string) => String(email ?? '').trim().toLowerCase()

export const config = {
  /** Reads conf.ini and replaces the record; never throws. Outside the program nothing is read. */
  load(): Promise<Configuracao> {
    return emFila(carregarAgora)
  },

  /** False only when the file exists but could not be read in this session. */
  carregou(): boolean {
    return estado !== 'falha'
  },

  estadoCarga(): EstadoCarga {
    return estado
  },

  /** The current record; the same object until the next load or save. Read-only. */
  getSettings(): Configuracao {
    return atual
  },

  /**
   * Writes the whole file from `novo` and makes it the current record. Throws the
   * refusal after a failed read, or the host's error text; the record then stays.
   */
  save(novo: Configuracao): Promise<Configuracao> {
    const base = atual
    return emFila(() => gravar(base, novo))
  },

  /** Called with no arguments after every load and save; answers its removal. */
  subscribe(observador: () => void): () => void {
    return observadores.subscribe(observador)
  },

  /** The most recent valid remembered login with its password, or two empty texts. */
  async lembrarLogin(): Promise<{ email: string; senha: string }> {
    const login = atual.logins.find((l) => validadeLoginLembrado(l))
    if (!login) return { email: '', senha: '' }
    return { email: login.email, senha: await segredo.decifrar(login.senha) }
  },

  /** The e-mails of the valid remembered logins, most recent first. */
  emailsLembrados(): string[] {
    return atual.logins.filter((l) => validadeLoginLembrado(l)).map((l) => l.email)
  },

  /** The remembered password of that e-mail, or null (none, expired or unreadable). */
  async senhaLembrada(email: string): Promise<string | null> {
    const alvo = normalizarEmail(email)
    const login = atual.logins.find((l) => l.email === alvo && validadeLoginLembrado(l))
    if (!login) return null
    const senha = await segredo.decifrar(login.senha)
    return senha === '' ? null : senha
  },

  /**
   * Called by every sign-in: with `lembrar` the operator's login moves to the front with
   * today's date, else it is forgotten; expired entries go either way. Never fails.
   */
  async salvarLogin(email: string, senha: string, lembrar: boolean): Promise<void> {
    try {
      const agora = new Date()
      const alvo = normalizarEmail(email)
      const cifrada = lembrar ? await segredo.cifrar(senha) : ''
      const base = atual
      const resto = base.logins.filter((l) => l.email !== alvo && validadeLoginLembrado(l, agora))
      const logins = lembrar
        ? [{ email: alvo, senha: cifrada, atualizado: dataDeHoje(agora) }, ...resto].slice(0, maximoLoginsLembrados)
        : resto
      await emFila(() => gravar(base, { ...copiarConfiguracao(base), logins }))
    } catch (e) {
      void logger.boot('config/salvarLogin', e)
    }
  },

  /** Whether a finished document prints without asking first. */
  imprimeDireto(documento: string, settings: Configuracao): boolean {
    if (documento === 'dav') return settings.imprimirDavDireto
    if (documento === 'devolucao') return settings.imprimirDevolucaoDireto
    if (documento === 'condicional') return false
    return true
  },

  /** The product search's last filters, in memory only, kept while MANTER_HISTORICO_ITENS is on. */
  historicoItens: {
    lembrar<T>(filtros: T): void {
      filtrosLembrados = atual.manterHistoricoItens ? structuredClone(filtros) : undefined
    },
    obter<T>(): T | undefined {
      if (!atual.manterHistoricoItens || filtrosLembrados === undefined) return undefined
      return structuredClone(filtrosLembrados) as T
    },
    limpar(): void {
      filtrosLembrados = undefined
    },
  },
}
