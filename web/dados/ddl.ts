// The table-definition engine: the back office sends the definition of every table it
// fills; here the local tables are created or widened (never narrowed or rebuilt), keys
// chosen, id locks and the cash-register protections installed, the outbox table kept,
// and the server's indexes reconciled. Every statement is idempotent, so a run may
// repeat at every boot.
import { logger } from '../shell/logger'
import { CAMINHO_FULL_DDL } from './caminhos'
import { clienteHttp } from './clienteHttp'
import { dadosOuErro } from './respostaApi'
import { citarIdentificador as q, obterBanco, textoDoErro, type ExecutorSql } from './sql'

export interface ColunaDdl {
  column_name: string
  data_type: string
}

export interface IndiceDdl {
  nome: string
  colunas?: string[]
  definicao?: string
}

export interface ItemDdl {
  item: string
  ddl: ColunaDdl[]
  chaves?: { pk?: { colunas?: string[] }; unique?: IndiceDdl[]; indices?: IndiceDdl[] }
}

export interface ResumoDdl {
  tabelas: number
  criadas: number
  colunasAdd: number
  indicesCriados: number
  indicesRecriados: number
  indicesPulados: number
  indicesFalharam: number
  travasId: number
  protecoes: number
  semPk: string[]
  semColuna: string[]
  pkDivergente: string[]
}

type AoPasso = (passo: string) => void

export function tipoLocal(tipoDoServidor: string): 'INTEGER' | 'BLOB' | 'TEXT' {
  const t = String(tipoDoServidor ?? '').toLowerCase()
  if (t === 'integer' || t === 'bigint' || t === 'smallint' || t === 'boolean') return 'INTEGER'
  if (t === 'bytea') return 'BLOB'
  return 'TEXT'
}

const mesmo = (a: string, b: string) => a.toLowerCase() === b.toLowerCase()
const mesmasColunas = (a: string[], b: string[]) => a.length === b.length && a.every((c, i) => mesmo(c, b[i]))

function coluna(item: ItemDdl, nome: string): ColunaDdl | undefined {
  return item.ddl.find((c) => mesmo(c.column_name, nome))
}

/** The local primary key: hibrido_id alone, else the server's pk, else id alone, else none. */
export function chaveDaTabela(item: ItemDdl): string[] {
  const hibrido = coluna(item, 'hibrido_id')
  if (hibrido) return [hibrido.column_name]
  const pk = item.chaves?.pk?.colunas
  if (pk && pk.length > 0) return [...pk]
  const id = coluna(item, 'id')
  if (id) return [id.column_name]
  return []
}

export function sqlCriarTabela(item: ItemDdl, chave: string[]): string {
  const temHibrido = coluna(item, 'hibrido_id') !== undefined
  const chaveUnica = chave.length === 1 ? coluna(item, chave[0]) : undefined
  const linhas = item.ddl.map((c) => {
    const tipo = tipoLocal(c.data_type)
    if (chaveUnica && c === chaveUnica) {
      if (temHibrido) return `  ${q(c.column_name)} INTEGER PRIMARY KEY AUTOINCREMENT`
      return `  ${q(c.column_name)} ${tipo} PRIMARY KEY${tipo === 'INTEGER' ? '' : ' NOT NULL'}`
    }
    return `  ${q(c.column_name)} ${tipo}`
  })
  if (!chaveUnica && chave.length > 0) linhas.push(`  PRIMARY KEY (${chave.map(q).join(', ')})`)
  return `CREATE TABLE IF NOT EXISTS ${q(item.item)} (\n${linhas.join(',\n')}\n)`
}

const COLUNAS_SINCRONIZACAO: [string, string][] = [
  ['id', 'INTEGER PRIMARY KEY AUTOINCREMENT'],
  ['tipo', 'TEXT NOT NULL'],
  ['referencia', 'INTEGER'],
  ['json', 'TEXT NOT NULL'],
  ['usuario_id', 'INTEGER NOT NULL DEFAULT 0'],
  ['status', "TEXT NOT NULL DEFAULT 'pendente'"],
  ['tentativas', 'INTEGER NOT NULL DEFAULT 0'],
  ['ultimo_erro', 'TEXT'],
  ['datacriacao', 'TEXT NOT NULL'],
  ['dataatualizacao', 'TEXT'],
  ['enviado_em', 'TEXT'],
  ['resposta', 'TEXT'],
]

async function guardado(db: ExecutorSql, rotulo: string, tabela: string, sql: string): Promise<void> {
  try {
    await db.execute(sql)
  } catch (e) {
    const texto = `${rotulo} de "${tabela}" falhou: ${textoDoErro(e)}\nSQL: ${sql}`
    void logger.boot('ddl/sqlInvalido', texto)
    throw new Error(texto)
  }
}

interface InfoColuna {
  name: string
  pk: number
}

const infoDaTabela = (db: ExecutorSql, t: string) => db.select<InfoColuna>(`PRAGMA table_info(${q(t)})`)

interface InfoIndice {
  name: string
  unique: number
  origin: string
  colunas: string[]
}

/**
 * The local schema as it stands: columns, indexes and their columns, and triggers, asked
 * at once. The boot runs over every table each time, and one question per table, index
 * and trigger, each waiting for the one before, was most of its wait. Names are kept as
 * SQLite reports them; lookups go through `daTabela`, which ignores case as SQLite does.
 */
interface Esquema {
  colunas: Map<string, InfoColuna[]>
  indices: Map<string, InfoIndice[]>
  gatilhos: Map<string, string | null>
}

async function lerEsquema(db: ExecutorSql): Promise<Esquema> {
  const [colunas, indices, colunasDosIndices, gatilhos] = await Promise.all([
    db.select<{ tabela: string; name: string; pk: number }>(
      "SELECT m.name AS tabela, c.name AS name, c.pk AS pk FROM sqlite_master m, pragma_table_info(m.name) c WHERE m.type = 'table' ORDER BY m.name, c.cid",
    ),
    db.select<{ tabela: string; name: string; unique: number; origin: string }>(
      "SELECT m.name AS tabela, i.name AS name, i.\"unique\" AS \"unique\", i.origin AS origin FROM sqlite_master m, pragma_index_list(m.name) i WHERE m.type = 'table'",
    ),
    db.select<{ indice: string; seqno: number; name: string }>(
      "SELECT i.name AS indice, c.seqno AS seqno, c.name AS name FROM sqlite_master m, pragma_index_list(m.name) i, pragma_index_info(i.name) c WHERE m.type = 'table' ORDER BY i.name, c.seqno",
    ),
    db.select<{ name: string; sql: string | null }>("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"),
  ])
  const esquema: Esquema = { colunas: new Map(), indices: new Map(), gatilhos: new Map() }
  const chave = (t: string) => t.toLowerCase()
  for (const c of colunas) {
    const lista = esquema.colunas.get(chave(c.tabela)) ?? []
    lista.push({ name: c.name, pk: c.pk })
    esquema.colunas.set(chave(c.tabela), lista)
  }
  const porIndice = new Map<string, string[]>()
  for (const c of colunasDosIndices) {
    const lista = porIndice.get(c.indice) ?? []
    lista.push(c.name)
    porIndice.set(c.indice, lista)
  }
  for (const i of indices) {
    const lista = esquema.indices.get(chave(i.tabela)) ?? []
    lista.push({ name: i.name, unique: i.unique, origin: i.origin, colunas: porIndice.get(i.name) ?? [] })
    esquema.indices.set(chave(i.tabela), lista)
  }
  for (const g of gatilhos) esquema.gatilhos.set(chave(g.name), g.sql)
  return esquema
}

const daTabela = <T>(mapa: Map<string, T[]>, tabela: string): T[] | undefined => mapa.get(tabela.toLowerCase())

function chavePresente(info: InfoColuna[]): string[] {
  return info
    .filter((c) => Number(c.pk) > 0)
    .sort((a, b) => Number(a.pk) - Number(b.pk))
    .map((c) => c.name)
}

const espacosUnidos = (s: string) => s.replace(/\s+/g, ' ').trim()

async function instalarGatilho(db: ExecutorSql, esquema: Esquema, nome: string, sql: string): Promise<void> {
  const chave = nome.toLowerCase()
  if (esquema.gatilhos.has(chave)) {
    if (espacosUnidos(esquema.gatilhos.get(chave) ?? '') === espacosUnidos(sql)) return
    await db.execute(`DROP TRIGGER IF EXISTS ${q(nome)}`)
  }
  await db.execute(sql)
  esquema.gatilhos.set(chave, sql)
}

export function sqlProtegeFechado(tabela: string): string {
  return (
    `CREATE TRIGGER ${q('financeiro_caixa_protege_fechado')}\n` +
    `BEFORE UPDATE ON ${q(tabela)}\n` +
    `WHEN trim(old.status) = 'F' AND (trim(ifnull(new.status, '')) <> 'F' OR ` +
    `(old.saldo_fechamento IS NOT NULL AND new.saldo_fechamento IS NULL))\n` +
    `BEGIN\n  SELECT RAISE(IGNORE);\nEND`
  )
}

export function sqlCasaHibrido(tabela: string, colunas: string[]): string {
  const t = q(tabela)
  const fechado = `trim(ifnull(new.status, '')) = 'F'`
  const mesmaLinha = `${t}."pdv_id" = new."pdv_id" AND ${t}."hibrido_id" = new."hibrido_id"`
  const atribuicoes = colunas
    .filter((c) => !mesmo(c, 'hibrido_id') && !mesmo(c, 'pdv_id'))
    .map((c) => `${q(c)} = new.${q(c)}`)
    .join(', ')
  return (
    `CREATE TRIGGER ${q('financeiro_caixa_casa_hibrido')}\n` +
    `BEFORE INSERT ON ${t}\n` +
    `WHEN ${fechado} OR EXISTS (SELECT 1 FROM ${t} WHERE ${mesmaLinha})\n` +
    `BEGIN\n` +
    `  UPDATE "vendas" SET "caixa_id" = NULL WHERE ${fechado} AND "vendas"."pdv_id" = new."pdv_id" ` +
    `AND "vendas"."caixa_id" = new."hibrido_id";\n` +
    `  DELETE FROM ${t} WHERE ${fechado} AND ${mesmaLinha};\n` +
    `  UPDATE ${t} SET ${atribuicoes} WHERE NOT (${fechado}) AND ${mesmaLinha};\n` +
    `  SELECT RAISE(IGNORE);\n` +
    `END`
  )
}

async function protecoesDoCaixa(db: ExecutorSql, esquema: Esquema, item: ItemDdl, resumo: ResumoDdl): Promise<void> {
  const tem = (c: string) => coluna(item, c) !== undefined
  if (!tem('status') || !tem('saldo_fechamento')) return
  await instalarGatilho(db, esquema, 'financeiro_caixa_protege_fechado', sqlProtegeFechado(item.item))
  resumo.protecoes += 1
  if (tem('hibrido_id') && tem('pdv_id') && tem('id')) {
    await instalarGatilho(
      db,
      esquema,
      'financeiro_caixa_casa_hibrido',
      sqlCasaHibrido(
        item.item,
        item.ddl.map((c) => c.column_name),
      ),
    )
    resumo.protecoes += 1
  }
}

const INDICE_SAIDA = 'idx_local_sincronizacao_status'

async function tabelaDeSaida(db: ExecutorSql, esquema: Esquema): Promise<void> {
  // Already in its full shape when the schema was read (the usual boot): nothing to ask.
  const lidas = new Set((daTabela(esquema.colunas, 'sincronizacao') ?? []).map((c) => c.name.toLowerCase()))
  const completa = COLUNAS_SINCRONIZACAO.every(([c]) => lidas.has(c))
  if (completa && (daTabela(esquema.indices, 'sincronizacao') ?? []).some((i) => mesmo(i.name, INDICE_SAIDA))) return
  const linhas = COLUNAS_SINCRONIZACAO.map(([c, d]) => `  ${q(c)} ${d}`).join(',\n')
  await db.execute(`CREATE TABLE IF NOT EXISTS "sincronizacao" (\n${linhas}\n)`)
  const presentes = new Set((await infoDaTabela(db, 'sincronizacao')).map((c) => c.name.toLowerCase()))
  for (const [c, d] of COLUNAS_SINCRONIZACAO) {
    if (presentes.has(c)) continue
    // A column added to existing rows cannot be NOT NULL without a default.
    await db.execute(`ALTER TABLE "sincronizacao" ADD COLUMN ${q(c)} ${d.replace(/ NOT NULL(?! DEFAULT)/g, '')}`)
  }
  await db.execute(`CREATE INDEX IF NOT EXISTS ${INDICE_SAIDA} ON "sincronizacao" (status)`)
}

interface Alvo {
  nome: string
  colunas: string[]
  unico: boolean
}

function alvosDoItem(item: ItemDdl, chave: string[]): { alvos: Alvo[]; pulados: number } {
  const unique = item.chaves?.unique ?? []
  const indices = item.chaves?.indices ?? []
  if (coluna(item, 'hibrido_id')) return { alvos: [], pulados: unique.length + indices.length }
  const alvos: Alvo[] = []
  let pulados = 0
  const considerar = (e: IndiceDdl, unico: boolean) => {
    const colunas = e.colunas ?? []
    if (e.definicao || colunas.length === 0 || colunas.some((c) => !coluna(item, c))) {
      pulados += 1
      return
    }
    if (mesmasColunas(colunas, chave)) return
    if (unico && colunas.length === 1 && mesmo(colunas[0], 'id')) return
    alvos.push({ nome: e.nome, colunas, unico })
  }
  for (const e of unique) considerar(e, true)
  for (const e of indices) considerar(e, false)
  return { alvos, pulados }
}

const sqlCriarIndice = (a: Alvo, nome: string, tabela: string) =>
  `CREATE ${a.unico ? 'UNIQUE ' : ''}INDEX IF NOT EXISTS ${q(nome)} ON ${q(tabela)} (${a.colunas.map(q).join(', ')})`

async function fasesDeIndices(
  db: ExecutorSql,
  itens: ItemDdl[],
  chaves: Map<ItemDdl, string[]>,
  resumo: ResumoDdl,
  esquema: Esquema,
) {
  for (const item of itens) {
    // A table sent without columns was never created; it has no indexes to reconcile.
    if (!item.ddl || item.ddl.length === 0) continue
    const t = item.item
    const existentes = new Map<string, InfoIndice>()
    for (const i of daTabela(esquema.indices, t) ?? []) {
      if (i.name.endsWith('__novo')) {
        await db.execute(`DROP INDEX IF EXISTS ${q(i.name)}`)
        continue
      }
      existentes.set(i.name, i)
    }
    if (!item.chaves) continue
    const { alvos, pulados } = alvosDoItem(item, chaves.get(item) ?? [])
    resumo.indicesPulados += pulados
    for (const alvo of alvos) {
      const falhou = (e: unknown) => {
        resumo.indicesFalharam += 1
        void logger.boot(`ddl/indice/${t}/${alvo.nome}`, textoDoErro(e))
      }
      const atual = existentes.get(alvo.nome)
      if (atual && atual.origin !== 'c') continue
      if (!atual) {
        try {
          await db.execute(sqlCriarIndice(alvo, alvo.nome, t))
          resumo.indicesCriados += 1
        } catch (e) {
          falhou(e)
        }
        continue
      }
      if (Boolean(Number(atual.unique)) === alvo.unico && mesmasColunas(atual.colunas, alvo.colunas)) continue
      // Only replace an index once its new definition has been built under a trial name.
      const teste = alvo.nome + '__novo'
      try {
        await db.execute(`DROP INDEX IF EXISTS ${q(teste)}`)
        await db.execute(sqlCriarIndice(alvo, teste, t))
      } catch (e) {
        falhou(e)
        continue
      }
      try {
        await db.execute(`DROP INDEX IF EXISTS ${q(teste)}`)
        await db.execute(`DROP INDEX IF EXISTS ${q(alvo.nome)}`)
        await db.execute(sqlCriarIndice(alvo, alvo.nome, t))
        resumo.indicesRecriados += 1
      } catch (e) {
        falhou(e)
      }
    }
  }
}

function resumoVazio(tabelas: number): ResumoDdl {
  return {
    tabelas,
    criadas: 0,
    colunasAdd: 0,
    indicesCriados: 0,
    indicesRecriados: 0,
    indicesPulados: 0,
    indicesFalharam: 0,
    travasId: 0,
    protecoes: 0,
    semPk: [],
    semColuna: [],
    pkDivergente: [],
  }
}

export async function aplicar(itens: ItemDdl[], aoPasso?: AoPasso): Promise<ResumoDdl> {
  const db = await obterBanco()
  const resumo = resumoVazio(itens.length)
  const chaves = new Map<ItemDdl, string[]>()
  const esquema = await lerEsquema(db)

  for (const item of itens) {
    if (!item.ddl || item.ddl.length === 0) {
      resumo.semColuna.push(item.item)
      continue
    }
    const chave = chaveDaTabela(item)
    chaves.set(item, chave)
    if (chave.length === 0) resumo.semPk.push(item.item)
    const info = daTabela(esquema.colunas, item.item)
    if (!info) {
      await guardado(db, 'CREATE TABLE', item.item, sqlCriarTabela(item, chave))
      resumo.criadas += 1
      continue
    }
    const presentes = new Set(info.map((c) => c.name.toLowerCase()))
    for (const c of item.ddl) {
      if (presentes.has(c.column_name.toLowerCase())) continue
      await guardado(
        db,
        'ADD COLUMN',
        item.item,
        `ALTER TABLE ${q(item.item)} ADD COLUMN ${q(c.column_name)} ${tipoLocal(c.data_type)}`,
      )
      resumo.colunasAdd += 1
    }
    if (chave.length > 0 && !mesmasColunas(chave, chavePresente(info))) resumo.pkDivergente.push(item.item)
  }

  for (const item of itens) {
    if (!item.ddl || item.ddl.length === 0) continue
    const id = coluna(item, 'id')
    const chave = chaves.get(item) ?? []
    if (!id || (chave.length === 1 && mesmo(chave[0], 'id'))) continue
    const trava = `idx_local_${item.item}_id`
    // IF NOT EXISTS goes by the name alone: an index of that name already there is kept.
    if (!(daTabela(esquema.indices, item.item) ?? []).some((i) => mesmo(i.name, trava)))
      await db.execute(`CREATE UNIQUE INDEX IF NOT EXISTS ${q(trava)} ON ${q(item.item)} (${q(id.column_name)})`)
    resumo.travasId += 1
  }

  for (const item of itens) {
    if (mesmo(item.item, 'financeiro_caixa') && item.ddl?.length) await protecoesDoCaixa(db, esquema, item, resumo)
  }

  await tabelaDeSaida(db, esquema)

  aoPasso?.('ddlIndices')
  try {
    await fasesDeIndices(db, itens, chaves, resumo, esquema)
  } catch (e) {
    resumo.indicesFalharam += 1
    void logger.boot('ddl/indices', textoDoErro(e))
  }

  if (resumo.semColuna.length)
    void logger.boot('ddl/semColuna', 'tabelas que o servidor mandou SEM COLUNA (não criadas): ' + resumo.semColuna.join(', '))
  if (resumo.semPk.length) void logger.boot('ddl/semPk', 'tabelas sem PK: ' + resumo.semPk.join(', '))
  if (resumo.pkDivergente.length)
    void logger.boot(
      'ddl/pkDivergente',
      'PK local difere do servidor (exige recriar a tabela): ' + resumo.pkDivergente.join(', '),
    )
  return resumo
}

/** The server's table definitions, with the terminal's signature; a failure throws its text. */
export async function baixarFullDdl(): Promise<ItemDdl[]> {
  return dadosOuErro(await clienteHttp.fetch<ItemDdl[]>(CAMINHO_FULL_DDL, { auth: { tipo: 'sha256' } }))
}

/**
 * Downloads the definitions and applies them. The step callback comes first, as every
 * caller gives it; a caller with its own source of definitions passes it second.
 */
export async function sincronizarEstrutura(
  aoPasso?: AoPasso,
  baixar: () => Promise<ItemDdl[]> = baixarFullDdl,
): Promise<ResumoDdl> {
  aoPasso?.('ddlDownload')
  const itens = await baixar()
  aoPasso?.('ddlCriando')
  return aplicar(itens, aoPasso)
}

export const ddl = { aplicar, baixarFullDdl, sincronizarEstrutura }
