// The host's database commands reached through the channel, as the web data layer
// calls them: values must survive the trip through JSON in both directions.
import { gzipSync } from 'node:zlib'
import { describe, expect, it } from 'vitest'
import { invocar } from '../shell/host'
import { usarHostDeTeste } from '../testes/hostDeTeste'

describe('banco local pelo canal', () => {
  const host = usarHostDeTeste()
  const gz = (sql: string) => Array.from(gzipSync(Buffer.from(sql, 'utf8')))

  it('carrega o endereço do banco e faz ida e volta dos valores pelo acesso SQL', async () => {
    const db = await invocar<string>('database_url')
    expect(db).toBe('sqlite:' + host.base + '/db/data.db')
    expect(await invocar('plugin:sql|load', { db })).toBe(db)
    await invocar('plugin:sql|execute', { db, query: 'CREATE TABLE v(id INTEGER PRIMARY KEY, a, b, c, d, e, f)', values: [] })
    const r = await invocar('plugin:sql|execute', {
      db,
      query: 'INSERT INTO v(a, b, c, d, e, f) VALUES ($1, $2, $3, $4, $5, $6)',
      values: [null, true, Number.MAX_SAFE_INTEGER, 1.5, 'ação  ', { x: [1] }],
    })
    expect(r).toEqual([1, 1])
    const linhas = await invocar('plugin:sql|select', { db, query: "SELECT a, b, c, d, e, f, X'00FF' AS g FROM v", values: [] })
    expect(linhas).toEqual([{ a: null, b: 1, c: Number.MAX_SAFE_INTEGER, d: 1.5, e: 'ação  ', f: '{"x":[1]}', g: [0, 255] }])
    await expect(invocar('plugin:sql|select', { db, query: 'SELECT * FROM nada', values: [] })).rejects.toBe(
      'no such table: nada',
    )
  })

  it('transação nativa: escreve, lê dentro dela e confirma; a segunda abertura é recusada', async () => {
    const db = await invocar<string>('database_url')
    await invocar('plugin:sql|load', { db })
    await invocar('plugin:sql|execute', { db, query: 'CREATE TABLE IF NOT EXISTS w(id INTEGER PRIMARY KEY, v)', values: [] })
    const [um, dois] = await Promise.allSettled([invocar('transacao_iniciar'), invocar('transacao_iniciar')])
    expect([um.status, dois.status].sort()).toEqual(['fulfilled', 'rejected'])
    expect((um.status === 'rejected' ? um : (dois as PromiseRejectedResult)).reason).toBe('já há uma transação aberta')
    expect(await invocar('transacao_executar', { sql: 'INSERT INTO w(v) VALUES ($1)', params: ['x'] })).toEqual({
      rowsAffected: 1,
      lastInsertId: 1,
    })
    expect(await invocar('transacao_consultar', { sql: 'SELECT id, v FROM w', params: [] })).toEqual([{ id: 1, v: 'x' }])
    // The shell's connections do not see it before the commit.
    expect(await invocar('plugin:sql|select', { db, query: 'SELECT count(*) AS n FROM w', values: [] })).toEqual([{ n: 0 }])
    expect(await invocar('transacao_confirmar')).toBeNull()
    await expect(invocar('transacao_confirmar')).rejects.toBe('não há transação aberta')
    expect(await invocar('plugin:sql|select', { db, query: 'SELECT count(*) AS n FROM w', values: [] })).toEqual([{ n: 1 }])
  })

  it('lote gzip: aplica o script e recusa bytes que não são gzip', async () => {
    const db = await invocar<string>('database_url')
    await invocar('plugin:sql|load', { db })
    expect(await invocar('execute_sql_gz', { gz: gz('CREATE TABLE l(v); INSERT INTO l VALUES (1), (2);') })).toBeNull()
    expect(await invocar('plugin:sql|select', { db, query: 'SELECT sum(v) AS s FROM l', values: [] })).toEqual([{ s: 3 }])
    await expect(invocar('execute_sql_gz', { gz: [1, 2, 3] })).rejects.toMatch(/^gunzip: /)
    expect(await invocar('plugin:sql|close', { db })).toBe(true)
    await expect(invocar('plugin:sql|select', { db, query: 'SELECT 1', values: [] })).rejects.toBe(
      'banco não carregado: ' + db,
    )
  })

  it('recusa argumentos malformados do acesso SQL nomeando o argumento', async () => {
    const db = await invocar<string>('database_url')
    const casos: [string, Record<string, unknown>, string][] = [
      ['plugin:sql|load', {}, 'invalid args `db` for command `load`: expected a string'],
      ['plugin:sql|load', { db: 'mysql://x' }, 'endereço de banco inválido: mysql://x'],
      ['plugin:sql|select', { db }, 'invalid args `query` for command `select`: expected a string'],
      ['plugin:sql|execute', { db, query: 'SELECT 1', values: 'x' }, 'invalid args `values` for command `execute`: expected an array'],
    ]
    for (const [cmd, args, texto] of casos) await expect(invocar(cmd, args)).rejects.toBe(texto)
  })
})
