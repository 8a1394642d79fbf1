// The one way into the local database from the web application: the cached open of
// the shell's SQL access, the probes every reader shares, the record builders that keep
// only real columns of the local table, and the runner of the single native transaction.
// The schema arrives from the server, so builders never trust a record's keys.
import { dentroDoApp as dentroDoShell, invocar, marcaDasEscritas } from '../shell/host'

export interface ResultadoExecucao {
  rowsAffected: number
  lastInsertId: number | null
}

export type Linha = Record<string, unknown>

/** Shared by the database handle and the transaction handle. Placeholders are $1, $2… */
export interface ExecutorSql {
  select<T = Linha>(sql: string, params?: unknown[]): Promise<T[]>
  execute(sql: string, params?: unknown[]): Promise<ResultadoExecucao>
}

export interface ComandoSql {
  sql: string
  params: unknown[]
}

export const ERRO_FORA_DO_APP =
  'O banco SQLite só está disponível dentro do aplicativo desktop, não no navegador.'

export function dentroDoApp(): boolean {
  return dentroDoShell()
}

export function ehWindows(): boolean {
  return typeof navigator !== 'undefined' && /windows/i.test(navigator.userAgent ?? '')
}

function comoResultadoExecucao(r: unknown): ResultadoExecucao {
  if (Array.isArray(r)) return { rowsAffected: Number(r[0] ?? 0), lastInsertId: (r[1] ?? null) as number | null }
  const o = (r ?? {}) as { rowsAffected?: number; lastInsertId?: number | null }
  return { rowsAffected: Number(o.rowsAffected ?? 0), lastInsertId: o.lastInsertId ?? null }
}

// The columns of each local table, read once: every record builder asks for them, and a
// scan at the till would otherwise ask the same question several times. Any statement
// that can change a table's shape, run through this module, forgets them all, as does a
// confirmed data download (its batch is the server's to write).
const colunasLidas = new Map<string, Promise<string[]>>()
const mudaEsquema = /^\s*(?:--[^\n]*\n\s*|\/\*[\s\S]*?\*\/\s*)*(?:alter|create|drop)\b/i

export function esquecerColunas(): void {
  colunasLidas.clear()
}

function observarEsquema(sql: string): void {
  if (mudaEsquema.test(sql)) colunasLidas.clear()
}

function bancoDoPlugin(db: string): ExecutorSql {
  return {
    select: <T = Linha>(query: string, values: unknown[] = []) =>
      invocar<T[]>('plugin:sql|select', { db, query, values }),
    execute: async (query: string, values: unknown[] = []) => {
      try {
        return comoResultadoExecucao(await invocar('plugin:sql|execute', { db, query, values }))
      } finally {
        observarEsquema(query)
      }
    },
  }
}

/**
 * A read that many callers ask for at once (the terminal's row, the company's): callers
 * while it runs share its answer, unless a command that may write the database started
 * or ended since it began. Once it has answered, the next caller reads again: a change
 * made outside this page (the support console, a test's SQL) is never hidden behind it.
 */
export function leituraCompartilhada<T>(ler: () => Promise<T>): () => Promise<T> {
  let feita: { marca: number; valor: Promise<T> } | null = null
  return () => {
    const marca = marcaDasEscritas()
    if (feita && feita.marca === marca) return feita.valor
    const esta = { marca, valor: ler() }
    feita = esta
    const esquecer = () => {
      if (feita === esta) feita = null
    }
    esta.valor.then(esquecer, esquecer)
    return esta.valor
  }
}

let aberto: Promise<ExecutorSql> | null = null

/** One open shared by every caller, also while it is under way; a failed open is retried by the next call. */
export function obterBanco(): Promise<ExecutorSql> {
  if (!dentroDoApp()) return Promise.reject(new Error(ERRO_FORA_DO_APP))
  if (aberto) return aberto
  const promessa = (async () => {
    const url = await invocar<string>('database_url')
    const db = await invocar<string>('plugin:sql|load', { db: url })
    return bancoDoPlugin(typeof db === 'string' && db ? db : url)
  })()
  aberto = promessa
  promessa.catch(() => {
    if (aberto === promessa) aberto = null
  })
  return promessa
}

export async function iniciarBanco(aoPasso?: (passo: string) => void): Promise<void> {
  if (!dentroDoApp()) {
    aoPasso?.('browser')
    return
  }
  aoPasso?.('connecting')
  await obterBanco()
  aoPasso?.('ready')
}

export function citarIdentificador(nome: string): string {
  return '"' + String(nome).replaceAll('"', '""') + '"'
}

export async function tabelaExiste(nome: string, handle?: ExecutorSql): Promise<boolean> {
  const db = handle ?? (await obterBanco())
  const linhas = await db.select<{ n: number }>(
    "SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'table' AND name = $1",
    [nome],
  )
  return Number(linhas[0]?.n ?? 0) > 0
}

export function colunasDaTabela(tabela: string): Promise<string[]> {
  const chave = tabela.toLowerCase()
  const lida = colunasLidas.get(chave)
  if (lida) return lida.then((c) => [...c])
  const promessa = (async () => {
    const db = await obterBanco()
    const linhas = await db.select<{ name: string }>(`PRAGMA table_info(${citarIdentificador(tabela)})`)
    return linhas.map((l) => l.name)
  })()
  colunasLidas.set(chave, promessa)
  // A failed read, or a table not there yet, is asked again next time.
  promessa.then(
    (c) => {
      if (c.length === 0 && colunasLidas.get(chave) === promessa) colunasLidas.delete(chave)
    },
    () => {
      if (colunasLidas.get(chave) === promessa) colunasLidas.delete(chave)
    },
  )
  return promessa.then((c) => [...c])
}

const PADRAO_ERRO = 'Não foi possível concluir a operação.'

export function textoDoErro(erro: unknown, padrao: string = PADRAO_ERRO): string {
  if (typeof erro === 'string') return erro.trim() || padrao
  if (erro instanceof Error) return (erro.message ?? '').trim() || padrao
  if (erro && typeof erro === 'object') {
    const o = erro as Record<string, unknown>
    for (const k of ['message', 'msg', 'error']) {
      const v = o[k]
      if (typeof v === 'string' && v.trim()) return v.trim()
    }
  }
  return padrao
}

export function ehSemTabela(erro: unknown): boolean {
  return textoDoErro(erro, '').toLowerCase().includes('no such table')
}

export function ehSemColuna(erro: unknown): boolean {
  return textoDoErro(erro, '').toLowerCase().includes('no such column')
}

export function valorSql(valor: unknown): unknown {
  if (valor === null || valor === undefined) return null
  if (typeof valor === 'boolean') return valor ? 1 : 0
  if (valor instanceof Date) return valor.toISOString()
  if (valor instanceof Uint8Array) return valor
  if (typeof valor === 'string') return valor.trimEnd()
  if (typeof valor === 'number' || typeof valor === 'bigint') return valor
  return JSON.stringify(valor)
}

/** The record's own keys, in its order and letter case, that name a column ignoring case. */
export function colunasConhecidas(registro: Record<string, unknown>, colunas: string[]): string[] {
  const conhecidas = new Set(colunas.map((c) => c.toLowerCase()))
  return Object.keys(registro).filter((k) => conhecidas.has(k.toLowerCase()))
}

export function sqlInsert(tabela: string, registro: Record<string, unknown>, colunas: string[]): ComandoSql | null {
  const chaves = colunasConhecidas(registro, colunas)
  if (chaves.length === 0) return null
  const sql =
    'INSERT INTO ' +
    citarIdentificador(tabela) +
    ' (' +
    chaves.map(citarIdentificador).join(', ') +
    ') VALUES (' +
    chaves.map((_, i) => '$' + (i + 1)).join(', ') +
    ')'
  return { sql, params: chaves.map((k) => valorSql(registro[k])) }
}

export function sqlUpdate(
  tabela: string,
  registro: Record<string, unknown>,
  colunas: string[],
  opcoes: { chave?: string; ignorar?: string[] } = {},
): ComandoSql | null {
  const chave = opcoes.chave ?? 'id'
  const ignorar = new Set([chave, ...(opcoes.ignorar ?? [])].map((c) => c.toLowerCase()))
  if (registro[chave] === null || registro[chave] === undefined)
    throw new Error('sqlUpdate: objeto sem "' + chave + '" para ' + tabela)
  const chaves = colunasConhecidas(registro, colunas).filter((k) => !ignorar.has(k.toLowerCase()))
  if (chaves.length === 0) return null
  const sql =
    'UPDATE ' +
    citarIdentificador(tabela) +
    ' SET ' +
    chaves.map((k, i) => citarIdentificador(k) + ' = $' + (i + 1)).join(', ') +
    ' WHERE ' +
    citarIdentificador(chave) +
    ' = $' +
    (chaves.length + 1)
  return { sql, params: [...chaves.map((k) => valorSql(registro[k])), valorSql(registro[chave])] }
}

export function padraoLike(texto: string, opcoes: { exata?: boolean } = {}): string {
  const t = String(texto ?? '').trim()
  if (opcoes.exata) return t + '%'
  return '%' + t.replace(/\s/g, '%') + '%'
}

const handleDaTransacao: ExecutorSql = {
  select: <T = Linha>(sql: string, params: unknown[] = []) => invocar<T[]>('transacao_consultar', { sql, params }),
  execute: async (sql: string, params: unknown[] = []) => {
    try {
      return comoResultadoExecucao(await invocar('transacao_executar', { sql, params }))
    } finally {
      observarEsquema(sql)
    }
  },
}

/**
 * Runs the callback inside the one native transaction. Any failure rolls back (a
 * failing rollback is swallowed) and the first failure is passed on unchanged.
 */
export async function executarEmTransacao<T>(callback: (tx: ExecutorSql) => Promise<T>): Promise<T> {
  if (!dentroDoApp()) throw new Error(ERRO_FORA_DO_APP)
  await invocar('transacao_iniciar')
  try {
    const resultado = await callback(handleDaTransacao)
    await invocar('transacao_confirmar')
    return resultado
  } catch (e) {
    try {
      await invocar('transacao_desfazer')
    } catch {
      // the first failure is the one that matters
    }
    // a rolled-back ALTER leaves the old shape
    colunasLidas.clear()
    throw e
  }
}

/**
 * Runs the statements in order in one native transaction of their own, in a single call
 * to the host: all of them are stored or none is. For writes whose statements are all
 * known before the first runs; one that needs a read or an earlier statement's answer
 * in between takes `executarEmTransacao`. Answers each statement's result, in order; the
 * failure is the host's text, naming the statement that failed.
 */
export async function executarEmLote(comandos: readonly ComandoSql[]): Promise<ResultadoExecucao[]> {
  if (!dentroDoApp()) throw new Error(ERRO_FORA_DO_APP)
  if (comandos.length === 0) return []
  try {
    const r = await invocar<unknown[]>('transacao_lote', { comandos: comandos.map(({ sql, params }) => ({ sql, params })) })
    return r.map(comoResultadoExecucao)
  } catch (e) {
    // a rolled-back ALTER leaves the old shape
    colunasLidas.clear()
    throw e
  } finally {
    for (const { sql } of comandos) observarEsquema(sql)
  }
}

/** For tests: forget the cached open. */
export function esquecerBancoAberto(): void {
  aberto = null
  colunasLidas.clear()
}
