// The lookup order, refusals and price data of the scanner's search on the seeded shop,
// through the real host; the pictures from the real image store; and, on a catalogue of
// 200,000 products, the query plans of every lookup (no full scan of a large table).
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { pdvStore } from '../../dados/pdv'
import { esquecerBancoAberto, obterBanco } from '../../dados/sql'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { prepararLoja } from '../../testes/lojaDeTeste'
import { produtoHelper } from '../../cadastros/produtos/produtoHelper'
import { liberacaoHelper } from '../../seguranca/liberacao/liberacaoHelper'
import { anexarCampanhas, checkoutHelper } from '../checkoutHelper'
import { checkoutService, type ResultadoDaBusca } from './checkoutService'

// Every native command the code asks for still goes to the test host; the record only
// shows which were asked (outside the program there must be none).
const pedidos = vi.hoisted(() => [] as string[])
vi.mock('../../shell/host', async (original) => {
  const real = await original<typeof import('../../shell/host')>()
  return { ...real, invocar: (nome: string, args?: Record<string, unknown>) => (pedidos.push(nome), real.invocar(nome, args)) }
})

const host = usarHostDeTeste()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)

const resumo = (r: ResultadoDaBusca) =>
  r.tipo === 'um' ? ['um', r.produto.produto_id, r.produto.grade_id]
  : r.tipo === 'varios' ? ['varios', r.produtos.map((p) => [p.produto_id, p.grade_id])]
  : r.tipo === 'foraDaVenda' ? ['fora', r.motivo, r.produto]
  : ['nenhum']

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
  // A product whose own barcode is product 1's second variation barcode, one not released for sale.
  await sql(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id) VALUES
    (5, 'Outro com o mesmo código', '7891234500021', 1, 1, 1), (6, ' Vela ', '7890000000048', 1, 0, 1), (123, 'Cento e vinte e três', NULL, 1, 1, 1), (12, 'Doze', '12', 1, 1, 1)`)
  await sql('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES (15, 5, 1), (16, 123, 1), (17, 12, 1)')
  await sql("INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor) VALUES (35, 15, 1, '1.00'), (36, 16, 1, '2.00'), (37, 17, 1, '3.00')")
})

describe('search order and refusals', () => {
  it.each([
    ["a product's own barcode lists its variations", '7891234567895', ['varios', [[1, 51], [1, 52]]]],
    ["a variation's barcode is that variation", '7891234500014', ['um', 1, 51]],
    ["a variation's barcode wins over another product's own", '7891234500021', ['um', 1, 52]],
    ['an id when no barcode matches', '123', ['um', 123, null]],
    ['a barcode before an id', '12', ['um', 12, null]],
    ['no id with a leading zero', '0123', ['nenhum']],
    ['the internal code of a product (digits 2 to 7)', '80000123', ['um', 12, null]],
    ['the internal code of a variation', '90000521', ['um', 1, 52]],
    ['an inactive product by barcode', '7890000000024', ['fora', 'inativo', '3 Caneca esmaltada']],
    ['an inactive product by id', '3', ['fora', 'inativo', '3 Caneca esmaltada']],
    ['a product not released for sale', '7890000000048', ['fora', 'naoVende', '6 Vela']],
    ['an unknown code', '999999999', ['nenhum']],
    ['blanks', '   ', ['nenhum']],
  ])('%s', async (_n, codigo, esperado) => {
    expect(resumo(await checkoutService.buscar(codigo))).toEqual(esperado)
  })

  it('a found product carries its price block, unit, variation text and fiscal data', async () => {
    const r = await checkoutService.buscar('7891234500014')
    if (r.tipo !== 'um') throw new Error(r.tipo)
    expect(r.produto).toMatchObject({
      produto_id: 1,
      descricao: 'Camiseta básica',
      referencia: 'CB-01',
      gtin: '7891234567895',
      unidade: 'UN',
      unidade_id: 1,
      fracionavel: false,
      valor_unitario: '39.90',
      grade_id: 51,
      grade: 'Azul · M',
      tipo_produto: 'P',
      requisitar_referencia: false,
      ncm: '61091000',
      custo_unitario: expect.any(String),
      preco: { valor: '39.90', valor_promocional: '34.90', acima_de: '3', valor_acima: '36.90', clube: '35.90', cashback: '2', cashback_permitido: true, atacarejo: '33.00' },
    })
    const queijo = await checkoutService.buscar('2')
    if (queijo.tipo !== 'um') throw new Error(queijo.tipo)
    expect(queijo.produto).toMatchObject({ fracionavel: true, preco: { clube: null, cashback: '1', cashback_permitido: false } })
  })

  // Customers 13 and 3 of the seed: one in the club, one not. 51 and 52 are product 1's
  // variations (4 and 0 in stock), 2 has no variations, 123 no stock row.
  it.each([
    ['a variation, a club customer', '7891234500014', 13, 51, { id: 13, clube: true }],
    ['a variation out of stock, a customer outside the club', '7891234500021', 3, 52, { id: 3, clube: false }],
    ['no variations, no customer', '2', null, null, undefined],
    ['no stock row', '123', 13, null, { id: 13, clube: true }],
  ] as const)('the lookup brings the stock and the club standing: %s', async (_n, codigo, cliente, grade, clube) => {
    const r = await checkoutService.buscar(codigo, null, cliente)
    if (r.tipo !== 'um') throw new Error(r.tipo)
    // the same figure as the stock reader's own
    const [saldo] = (await produtoHelper.saldos(1, [r.produto.produto_id])).filter((s) => s.grade_id === grade)
    expect(r.produto.saldoNoArmazem).toEqual({ armazemId: 1, saldo: saldo?.saldo ?? null })
    if (cliente === 13 && codigo !== '123') expect(saldo).toBeDefined()
    expect(r.produto.clienteDaBusca).toEqual(clube)
  })

  it.each([
    ['sells without stock', 'UPDATE parametros_venda SET venda_sem_estoque = 1', true],
    ['asks for stock', 'UPDATE parametros_venda SET venda_sem_estoque = 0', false],
    ['no parameters row: sells without stock', 'DELETE FROM parametros_venda', true],
  ] as const)('the lookup brings the shop’s stock rule as the sale parameters read it: %s', async (_n, mudanca, esperado) => {
    const [antes] = await (await obterBanco()).select<Record<string, unknown>>('SELECT * FROM parametros_venda')
    await sql(mudanca)
    try {
      const r = await checkoutService.buscar('2')
      if (r.tipo !== 'um') throw new Error(r.tipo)
      expect(r.produto.vendaSemEstoqueDaBusca).toBe(esperado)
      expect((await liberacaoHelper.parametros()).vendaSemEstoque).toBe(esperado)
    } finally {
      await sql('DELETE FROM parametros_venda')
      const colunas = Object.keys(antes)
      await sql(`INSERT INTO parametros_venda (${colunas.join(', ')}) VALUES (${colunas.map((_, i) => '$' + (i + 1)).join(', ')})`, Object.values(antes))
    }
  })

  it('a campaign bound to stock is decided from the lookup: two questions in all, asked together', async () => {
    // as in the program: the terminal row held by its store, the table shapes read once
    await pdvStore.carregar()
    await checkoutService.buscar('7891234500014', null, 1)
    const canal = (globalThis as Record<string, unknown>).__lumeno as { invoke(n: string, a?: unknown): Promise<unknown> }
    const perguntas: string[] = []
    ;(globalThis as Record<string, unknown>).__lumeno = {
      async invoke(nome: string, args?: unknown) {
        perguntas.push(nome + ' ' + String((args as { query?: string })?.query ?? '').slice(0, 60))
        try {
          return await canal.invoke(nome, args)
        } finally {
          perguntas.push('resposta')
        }
      },
    }
    try {
      // The store cashback lasts while there is stock: 51 has 4, 52 none.
      const comEstoque = await checkoutService.buscar('7891234500014', null, 1)
      // both out before either answer: the scan waits on one round trip
      expect(perguntas).toEqual([
        expect.stringMatching(/^plugin:sql\|select WITH alvo/),
        expect.stringMatching(/^plugin:sql\|select SELECT p\."id"/),
        'resposta',
        'resposta',
      ])
      const semEstoque = await checkoutService.buscar('7891234500021', null, 1)
      const ids = (r: ResultadoDaBusca) => (r.tipo === 'um' ? (r.produto.preco?.promocoes ?? []).map((c: { id: number }) => c.id) : null)
      expect(ids(comEstoque)).toContain(103)
      expect(ids(semEstoque)).not.toContain(103)
    } finally {
      ;(globalThis as Record<string, unknown>).__lumeno = canal
      pdvStore.limpar()
    }
  })

  it.each([
    ['a variation barcode', '7891234500014'],
    ['a variation barcode that is also another product’s own', '7891234500021'],
    ['a product barcode with variations', '7891234567895'],
    ['a product barcode', '7890000000017'],
  ])('the campaigns asked beside the lookup are those of what it found: %s', async (_n, codigo) => {
    const [junto, depois] = await campanhasDosAchados(await checkoutService.buscar(codigo, null, 1))
    expect(junto.length).toBeGreaterThan(0)
    expect(junto).toEqual(depois)
  })

  it('without the customers table the product is still found, and its club standing is left to be asked', async () => {
    await sql('ALTER TABLE pessoas RENAME TO pessoas_fora')
    try {
      const r = await checkoutService.buscar('7891234500014', null, 1)
      if (r.tipo !== 'um') throw new Error(r.tipo)
      expect([r.produto.grade_id, r.produto.clienteDaBusca, r.produto.saldoNoArmazem, r.produto.vendaSemEstoqueDaBusca]).toEqual([51, undefined, undefined, undefined])
    } finally {
      await sql('ALTER TABLE pessoas_fora RENAME TO pessoas')
    }
  })

  it('in another table the price is that table’s; without a price row it is 0', async () => {
    const r = await checkoutService.buscar('7891234500014', 2)
    expect(r.tipo === 'um' && r.produto.valor_unitario).toBe('33.00')
    const semPreco = await checkoutService.buscar('123', 2)
    expect(semPreco.tipo === 'um' && semPreco.produto.valor_unitario).toBe('0')
  })

  it('the chosen product of a dialog, by variation or by id', async () => {
    expect((await checkoutService.escolhido({ id: 1, gradeamento_id: 52 }))?.grade_id).toBe(52)
    expect((await checkoutService.escolhido({ id: 123, gradeamento_id: null }))?.produto_id).toBe(123)
    expect(await checkoutService.escolhido({ id: 3 })).toBeNull()
    expect(await checkoutService.escolhido({ id: 5, gradeamento_id: 52 })).toBeNull()
  })

  it('kit components in order with their kit-table prices', async () => {
    expect(await checkoutHelper.componentesDoKit(4, 1, 1)).toEqual([
      { produtosKitsId: 61, produto_id: 2, quantidade: '0.5', valor: '10.00' },
      { produtosKitsId: 62, produto_id: 1, quantidade: '1', valor: '15.00' },
    ])
    expect(await checkoutHelper.componentesDoKit(4, 1, 2)).toEqual([
      { produtosKitsId: 61, produto_id: 2, quantidade: '0.5', valor: null },
      { produtosKitsId: 62, produto_id: 1, quantidade: '1', valor: null },
    ])
  })
})

describe('scanner reading', () => {
  it.each([
    ['plain', '7891234567895', { codigo: '7891234567895', quantidade: '1', totalEtiqueta: null }],
    ['multiplier', '3*7891234567895', { codigo: '7891234567895', quantidade: '3', totalEtiqueta: null }],
    ['decimal comma multiplier', '1,5x123', { codigo: '123', quantidade: '1.5', totalEtiqueta: null }],
    ['multiplier over the limit', '1000000*123', null],
  ])('%s', (_n, texto, esperado) => expect(checkoutService.interpretar(texto)).toEqual(esperado))

  it.each([
    ['no label: the reading', { codigo: 'x', quantidade: '2', totalEtiqueta: null }, '0', '2'],
    ['a price label over the unit price, 3 places', { codigo: 'x', quantidade: '1', totalEtiqueta: '10.00' }, '3.00', '3.333'],
    ['a price label and no price', { codigo: 'x', quantidade: '1', totalEtiqueta: '10.00' }, '0', null],
  ])('quantity: %s', (_n, leitura, unitario, esperado) =>
    expect(checkoutService.quantidadeDoItem(leitura, { valor_unitario: unitario })).toBe(esperado),
  )
})

describe('product picture', () => {
  const pasta = (id: number) => join(host.base, 'img', String(id).padStart(8, '0'))
  it.each([
    ['the first name in code order, png', 7001, ['001_b.jpg', '000_a.png'], '000_a.png', 'image/png'],
    ['upper case before lower case', 7002, ['a.png', 'B.WEBP'], 'B.WEBP', 'image/webp'],
    ['no extension', 7003, ['imagem'], 'imagem', 'image/jpeg'],
    ['gif reads as jpeg', 7004, ['foto.gif'], 'foto.gif', 'image/jpeg'],
  ])('%s', async (_n, id, nomes, primeiro, tipo) => {
    mkdirSync(pasta(id), { recursive: true })
    for (const n of nomes) writeFileSync(join(pasta(id), n), n)
    expect(await checkoutService.imagem(id)).toBe(`data:${tipo};base64,` + Buffer.from(primeiro).toString('base64'))
  })

  it('no folder, or an id below 1, answers none', async () => {
    expect(await checkoutService.imagem(7999)).toBeNull()
    expect(await checkoutService.imagem(0)).toBeNull()
  })

  it('outside the program it asks the host nothing; inside, the same call reads the picture', async () => {
    mkdirSync(pasta(7005), { recursive: true })
    writeFileSync(join(pasta(7005), 'a.png'), 'a')
    pedidos.length = 0
    expect(await checkoutService.imagem(7005)).toBe('data:image/png;base64,' + Buffer.from('a').toString('base64'))
    expect(pedidos).toEqual(['img_listar', 'img_ler'])
    pedidos.length = 0
    const canal = (globalThis as Record<string, unknown>).__lumeno
    delete (globalThis as Record<string, unknown>).__lumeno
    try {
      expect(await checkoutService.imagem(7005)).toBeNull()
      expect(pedidos).toEqual([])
    } finally {
      ;(globalThis as Record<string, unknown>).__lumeno = canal
    }
  })
})

describe('on 200,000 products', () => {
  const consultas: { query: string; values: unknown[] }[] = []
  let original: { invoke(n: string, a?: unknown): Promise<unknown> }
  beforeAll(async () => {
    const serie = 'WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 200999)'
    await sql(`${serie} INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id) SELECT i, 'Produto ' || i, printf('789%010d', i), 1, 1, 1 FROM n`)
    await sql(`${serie} INSERT INTO produtos_empresa (id, produto_id, empresa_id) SELECT i, i, 1 FROM n`)
    await sql(`${serie} INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor) SELECT i, i, 1, '9.90' FROM n`)
    await sql(`${serie} INSERT INTO produtos_gradeamento (id, produto_id, grade_item_id, grade_item2_id, gtin, gtin_grade, ativo)
      SELECT i, i, 41, 43, printf('780%010d', i), printf('781%010d', i), 1 FROM n WHERE i % 4 = 0`)
    await sql(`${serie} INSERT INTO produtos_estoque (id, produto_empresa_id, produto_armazenamento_id, saldo_gerencial, saldo_contabil) SELECT i, i, 1, i % 40, i % 40 FROM n`)
    await sql(`${serie} INSERT INTO produtos_estoque_grade (id, produto_estoque_id, produto_gradeamento_id, saldo_gerencial, saldo_contabil) SELECT i, i, i, 3, 3 FROM n WHERE i % 4 = 0`)
    // Every 10th product in the seeded item campaign, every 25th in the grid campaign, as in a real shop.
    await sql(`${serie} INSERT INTO promocao_itens (id, promocao_id, produto_id, grade_id, ativo)
      SELECT i, CASE WHEN i % 25 = 0 THEN 102 ELSE 101 END, i, NULL, 1 FROM n WHERE i % 10 = 0 OR i % 25 = 0`)
    // The grid campaign of the seed runs from 08:00 to 22:00: without its hours these cases
    // do not depend on the time they run at.
    await sql(`UPDATE promocao SET dados = json_remove(dados, '$.vigencia.horario') WHERE id = 102`)
    await sql('ANALYZE')
    original = (globalThis as Record<string, unknown>).__lumeno as typeof original
    ;(globalThis as Record<string, unknown>).__lumeno = {
      invoke(nome: string, args?: unknown) {
        if (nome === 'plugin:sql|select') consultas.push(args as { query: string; values: unknown[] })
        return original.invoke(nome, args)
      },
    }
  }, 120_000)
  afterAll(() => {
    ;(globalThis as Record<string, unknown>).__lumeno = original
  })

  it.each([
    ['a product barcode', '7890000150000', 'um'],
    ['a variation barcode', '7800000150000', 'um'],
    ['a variation grade barcode', '7810000150000', 'um'],
    ['an id', '150001', 'um'],
    ['an internal code', '81500019', 'um'],
    ['a code that matches nothing', '7770000000000', 'nenhum'],
  ])('%s: found, and no large table read whole', async (_n, codigo, tipo) => {
    consultas.length = 0
    expect((await checkoutService.buscar(codigo)).tipo).toBe(tipo)
    expect(consultas.length).toBeGreaterThan(0)
    const grandes = /\b(produtos|produtos_gradeamento|produtos_empresa|produtos_preco_venda|produtos_estoque|produtos_estoque_grade|promocao_itens)\b/
    for (const c of consultas) {
      const plano = await original.invoke('plugin:sql|select', { ...((await obterDb()) as object), query: 'EXPLAIN QUERY PLAN ' + c.query, values: c.values })
      const apelidos = tabelasPorApelido(c.query)
      const varreduras = (plano as { detail: string }[])
        .map((l) => l.detail)
        .filter((d) => /^SCAN /.test(d) && grandes.test(apelidos.get(d.replace(/^SCAN /, '').split(' ')[0]) ?? ''))
      expect(varreduras, c.query).toEqual([])
    }
  })

  it.each([
    ['a product barcode', '7890000150000'],
    ['a variation barcode', '7800000150000'],
    ['a variation grade barcode', '7810000150000'],
  ])('%s: the campaigns asked beside the lookup are those of the product found', async (_n, codigo) => {
    const [junto, depois] = await campanhasDosAchados(await checkoutService.buscar(codigo))
    // 150000 is listed in the grid campaign's items
    expect(junto).toEqual([expect.arrayContaining([102])])
    expect(junto).toEqual(depois)
  })
})

// The campaign ids of each found product, and the same products' campaigns read after the lookup.
async function campanhasDosAchados(r: ResultadoDaBusca): Promise<[number[][], number[][]]> {
  const achados = r.tipo === 'um' ? [r.produto] : r.tipo === 'varios' ? r.produtos : []
  const ids = (ps: typeof achados) => ps.map((p) => (p.preco?.promocoes ?? []).map((c: { id: number }) => c.id))
  return [ids(achados), ids(await anexarCampanhas(achados, 1, 1))]
}

// Query plans name a table by its alias: the alias → table pairs of FROM and JOIN.
function tabelasPorApelido(query: string): Map<string, string> {
  const m = new Map<string, string>()
  for (const [, tabela, apelido] of query.matchAll(/\b(?:FROM|JOIN)\s+([a-z_]+)(?:\s+(?:AS\s+)?(?!ON\b|WHERE\b|JOIN\b|LEFT\b|ORDER\b|UNION\b)([a-z_0-9]+))?/gi)) {
    m.set(tabela, tabela)
    if (apelido) m.set(apelido, tabela)
  }
  return m
}

// The plugin's database handle name, as the SQL layer loaded it.
async function obterDb(): Promise<{ db: string }> {
  const url = await ((globalThis as Record<string, unknown>).__lumeno as { invoke(n: string): Promise<string> }).invoke('database_url')
  return { db: url }
}
