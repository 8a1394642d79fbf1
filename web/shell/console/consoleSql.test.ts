// What a console text is, and running it on the real command table through the test host.
import { describe, expect, it } from 'vitest'
import { obterBanco } from '../../dados/sql'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ehConsulta, ehDestrutivo, executar, textoDaCelula, textoNoDialogo, updateDeleteSemWhere } from './consoleSql'

describe('classificação do comando', () => {
  // [text, query, asks for confirmation, no-WHERE warning]
  const casos: [string, boolean, boolean, boolean][] = [
    ['SELECT * FROM pdv', true, false, false],
    ['   \n\t select 1', true, false, false],
    ['pragma table_info(pdv)', true, false, false],
    ['EXPLAIN QUERY PLAN SELECT 1', true, false, false],
    ['  WITH x AS (SELECT 1 AS n) SELECT * FROM x', true, false, false],
    ['WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 3) SELECT n FROM c', true, false, false],
    ['selected', false, false, false],
    ['withdraw', false, false, false],
    ['INSERT INTO t(v) VALUES (1)', false, false, false],
    ['CREATE TABLE t(v)', false, false, false],
    ['UPDATE t SET v = 1', false, true, true],
    ['update t set v = 1 where id = 2', false, true, false],
    ['DELETE FROM t', false, true, true],
    ['DELETE FROM t WHERE id = 1', false, true, false],
    ['delete from t\nwhere id = 1', false, true, false],
    ['DROP TABLE t', false, true, false],
    ['ALTER TABLE t ADD COLUMN x', false, true, false],
    ['REPLACE INTO t(id, v) VALUES (1, 2)', false, true, false],
    ['TRUNCATE t', false, true, false],
    // a change hidden behind WITH is a change, and its own WHERE is the one that counts
    ['WITH x AS (SELECT id FROM t WHERE v > 1) DELETE FROM t', false, true, true],
    ['with x as (select 1) update t set v = 1 where id in (select * from x)', false, true, false],
    ['WITH x(a) AS (SELECT 1), y AS MATERIALIZED (SELECT 2) UPDATE t SET v = (SELECT a FROM x)', false, true, true],
    ['WITH x AS (SELECT 1) INSERT INTO t(v) SELECT * FROM x', false, true, false],
    // comments and literals do not classify nor excuse
    ['-- só olhando\nDELETE FROM t', false, true, true],
    ['/* select */ UPDATE t SET v = 1', false, true, true],
    ["UPDATE t SET v = 'where'", false, true, true],
    ['UPDATE t SET v = 1 -- where id = 1', false, true, true],
    ['UPDATE "where" SET v = 1', false, true, true],
    ['UPDATE t SET v = (SELECT v FROM u WHERE u.id = 1)', false, true, true],
    ['SELECT 1 -- ; DELETE FROM t', true, false, false],
    // a statement after the first is read too (and the host refuses the text)
    ['SELECT 1; DROP TABLE x', false, true, false],
    ['SELECT 1;DELETE FROM t', false, true, true],
    ['DELETE FROM t WHERE id = 1; UPDATE t SET v = 2', false, true, true],
    ["SELECT ';DROP TABLE x'", true, false, false],
    ['SELECT 1;', true, false, false],
  ]
  it.each(casos)('%j', (sql, consulta, destrutivo, semWhere) => {
    expect([ehConsulta(sql), ehDestrutivo(sql), updateDeleteSemWhere(sql)]).toEqual([consulta, destrutivo, semWhere])
  })
})

describe('texto das células', () => {
  it.each<[unknown, string, string]>([
    [null, '∅', '∅'],
    [undefined, '∅', '∅'],
    [0, '0', '0'],
    ['', '', ''],
    [[0, 1, 255], '[0,1,255]', '[0,1,255]'],
    ['{"a":[1]}', '{"a":[1]}', '{\n  "a": [\n    1\n  ]\n}'],
    ['  [1] ', '  [1] ', '[\n  1\n]'],
    ['{não json', '{não json', '{não json'],
  ])('%j', (valor, celula, dialogo) => {
    expect([textoDaCelula(valor), textoNoDialogo(valor)]).toEqual([celula, dialogo])
  })
})

describe('executar no banco local', () => {
  usarHostDeTeste()

  it('consultas, mudanças e erros pelo acesso SQL do programa', async () => {
    expect(await executar(' \n\t ')).toEqual({ tipo: 'erro', msg: 'Comando vazio.' })
    expect(await executar('CREATE TABLE c(id INTEGER PRIMARY KEY, v TEXT, b BLOB)')).toEqual({ tipo: 'exec', rowsAffected: 0, lastInsertId: 0 })
    expect(await executar("INSERT INTO c(v, b) VALUES ('a', X'00FF'), ('b', NULL)")).toEqual({ tipo: 'exec', rowsAffected: 2, lastInsertId: 2 })
    expect(await executar('  WITH x AS (SELECT id FROM c) SELECT c.* FROM c JOIN x USING (id) ORDER BY id')).toEqual({
      tipo: 'rows',
      rows: [
        { id: 1, v: 'a', b: [0, 255] },
        { id: 2, v: 'b', b: null },
      ],
    })
    expect(await executar('SELECT * FROM c WHERE 0')).toEqual({ tipo: 'rows', rows: [] })
    expect(await executar("WITH x AS (SELECT 1) UPDATE c SET v = 'z' WHERE id = 2")).toEqual({ tipo: 'exec', rowsAffected: 1, lastInsertId: 2 })
    expect(await executar('SELECT * FROM nada')).toEqual({ tipo: 'erro', msg: 'no such table: nada' })
    // a query cannot carry a change behind it: the host refuses the text and nothing runs
    const r = await executar('SELECT 1; DROP TABLE c')
    expect(r.tipo).toBe('erro')
    const db = await obterBanco()
    expect(await db.select('SELECT count(*) AS n FROM c')).toEqual([{ n: 2 }])
  })
})
