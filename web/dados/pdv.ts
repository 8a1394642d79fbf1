// The terminal's own registration row (`pdv`): read through pdvHelper, held by pdvStore.
// Registration keeps exactly one row; the latest by rowid is the terminal's.
import { Observaveis } from '../shell/observaveis'
import { lerBooleano, textoOuNulo } from '../shell/textos'
import {
  citarIdentificador,
  colunasDaTabela,
  leituraCompartilhada,
  obterBanco,
  sqlInsert,
  tabelaExiste,
  textoDoErro,
  type Linha,
} from './sql'

export type RegistroPdv = Linha & {
  id?: number | null
  token?: string | null
  status?: string | null
  first_sinc?: unknown
  apelido?: string | null
  empresa_id?: number | null
}

// The terminal's table itself is missing, not one that a view over it names.
function semTabelaPdv(erro: unknown): boolean {
  return /no such table: (main\.)?pdv$/i.test(textoDoErro(erro, '').trim())
}

// One statement: a terminal before its first table definitions has no table at all (no
// row, not a failure).
async function lerLinhaDoPdv(): Promise<RegistroPdv | null> {
  const db = await obterBanco()
  let linhas: RegistroPdv[]
  try {
    linhas = await db.select<RegistroPdv>('SELECT * FROM "pdv" ORDER BY rowid DESC LIMIT 1')
  } catch (e) {
    if (semTabelaPdv(e)) return null
    throw e
  }
  const linha = linhas[0]
  if (!linha) return null
  return { ...linha, status: textoOuNulo(linha.status) }
}

// The boot asks for the row several times, some of them at once (the version report and
// the first-download test): callers while a read runs share it.
const linhaDoPdv = leituraCompartilhada(lerLinhaDoPdv)

export const pdvHelper = {
  /** The row, read once for the callers that ask while a read runs; each caller gets its own copy. */
  async obter(): Promise<RegistroPdv | null> {
    const linha = await linhaDoPdv()
    return linha ? { ...linha } : null
  },

  async temEstrutura(): Promise<boolean> {
    try {
      return await tabelaExiste('pdv')
    } catch {
      return false
    }
  },

  async existe(): Promise<boolean> {
    try {
      const db = await obterBanco()
      if (!(await tabelaExiste('pdv', db))) return false
      const r = await db.select<{ n: number }>(
        "SELECT COUNT(*) AS n FROM \"pdv\" WHERE token IS NOT NULL AND trim(token) <> ''",
      )
      return Number(r[0]?.n ?? 0) > 0
    } catch {
      return false
    }
  },

  async obterToken(): Promise<string | null> {
    const p = await pdvHelper.obter()
    const t = p?.token
    return t === null || t === undefined ? null : String(t)
  },
}

const nomeDaUnidade = leituraCompartilhada(async (): Promise<string | null> => {
  try {
    const db = await obterBanco()
    const r = await db.select<{ nomeresumido?: unknown; fantasia?: unknown }>(
      `SELECT * FROM ${citarIdentificador('empresa')} LIMIT 1`,
    )
    return r[0] ? textoOuNulo(r[0].nomeresumido) ?? textoOuNulo(r[0].fantasia) : null
  } catch {
    return null
  }
})

const observaveis = new Observaveis()
let atual: RegistroPdv | null = null

export const pdvStore = {
  atual: (): RegistroPdv | null => atual,
  subscribe: (fn: () => void) => observaveis.subscribe(fn),

  async carregar(): Promise<RegistroPdv | null> {
    const lido = await pdvHelper.obter()
    atual = lido
    observaveis.notificar()
    return lido
  },

  limpar(): void {
    atual = null
    observaveis.notificar()
  },

  async inserir(registro: RegistroPdv): Promise<void> {
    const db = await obterBanco()
    if (!(await tabelaExiste('pdv', db)))
      throw new Error(
        'Estrutura não sincronizada — não foi possível salvar o PDV. Verifique a conexão e tente novamente.',
      )
    const comando = sqlInsert('pdv', registro, await colunasDaTabela('pdv'))
    if (!comando) return
    await db.execute(comando.sql, comando.params)
    if (registro.id === null || registro.id === undefined) {
      await db.execute('DELETE FROM "pdv" WHERE rowid <> (SELECT MAX(rowid) FROM "pdv")')
    } else {
      await db.execute('DELETE FROM "pdv" WHERE "id" IS NOT $1', [registro.id])
    }
  },

  async marcarFirstSinc(valor: boolean): Promise<void> {
    const db = await obterBanco()
    await db.execute('UPDATE "pdv" SET "first_sinc" = $1', [valor ? 1 : 0])
  },

  async verificarLiberacao(): Promise<{ status: string | null; nomeUnidade: string | null }> {
    // The unit's name is asked beside the terminal row, not after it: it only counts for
    // status "A", but waiting for the row first doubled the wait of every boot.
    const unidade = nomeDaUnidade()
    const p = await pdvHelper.obter()
    const status = p?.status ?? null
    if (!status) return { status: null, nomeUnidade: null }
    if (status !== 'A') return { status, nomeUnidade: null }
    return { status, nomeUnidade: await unidade }
  },

  async precisaPrimeiroSync(): Promise<boolean> {
    const p = await pdvHelper.obter()
    if (!p) return false
    return lerBooleano(p.first_sinc, true)
  },

  async nomeExibicao(): Promise<string> {
    const p = atual ?? (await pdvHelper.obter().catch(() => null))
    return textoOuNulo(p?.apelido) ?? '—'
  },
}
