import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import {
  citarIdentificador,
  colunasDaTabela,
  ehSemColuna,
  ehSemTabela,
  esquecerBancoAberto,
  esquecerColunas,
  executarEmLote,
  executarEmTransacao,
  obterBanco,
  padraoLike,
  sqlInsert,
  sqlUpdate,
  tabelaExiste,
  textoDoErro,
  valorSql,
} from './sql'

describe('construtores de comandos', () => {
  it('mantém só as chaves que são colunas, na ordem e na caixa do registro', () => {
    expect(sqlInsert('vendas', { Total: 10, X: 1 }, ['total'])).toEqual({
      sql: 'INSERT INTO "vendas" ("Total") VALUES ($1)',
      params: [10],
    })
    const malicioso = { 'id); DROP TABLE vendas; --': 1, nome: ' a ', ativo: true }
    expect(sqlInsert('vendas', malicioso, ['id', 'nome', 'ativo'])).toEqual({
      sql: 'INSERT INTO "vendas" ("nome", "ativo") VALUES ($1, $2)',
      params: [' a', 1],
    })
    expect(sqlInsert('vendas', { x: 1 }, ['y'])).toBeNull()
  })

  it('UPDATE com chave e colunas ignoradas, e o texto quando falta a chave', () => {
    expect(
      sqlUpdate('vendas', { hibrido_id: 3, Total: '1.50 ', pdv_uuid: 'u' }, ['hibrido_id', 'total', 'pdv_uuid'], {
        chave: 'hibrido_id',
        ignorar: ['PDV_UUID'],
      }),
    ).toEqual({ sql: 'UPDATE "vendas" SET "Total" = $1 WHERE "hibrido_id" = $2', params: ['1.50', 3] })
    expect(sqlUpdate('vendas', { hibrido_id: 3, pdv_uuid: 'u' }, ['hibrido_id', 'pdv_uuid'], {
      chave: 'hibrido_id',
      ignorar: ['pdv_uuid'],
    })).toBeNull()
    expect(() => sqlUpdate('vendas', { total: 1 }, ['total'])).toThrow('sqlUpdate: objeto sem "id" para vendas')
  })

  it('coerção dos valores ligados', () => {
    const casos: [unknown, unknown][] = [
      [null, null],
      [undefined, null],
      [true, 1],
      [false, 0],
      [new Date(Date.UTC(2026, 0, 2, 3, 4, 5, 6)), '2026-01-02T03:04:05.006Z'],
      ['  a b  ', '  a b'],
      [1.5, 1.5],
      [{ a: 1 }, '{"a":1}'],
      [[1, 'x'], '[1,"x"]'],
    ]
    for (const [v, esperado] of casos) expect(valorSql(v)).toEqual(esperado)
    const bytes = new Uint8Array([1, 2])
    expect(valorSql(bytes)).toBe(bytes)
  })

  it('identificadores, LIKE e textos de erro', () => {
    expect(citarIdentificador('a"b')).toBe('"a""b"')
    expect(padraoLike('  arroz tipo  1 ')).toBe('%arroz%tipo%%1%')
    expect(padraoLike('  arroz tipo ', { exata: true })).toBe('arroz tipo%')
    expect(textoDoErro({ msg: '  x  ' })).toBe('x')
    expect(textoDoErro('')).toBe('Não foi possível concluir a operação.')
    expect(textoDoErro(new Error('  '), 'padrão')).toBe('padrão')
    expect(textoDoErro({ message: ' ', error: 'e' })).toBe('e')
    expect(textoDoErro(42)).toBe('Não foi possível concluir a operação.')
    expect(ehSemTabela('SQLITE: No Such Table: x')).toBe(true)
    expect(ehSemColuna({ message: 'no such column: y' })).toBe(true)
    expect(ehSemColuna('no such table: y')).toBe(false)
  })
})

describe('fora do aplicativo', () => {
  it('recusa o banco e o executor de transação', async () => {
    esquecerBancoAberto()
    await expect(obterBanco()).rejects.toThrow('só está disponível dentro do aplicativo')
    await expect(executarEmTransacao(async () => 1)).rejects.toThrow('só está disponível dentro do aplicativo')
    await expect(executarEmLote([{ sql: 'SELECT 1', params: [] }])).rejects.toThrow('só está disponível dentro do aplicativo')
  })
})

describe('com o host real', () => {
  usarHostDeTeste()
  type Canal = { invoke(n: string, a?: unknown): Promise<unknown> }
  let real: Canal
  const chamadas: string[] = []

  beforeAll(() => {
    real = (globalThis as unknown as { __lumeno: Canal }).__lumeno
  })
  afterEach(() => {
    ;(globalThis as unknown as { __lumeno: Canal }).__lumeno = real
    chamadas.length = 0
  })

  // Counts every call and, when asked, fails one command — a failure the real host
  // cannot be made to produce on demand.
  function interceptar(falhar?: (nome: string, vez: number) => unknown) {
    const vezes = new Map<string, number>()
    ;(globalThis as unknown as { __lumeno: Canal }).__lumeno = {
      async invoke(nome, args) {
        chamadas.push(nome)
        const n = (vezes.get(nome) ?? 0) + 1
        vezes.set(nome, n)
        const f = falhar?.(nome, n)
        if (f !== undefined) throw f
        return real.invoke(nome, args)
      },
    }
  }

  it('abre uma vez para chamadas simultâneas e tenta de novo depois de uma falha', async () => {
    esquecerBancoAberto()
    interceptar((nome, vez) => (nome === 'plugin:sql|load' && vez === 1 ? 'disco cheio' : undefined))
    const [a, b] = await Promise.allSettled([obterBanco(), obterBanco()])
    expect(a.status).toBe('rejected')
    expect(b.status).toBe('rejected')
    expect(chamadas.filter((c) => c === 'database_url')).toHaveLength(1)
    const db = await obterBanco()
    expect(chamadas.filter((c) => c === 'database_url')).toHaveLength(2)
    expect(await db.select('SELECT 1 AS um')).toEqual([{ um: 1 }])
  })

  it('leitores de estrutura respondem vazio enquanto a tabela não existe', async () => {
    expect(await tabelaExiste('nao_existe')).toBe(false)
    expect(await colunasDaTabela('nao_existe')).toEqual([])
    const db = await obterBanco()
    await db.execute('CREATE TABLE t1 (id INTEGER, "Nome" TEXT)')
    expect(await tabelaExiste('t1')).toBe(true)
    expect(await colunasDaTabela('t1')).toEqual(['id', 'Nome'])
  })

  it('as colunas de uma tabela são lidas uma vez e relidas depois de cada mudança de forma', async () => {
    const db = await obterBanco()
    await db.execute('CREATE TABLE forma (id INTEGER)')
    interceptar()
    expect(await colunasDaTabela('forma')).toEqual(['id'])
    const lida = await colunasDaTabela('FORMA')
    lida.push('alterada por quem leu')
    expect(await colunasDaTabela('forma')).toEqual(['id'])
    expect(chamadas.filter((c) => c === 'plugin:sql|select')).toHaveLength(1)

    // a change made behind this module's back is only seen once the cache is dropped
    const url = await real.invoke('database_url')
    await real.invoke('plugin:sql|execute', { db: url, query: 'ALTER TABLE forma ADD COLUMN escondida TEXT', values: [] })
    expect(await colunasDaTabela('forma')).toEqual(['id'])
    esquecerColunas()
    expect(await colunasDaTabela('forma')).toEqual(['id', 'escondida'])

    const mudancas: [string, (sql: string) => Promise<unknown>, string[]][] = [
      ['ALTER pelo banco', (sql) => db.execute(sql), ['id', 'escondida', 'a']],
      ['ALTER depois de um comentário', (sql) => db.execute('-- nova coluna\n /* b */ ' + sql), ['id', 'escondida', 'a', 'b']],
      ['ALTER numa transação', (sql) => executarEmTransacao((tx) => tx.execute(sql)), ['id', 'escondida', 'a', 'b', 'c']],
      ['ALTER num lote', (sql) => executarEmLote([{ sql, params: [] }]), ['id', 'escondida', 'a', 'b', 'c', 'd']],
    ]
    for (const [caso, executar, esperado] of mudancas) {
      await colunasDaTabela('forma')
      const nova = esperado[esperado.length - 1]
      await executar(`ALTER TABLE forma ADD COLUMN ${nova} TEXT`)
      expect(await colunasDaTabela('forma'), caso).toEqual(esperado)
    }

    // a transaction that altered the table and then failed leaves the old shape, read again
    await expect(
      executarEmTransacao(async (tx) => {
        await tx.execute('ALTER TABLE forma ADD COLUMN desfeita TEXT')
        throw new Error('falhou depois')
      }),
    ).rejects.toThrow('falhou depois')
    expect(await colunasDaTabela('forma')).toEqual(['id', 'escondida', 'a', 'b', 'c', 'd'])
    // and so does a batch that altered it and then failed
    await expect(
      executarEmLote([
        { sql: 'ALTER TABLE forma ADD COLUMN desfeita TEXT', params: [] },
        { sql: 'INSERT INTO nada VALUES (1)', params: [] },
      ]),
    ).rejects.toBe('comando 2 do lote: no such table: nada')
    expect(await colunasDaTabela('forma')).toEqual(['id', 'escondida', 'a', 'b', 'c', 'd'])
  })

  it('um lote grava tudo numa ida só, ou nada quando um comando falha', async () => {
    const db = await obterBanco()
    await db.execute('CREATE TABLE lote (id INTEGER PRIMARY KEY, nome TEXT NOT NULL UNIQUE)')
    const ins = (nome: unknown) => ({ sql: 'INSERT INTO lote (nome) VALUES ($1)', params: [nome] })
    interceptar()
    expect(await executarEmLote([ins('a'), ins('b'), { sql: 'UPDATE lote SET nome = $2 WHERE nome = $1', params: ['a', 'a2'] }])).toEqual([
      { rowsAffected: 1, lastInsertId: 1 },
      { rowsAffected: 1, lastInsertId: 2 },
      { rowsAffected: 1, lastInsertId: 2 },
    ])
    expect(chamadas).toEqual(['transacao_lote'])
    const casos: [string, ReturnType<typeof ins>[], string][] = [
      ['repetido no meio', [ins('c'), ins('b'), ins('d')], 'comando 2 do lote: UNIQUE constraint failed: lote.nome'],
      ['nulo no fim', [ins('c'), ins(null)], 'comando 2 do lote: NOT NULL constraint failed: lote.nome'],
      ['confirmação escondida', [ins('c'), { sql: 'COMMIT', params: [] }, ins('d')], 'comando 2 do lote: o lote não pode abrir nem encerrar transações'],
    ]
    for (const [caso, comandos, erro] of casos) await expect(executarEmLote(comandos), caso).rejects.toBe(erro)
    expect(await db.select('SELECT nome FROM lote ORDER BY id')).toEqual([{ nome: 'a2' }, { nome: 'b' }])
    // nothing to write costs no call
    chamadas.length = 0
    expect(await executarEmLote([])).toEqual([])
    expect(chamadas).toEqual([])
  })

  it('um lote enquanto a transação passo a passo está aberta é recusado e não a toca', async () => {
    const db = await obterBanco()
    await db.execute('CREATE TABLE junto (v TEXT)')
    await executarEmTransacao(async (tx) => {
      await tx.execute("INSERT INTO junto VALUES ('transação')")
      await expect(executarEmLote([{ sql: "INSERT INTO junto VALUES ('lote')", params: [] }])).rejects.toBe('já há uma transação aberta')
    })
    expect(await db.select('SELECT v FROM junto')).toEqual([{ v: 'transação' }])
  })

  it('uma falha no terceiro passo desfaz os dois primeiros e passa a primeira falha adiante', async () => {
    const db = await obterBanco()
    await db.execute('CREATE TABLE itens (id INTEGER PRIMARY KEY, nome TEXT NOT NULL)')
    const falha = executarEmTransacao(async (tx) => {
      await tx.execute('INSERT INTO itens (nome) VALUES ($1)', ['a'])
      const r = await tx.execute('INSERT INTO itens (nome) VALUES ($1)', ['b'])
      expect(r.rowsAffected).toBe(1)
      expect(await tx.select('SELECT COUNT(*) AS n FROM itens')).toEqual([{ n: 2 }])
      await tx.execute('INSERT INTO itens (nome) VALUES (NULL)')
    })
    await expect(falha).rejects.toMatch(/NOT NULL/)
    expect(await db.select('SELECT COUNT(*) AS n FROM itens')).toEqual([{ n: 0 }])

    const ok = await executarEmTransacao(async (tx) => {
      await tx.execute('INSERT INTO itens (nome) VALUES ($1)', ['c'])
      return 'feito'
    })
    expect(ok).toBe('feito')
    expect(await db.select('SELECT nome FROM itens')).toEqual([{ nome: 'c' }])
  })

  it('uma falha ao desfazer não esconde a falha original', async () => {
    interceptar((nome) => (nome === 'transacao_desfazer' ? 'desfazer falhou' : undefined))
    const erro = new Error('regra de negócio')
    await expect(executarEmTransacao(async () => Promise.reject(erro))).rejects.toBe(erro)
    ;(globalThis as unknown as { __lumeno: Canal }).__lumeno = real
    // the slot is still held by the transaction the injected failure left open
    await real.invoke('transacao_desfazer')
  })

  it('uma segunda transação aberta junto falha com o texto do host antes do callback', async () => {
    let rodou = false
    const primeira = executarEmTransacao(async () => {
      await expect(
        executarEmTransacao(async () => {
          rodou = true
        }),
      ).rejects.toBe('já há uma transação aberta')
      return 1
    })
    await expect(primeira).resolves.toBe(1)
    expect(rodou).toBe(false)
  })
})
