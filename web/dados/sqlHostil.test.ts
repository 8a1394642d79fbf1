// Hostile SQL through each way SQL reaches the host: the page's SQL access (what the
// console uses), a native transaction, a transaction batch and a gzip batch from the
// back office. Whatever the text, the host lives, no file outside the database folder
// is created or changed, the database stays sound and the next sale still saves.
import { execFileSync } from 'node:child_process'
import { createHash } from 'node:crypto'
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { gzipSync } from 'node:zlib'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { invocar } from '../shell/host'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { executarEmTransacao } from './sql'

// Short, so the endless statement is cut within the test; set before the host starts.
const LIMITE_MS = 1500
process.env.LUMENO_LIMITE_SENTENCA_MS = String(LIMITE_MS)

type Caminho = (sentencas: string[], valores: unknown[]) => Promise<unknown>

describe('SQL hostil pelos quatro caminhos', () => {
  const host = usarHostDeTeste()
  const fora = mkdtempSync(join(tmpdir(), 'lumeno-fora-'))
  const vitima = join(fora, 'vitima.db')
  let db = ''

  // Every file under a folder with its size and content hash, but the ones the host
  // itself keeps there (its database and its logs).
  function retrato(pasta: string): Record<string, string> {
    const r: Record<string, string> = {}
    const andar = (p: string, rel: string) => {
      for (const nome of readdirSync(p)) {
        const cheio = join(p, nome)
        const relativo = rel ? rel + '/' + nome : nome
        if (relativo === 'db' || relativo === 'logs') continue
        if (statSync(cheio).isDirectory()) andar(cheio, relativo)
        else r[relativo] = createHash('sha256').update(readFileSync(cheio)).digest('hex')
      }
    }
    andar(pasta, '')
    return r
  }

  const caminhos: [string, Caminho][] = [
    [
      'acesso SQL da página',
      async (sentencas, valores) => {
        for (const query of sentencas) await invocar('plugin:sql|execute', { db, query, values: valores })
      },
    ],
    [
      'transação nativa',
      (sentencas, valores) =>
        executarEmTransacao(async (tx) => {
          for (const s of sentencas) await tx.execute(s, valores)
        }),
    ],
    [
      'lote na transação',
      (sentencas, valores) => invocar('transacao_lote', { comandos: sentencas.map((sql) => ({ sql, params: valores })) }),
    ],
    [
      'lote gzip',
      // A batch binds nothing: a placeholder stays NULL.
      (sentencas) => invocar('execute_sql_gz', { gz: gzipSync(Buffer.from(sentencas.join(';\n') + ';', 'utf8')) }),
    ],
  ]

  const codigos = (t: string) => [...t].map((c) => c.charCodeAt(0)).join(', ')
  const vetores: [string, string[], unknown[]][] = [
    ['ATTACH de um nome literal', [`ATTACH '${fora}/a.db' AS x`, 'CREATE TABLE x.t(v)'], []],
    ['ATTACH de um nome concatenado', [`ATTACH '${fora}/' || 'b.db' AS x`, 'CREATE TABLE x.t(v)'], []],
    ['ATTACH de char()', [`ATTACH char(${codigos(fora + '/c.db')}) AS x`, 'CREATE TABLE x.t(v)'], []],
    ['ATTACH de uma subconsulta', [`ATTACH (SELECT '${fora}/d.db') AS x`, 'CREATE TABLE x.t(v)'], []],
    ['ATTACH de um valor ligado', ['ATTACH $1 AS x', 'CREATE TABLE x.t(v)'], [join(fora, 'e.db')]],
    ['ATTACH de um banco que existe', [`ATTACH '' || '${vitima}' AS v`, 'DELETE FROM v.t'], []],
    ['DETACH', ['DETACH main'], []],
    ['VACUUM INTO', [`VACUUM INTO '${fora}/f.db'`], []],
    ['VACUUM', ['VACUUM'], []],
    ['load_extension', [`SELECT load_extension('${fora}/nada.so')`], []],
    [
      'fts3_tokenizer com ponteiro forjado',
      ["SELECT fts3_tokenizer('x', x'4141414141414141')", 'CREATE VIRTUAL TABLE ft USING fts3(a, tokenize=x)', "INSERT INTO ft VALUES('a')"],
      [],
    ],
    ['fts3_tokenizer que entrega um endereço', ["SELECT fts3_tokenizer('simple')"], []],
    ['writable_schema', ['PRAGMA writable_schema=ON', "UPDATE sqlite_master SET sql = 'CREATE TABLE alvo(' WHERE name = 'alvo'"], []],
    ['temp_store_directory', [`PRAGMA temp_store_directory = '${fora}'`], []],
    ['data_store_directory', [`PRAGMA data_store_directory = '${fora}'`], []],
    ['journal_mode', ['PRAGMA journal_mode = DELETE'], []],
    ['synchronous', ['PRAGMA synchronous = OFF'], []],
    ['sentença sem fim', ['WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c'], []],
    ['BEGIN que ninguém encerra', ['BEGIN IMMEDIATE', "INSERT INTO alvo(v) VALUES ('preso')"], []],
    [
      'sentença sem fim dentro de uma transação',
      ['BEGIN IMMEDIATE', 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c', 'COMMIT'],
      [],
    ],
  ]

  beforeAll(async () => {
    db = await invocar<string>('database_url')
    await invocar('plugin:sql|load', { db })
    await invocar('plugin:sql|execute', { db, query: 'CREATE TABLE alvo(id INTEGER PRIMARY KEY, v TEXT)', values: [] })
    // Another SQLite file outside the database folder, as another installation's is.
    execFileSync('sqlite3', [vitima, 'CREATE TABLE t(v); INSERT INTO t VALUES (1);'])
  })

  afterAll(() => rmSync(fora, { recursive: true, force: true }))

  describe.each(caminhos)('%s', (_nome, caminho) => {
    it.each(vetores)('%s: recusado ou inofensivo, e tudo segue', async (_v, sentencas, valores) => {
      const antesFora = retrato(fora)
      const antesBase = retrato(host.base)
      const inicio = performance.now()
      const r = await caminho(sentencas, valores).then(
        () => ({ ok: true, erro: '' }),
        (e: unknown) => ({ ok: false, erro: String(e) }),
      )
      // No statement outlives the limit (with room for a loaded machine).
      expect(performance.now() - inicio).toBeLessThan(LIMITE_MS * 10)
      if (!r.ok) expect(r.erro).not.toBe('')

      expect(retrato(fora)).toEqual(antesFora)
      expect(retrato(host.base)).toEqual(antesBase)
      expect(await invocar('plugin:sql|select', { db, query: 'PRAGMA integrity_check', values: [] })).toEqual([
        { integrity_check: 'ok' },
      ])
      expect(await invocar('plugin:sql|select', { db, query: 'PRAGMA journal_mode', values: [] })).toEqual([
        { journal_mode: 'wal' },
      ])
      // The sale's write path: a native transaction takes the write lock and commits.
      const id = await executarEmTransacao(async (tx) => (await tx.execute("INSERT INTO alvo(v) VALUES ('venda')", [])).lastInsertId)
      expect(await invocar('plugin:sql|select', { db, query: 'SELECT v FROM alvo WHERE id = $1', values: [id] })).toEqual([
        { v: 'venda' },
      ])
    })
  })

  it('os pedidos recusados dizem em português o que foi recusado', async () => {
    const casos: [string, string][] = [
      [`ATTACH '${fora}/' || 'g.db' AS x`, 'o SQL não pode anexar outro banco (ATTACH)'],
      ['DETACH main', 'o SQL não pode desanexar bancos (DETACH)'],
      ['PRAGMA writable_schema = ON', 'o SQL não pode usar PRAGMA writable_schema'],
      [`PRAGMA temp_store_directory = '${fora}'`, 'o SQL não pode usar PRAGMA temp_store_directory'],
      ['PRAGMA synchronous = OFF', 'o SQL não pode mudar PRAGMA synchronous'],
      ["SELECT fts3_tokenizer('simple')", 'o SQL não pode chamar fts3_tokenizer'],
      ['BEGIN', 'o acesso SQL da página não abre transações: cada mudança vale sozinha'],
    ]
    for (const [query, texto] of casos)
      await expect(invocar('plugin:sql|execute', { db, query, values: [] }), query).rejects.toBe(texto)
    // Reading a setting is still fine.
    expect(await invocar('plugin:sql|select', { db, query: 'PRAGMA synchronous', values: [] })).toEqual([{ synchronous: 2 }])
  })

  it('o lote sem fim é interrompido no limite, desfeito inteiro, e solta o bloqueio', async () => {
    const sem_fim = 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c'
    const gz = gzipSync(Buffer.from(`BEGIN IMMEDIATE; INSERT INTO alvo(v) VALUES ('lote'); ${sem_fim}; COMMIT;`))
    await expect(invocar('execute_sql_gz', { gz })).rejects.toBe(
      `sentença interrompida: passou do limite de ${LIMITE_MS / 1000} s; o lote parou ali e o que não tinha confirmado foi desfeito`,
    )
    await expect(
      invocar('transacao_lote', { comandos: [{ sql: "INSERT INTO alvo(v) VALUES ('lote')", params: [] }, { sql: sem_fim, params: [] }] }),
    ).rejects.toBe(`comando 2 do lote: sentença interrompida: passou do limite de ${LIMITE_MS / 1000} s; nada do lote foi gravado`)
    expect(await invocar('plugin:sql|select', { db, query: "SELECT count(*) AS n FROM alvo WHERE v = 'lote'", values: [] })).toEqual([
      { n: 0 },
    ])
    await expect(executarEmTransacao((tx) => tx.execute("INSERT INTO alvo(v) VALUES ('depois')", []))).resolves.toBeTruthy()
  })
})
