import { beforeAll, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { aplicar, chaveDaTabela, sincronizarEstrutura, sqlCriarTabela, tipoLocal, type ItemDdl } from './ddl'
import { esquecerBancoAberto, obterBanco } from './sql'

const col = (column_name: string, data_type = 'text') => ({ column_name, data_type })

describe('regras puras das definições', () => {
  it('mapeia os tipos do servidor', () => {
    const casos: [string, string][] = [
      ['BIGINT', 'INTEGER'],
      ['integer', 'INTEGER'],
      ['smallint', 'INTEGER'],
      ['Boolean', 'INTEGER'],
      ['BYTEA', 'BLOB'],
      ['numeric', 'TEXT'],
      ['timestamp', 'TEXT'],
      ['jsonb', 'TEXT'],
    ]
    for (const [servidor, local] of casos) expect(tipoLocal(servidor)).toBe(local)
  })

  it('escolhe a chave e escreve o CREATE TABLE', () => {
    const hibrido: ItemDdl = { item: 'vendas', ddl: [col('id', 'bigint'), col('hibrido_id', 'text'), col('x')] }
    expect(chaveDaTabela(hibrido)).toEqual(['hibrido_id'])
    expect(sqlCriarTabela(hibrido, ['hibrido_id'])).toBe(
      'CREATE TABLE IF NOT EXISTS "vendas" (\n  "id" INTEGER,\n  "hibrido_id" INTEGER PRIMARY KEY AUTOINCREMENT,\n  "x" TEXT\n)',
    )
    const composta: ItemDdl = { item: 'p', ddl: [col('a'), col('b', 'integer')], chaves: { pk: { colunas: ['b', 'a'] } } }
    expect(sqlCriarTabela(composta, chaveDaTabela(composta))).toBe(
      'CREATE TABLE IF NOT EXISTS "p" (\n  "a" TEXT,\n  "b" INTEGER,\n  PRIMARY KEY ("b", "a")\n)',
    )
    const texto: ItemDdl = { item: 't', ddl: [col('codigo')], chaves: { pk: { colunas: ['codigo'] } } }
    expect(sqlCriarTabela(texto, chaveDaTabela(texto))).toContain('"codigo" TEXT PRIMARY KEY NOT NULL')
    const inteiro: ItemDdl = { item: 't', ddl: [col('id', 'integer')] }
    expect(sqlCriarTabela(inteiro, chaveDaTabela(inteiro))).toContain('"id" INTEGER PRIMARY KEY\n')
    expect(chaveDaTabela({ item: 's', ddl: [col('a')] })).toEqual([])
  })
})

describe('aplicar sobre o SQLite real', () => {
  usarHostDeTeste()
  beforeAll(() => esquecerBancoAberto())

  const caixa: ItemDdl = {
    item: 'financeiro_caixa',
    ddl: [
      col('id', 'bigint'),
      col('hibrido_id', 'bigint'),
      col('pdv_id', 'bigint'),
      col('status'),
      col('saldo_fechamento', 'numeric'),
      col('pdv_uuid'),
    ],
  }
  const vendas: ItemDdl = {
    item: 'vendas',
    ddl: [col('id', 'bigint'), col('hibrido_id', 'bigint'), col('pdv_id', 'bigint'), col('caixa_id', 'bigint'), col('pdv_uuid')],
  }
  const produtos: ItemDdl = {
    item: 'produtos',
    ddl: [col('id', 'bigint'), col('codigo'), col('nome')],
    chaves: {
      unique: [
        { nome: 'produtos_codigo_key', colunas: ['codigo'] },
        { nome: 'produtos_id_key', colunas: ['id'] },
        { nome: 'com_definicao', colunas: ['nome'], definicao: 'lower(nome)' },
      ],
      indices: [
        { nome: 'produtos_nome_idx', colunas: ['nome'] },
        { nome: 'coluna_ausente', colunas: ['nao_existe'] },
      ],
    },
  }
  const semColuna: ItemDdl = { item: 'vazia', ddl: [] }
  const semChave: ItemDdl = { item: 'log_livre', ddl: [col('texto')] }

  it('cria tabelas, travas, gatilhos, a tabela de saída e os índices', async () => {
    const r = await aplicar([caixa, vendas, produtos, semColuna, semChave])
    expect(r).toMatchObject({
      tabelas: 5,
      criadas: 4,
      colunasAdd: 0,
      travasId: 2, // financeiro_caixa and vendas key on hibrido_id; produtos keys on id itself
      protecoes: 2,
      indicesCriados: 2,
      indicesPulados: 2,
      semColuna: ['vazia'],
      semPk: ['log_livre'],
      pkDivergente: [],
    })
    const db = await obterBanco()
    const nomes = (await db.select<{ name: string }>("SELECT name FROM sqlite_master ORDER BY name")).map((l) => l.name)
    expect(nomes).toEqual(
      expect.arrayContaining([
        'idx_local_financeiro_caixa_id',
        'idx_local_vendas_id',
        'financeiro_caixa_protege_fechado',
        'financeiro_caixa_casa_hibrido',
        'sincronizacao',
        'idx_local_sincronizacao_status',
        'produtos_codigo_key',
        'produtos_nome_idx',
      ]),
    )
    expect(nomes).not.toContain('vazia')
    expect(nomes).not.toContain('produtos_id_key')
  })

  it('uma segunda execução igual não muda nada', async () => {
    const db = await obterBanco()
    const antes = await db.select("SELECT type, name, sql FROM sqlite_master ORDER BY name")
    const r = await aplicar([caixa, vendas, produtos, semColuna, semChave])
    expect(r).toMatchObject({ criadas: 0, colunasAdd: 0, indicesCriados: 0, indicesRecriados: 0, travasId: 2, protecoes: 2, indicesPulados: 2 })
    expect(await db.select("SELECT type, name, sql FROM sqlite_master ORDER BY name")).toEqual(antes)
  })

  it('alarga com a coluna nova e acusa chave divergente sem tocar nos dados', async () => {
    const db = await obterBanco()
    await db.execute('INSERT INTO produtos (id, codigo, nome) VALUES (1, $1, $2)', ['A', 'Arroz'])
    const passos: string[] = []
    const r = await sincronizarEstrutura(
      (p) => passos.push(p),
      async () => [{ ...produtos, ddl: [...produtos.ddl, col('preco', 'numeric')], chaves: { ...produtos.chaves, pk: { colunas: ['codigo'] } } }],
    )
    expect(passos).toEqual(['ddlDownload', 'ddlCriando', 'ddlIndices'])
    expect(r.colunasAdd).toBe(1)
    expect(r.pkDivergente).toEqual(['produtos'])
    expect(await db.select('SELECT * FROM produtos')).toEqual([{ id: 1, codigo: 'A', nome: 'Arroz', preco: null }])
  })

  it('um índice único que não cabe nos dados mantém o antigo e conta uma falha', async () => {
    const db = await obterBanco()
    await db.execute('INSERT INTO produtos (id, codigo, nome) VALUES (2, $1, $2)', ['B', 'Arroz'])
    const redefinido: ItemDdl = {
      ...produtos,
      chaves: { unique: [{ nome: 'produtos_nome_idx', colunas: ['nome'] }] },
    }
    const r = await aplicar([redefinido])
    expect(r.indicesFalharam).toBe(1)
    expect(r.indicesRecriados).toBe(0)
    const idx = await db.select<{ name: string; unique: number }>('PRAGMA index_list("produtos")')
    expect(idx.find((i) => i.name === 'produtos_nome_idx')?.unique).toBe(0)
    expect(idx.some((i) => i.name.endsWith('__novo'))).toBe(false)
    // once the data allows it, the redefinition goes through
    await db.execute("UPDATE produtos SET nome = 'Feijão' WHERE id = 2")
    const ok = await aplicar([redefinido])
    expect(ok.indicesRecriados).toBe(1)
    const depois = await db.select<{ name: string; unique: number }>('PRAGMA index_list("produtos")')
    expect(depois.find((i) => i.name === 'produtos_nome_idx')?.unique).toBe(1)
  })

  it('um caixa fechado nunca reabre e a cópia do servidor casa com a linha local', async () => {
    const db = await obterBanco()
    await db.execute("INSERT INTO financeiro_caixa (hibrido_id, pdv_id, status) VALUES (10, 1, 'A')")
    await db.execute("UPDATE financeiro_caixa SET status = ' F ', saldo_fechamento = '50.00' WHERE hibrido_id = 10")
    await db.execute("UPDATE financeiro_caixa SET status = 'A' WHERE hibrido_id = 10")
    await db.execute('UPDATE financeiro_caixa SET saldo_fechamento = NULL WHERE hibrido_id = 10')
    expect(await db.select('SELECT status, saldo_fechamento FROM financeiro_caixa WHERE hibrido_id = 10')).toEqual([
      { status: ' F ', saldo_fechamento: '50.00' },
    ])
    await db.execute("UPDATE financeiro_caixa SET saldo_fechamento = '60.00' WHERE hibrido_id = 10")
    expect(await db.select('SELECT saldo_fechamento FROM financeiro_caixa WHERE hibrido_id = 10')).toEqual([
      { saldo_fechamento: '60.00' },
    ])

    // an open local register and a sale pointing at it
    await db.execute("INSERT INTO financeiro_caixa (hibrido_id, pdv_id, status, pdv_uuid) VALUES (20, 1, 'A', 'u20')")
    await db.execute('INSERT INTO vendas (hibrido_id, pdv_id, caixa_id) VALUES (100, 1, 20)')
    // the server's open copy updates the local row in place
    await db.execute(
      "INSERT INTO financeiro_caixa (id, hibrido_id, pdv_id, status, pdv_uuid) VALUES (900, 20, 1, 'A', 'u20')",
    )
    expect(await db.select('SELECT id, status FROM financeiro_caixa WHERE hibrido_id = 20')).toEqual([
      { id: 900, status: 'A' },
    ])
    // its closed copy removes the local row and detaches the open sales
    await db.execute("INSERT INTO financeiro_caixa (id, hibrido_id, pdv_id, status) VALUES (900, 20, 1, 'F')")
    expect(await db.select('SELECT * FROM financeiro_caixa WHERE hibrido_id = 20')).toEqual([])
    expect(await db.select('SELECT caixa_id FROM vendas WHERE hibrido_id = 100')).toEqual([{ caixa_id: null }])
    // an open copy with no local match is inserted normally
    await db.execute("INSERT INTO financeiro_caixa (id, hibrido_id, pdv_id, status) VALUES (901, 30, 2, 'A')")
    expect(await db.select('SELECT id FROM financeiro_caixa WHERE hibrido_id = 30')).toEqual([{ id: 901 }])
  })

  it('um gatilho que difere só em espaços não é recriado; um diferente é trocado', async () => {
    const db = await obterBanco()
    const sqlDe = async () =>
      (await db.select<{ sql: string }>("SELECT sql FROM sqlite_master WHERE name = 'financeiro_caixa_protege_fechado'"))[0].sql
    const original = await sqlDe()
    await db.execute('DROP TRIGGER financeiro_caixa_protege_fechado')
    await db.execute(original.replace(/\n/g, '\n\n   '))
    const espacado = await sqlDe()
    await aplicar([caixa])
    expect(await sqlDe()).toBe(espacado)
    await db.execute('DROP TRIGGER financeiro_caixa_protege_fechado')
    await db.execute(original.replace("'F'", "'X'"))
    await aplicar([caixa])
    expect(await sqlDe()).toBe(original)
  })

  it.each([
    [
      'a tabela de uma versão antiga',
      'DROP TABLE sincronizacao',
      'CREATE TABLE sincronizacao (id INTEGER PRIMARY KEY AUTOINCREMENT, tipo TEXT NOT NULL, json TEXT NOT NULL, datacriacao TEXT NOT NULL)',
    ],
    ['a tabela sem o índice de status', 'DROP INDEX idx_local_sincronizacao_status', 'SELECT 1'],
  ])('a tabela de saída é completada: %s', async (_, desfazer, antiga) => {
    const db = await obterBanco()
    await db.execute(desfazer)
    await db.execute(antiga)
    await aplicar([caixa])
    const colunas = (await db.select<{ name: string }>('PRAGMA table_info(sincronizacao)')).map((c) => c.name)
    expect(colunas).toEqual(expect.arrayContaining(['status', 'tentativas', 'usuario_id', 'ultimo_erro', 'enviado_em', 'resposta']))
    const indices = (await db.select<{ name: string }>('PRAGMA index_list(sincronizacao)')).map((i) => i.name)
    expect(indices).toContain('idx_local_sincronizacao_status')
  })

  it('uma tabela enviada com as colunas nulas não impede os índices das seguintes', async () => {
    const nula = { item: 'colunas_nulas', ddl: null } as unknown as ItemDdl
    const depois: ItemDdl = {
      item: 'depois_da_nula',
      ddl: [col('id', 'bigint'), col('codigo')],
      chaves: { unique: [{ nome: 'depois_da_nula_codigo_key', colunas: ['codigo'] }] },
    }
    const r = await aplicar([nula, depois])
    expect(r).toMatchObject({ criadas: 1, semColuna: ['colunas_nulas'], indicesCriados: 1, indicesFalharam: 0 })
    const db = await obterBanco()
    const idx = await db.select<{ name: string }>('PRAGMA index_list("depois_da_nula")')
    expect(idx.map((i) => i.name)).toContain('depois_da_nula_codigo_key')
  })

  it('um CREATE TABLE inválido é registrado e interrompe a execução', async () => {
    const ruim: ItemDdl = { item: 'ruim', ddl: [col('a'), col('a')] }
    await expect(aplicar([ruim, { item: 'depois', ddl: [col('x')] }])).rejects.toThrow(
      /^CREATE TABLE de "ruim" falhou: .*duplicate column.*\nSQL: CREATE TABLE IF NOT EXISTS "ruim"/s,
    )
    const db = await obterBanco()
    expect(await db.select("SELECT name FROM sqlite_master WHERE name = 'depois'")).toEqual([])
  })
})

describe('definições baixadas do servidor', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(() => esquecerBancoAberto())

  it('só com o aviso de passos baixa as definições assinadas e cria as tabelas', async () => {
    const passos: string[] = []
    const r = await sincronizarEstrutura((p) => passos.push(p))
    expect(passos).toEqual(['ddlDownload', 'ddlCriando', 'ddlIndices'])
    expect(sim.diario.de('/general/pdv/table/full-ddl')).toHaveLength(1)
    expect(r.criadas).toBeGreaterThan(0)
    const db = await obterBanco()
    const tabelas = (await db.select<{ name: string }>("SELECT name FROM sqlite_master WHERE type = 'table'")).map((l) => l.name)
    expect(tabelas).toEqual(expect.arrayContaining(['empresa', 'pdv', 'sincronizacao']))
  })
})
