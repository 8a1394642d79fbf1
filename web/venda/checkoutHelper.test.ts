// Campaign reading and attachment against the real host and SQLite: before the promotion
// tables exist, on the seeded tables, on older column layouts, and with a real failure.
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { carregarSemente, inserir, linhasDaSemente } from '../testes/sementeDaVenda'
import { esquecerBancoAberto, obterBanco } from '../dados/sql'
import { logger } from '../shell/logger'
import { anexarCampanhas, checkoutHelper } from './checkoutHelper'
import { lerCampanha, type CampanhaDoProduto } from './campanhas'

usarHostDeTeste()
beforeAll(() => esquecerBancoAberto())
afterEach(() => vi.restoreAllMocks())

const CONTEXTO = 'checkoutHelper.campanhasCadastradas'
// A Tuesday morning inside every seeded window.
const manha = new Date(2026, 2, 10, 10, 0)

const produto = (produto_id: number, grade_id: number | null, preco: ({ promocoes?: CampanhaDoProduto[] } & Record<string, unknown>) | null = { valor: '10' }) => ({ produto_id, grade_id, preco })
const idsAnexados = async (produtos: ReturnType<typeof produto>[], empresa = 1, tabela: number | null = 1, agora = manha) =>
  (await anexarCampanhas(produtos, empresa, tabela, agora)).map((p) => (p.preco?.promocoes as { id: number }[] | undefined)?.map((c) => c.id))

describe('before the promotion tables exist', () => {
  it('answers the empty result and logs nothing', async () => {
    const log = vi.spyOn(logger, 'general')
    const r = await checkoutHelper.campanhasCadastradas(1, [1])
    expect(r).toEqual({ linhas: [], itens: new Map(), empresas: new Map() })
    expect(await idsAnexados([produto(1, 51)])).toEqual([[]])
    expect(log).not.toHaveBeenCalled()
  })
})

describe('on the seeded tables', () => {
  beforeAll(async () => {
    await carregarSemente()
    const campanha = linhasDaSemente('promocao')[0]
    // Inactive at each level, and a null `ativo` that counts as active.
    await inserir('promocao', [
      { ...campanha, id: 104, ativo: false },
      { ...campanha, id: 105 },
      { ...campanha, id: 106, ativo: null },
    ])
    await inserir('promocao_tabelas', [
      { id: 114, promocao_id: 104, tabela_id: 1, ativo: true },
      { id: 115, promocao_id: 105, tabela_id: 1, ativo: false },
      { id: 116, promocao_id: 106, tabela_id: 1, ativo: null },
      { id: 117, promocao_id: 106, tabela_id: 2, ativo: true },
    ])
    await inserir('promocao_empresas', [
      { id: 126, promocao_id: 106, empresa_id: 2, ativo: true },
      { id: 127, promocao_id: 106, empresa_id: 3, ativo: false },
    ])
    await inserir('promocao_itens', [
      { id: 136, promocao_id: 106, produto_id: 2, grade_id: null, ativo: null },
      { id: 137, promocao_id: 106, produto_id: 1, grade_id: null, ativo: false },
      { id: 138, promocao_id: 106, produto_id: 4, grade_id: null, ativo: true },
    ])
  })

  it('reads the active campaigns of the table with their companies and the given products', async () => {
    const r = await checkoutHelper.campanhasCadastradas(1, [1, 2, 1])
    expect(r.linhas.map((l) => l.id)).toEqual([101, 102, 103, 106])
    expect(lerCampanha(r.linhas[1])).toMatchObject({ versao: 2, regra: { tipo: 'leve_pague' } })
    expect(r.empresas).toEqual(new Map([[101, [1]], [102, [1]], [103, [1]], [106, [2]]]))
    expect(r.itens).toEqual(
      new Map([
        [101, [{ produto_id: 1, grade_id: null }]],
        [102, [{ produto_id: 1, grade_id: 51 }]],
        [103, [{ produto_id: 2, grade_id: null }]],
        [106, [{ produto_id: 2, grade_id: null }]],
      ]),
    )
  })

  it.each([
    ['another table', 2, [2], [106], 1],
    ['a table without campaigns', 9, [1], [], 0],
    ['no products given', 1, [], [101, 102, 103, 106], 0],
  ])('%s', async (_caso, tabela, produtos, campanhas, itens) => {
    const r = await checkoutHelper.campanhasCadastradas(tabela, produtos)
    expect(r.linhas.map((l) => l.id)).toEqual(campanhas)
    expect(r.itens.size).toBe(itens)
  })

  it.each([
    ['a listed variation with stock gets every campaign, newest first', produto(1, 51), [103, 102, 101]],
    ['a variation without stock loses the stock campaign; the other variation is not listed', produto(1, 52), [101]],
    ['a product listed in an "except" campaign', produto(2, null), []],
    ['a product with no balance counts as in stock', produto(4, null), [103]],
    ['a product outside every campaign', produto(1, 51, { valor: '10', ignorar_campanhas: true }), []],
  ])('attaching: %s', async (_caso, p, esperado) => {
    expect(await idsAnexados([p])).toEqual([esperado])
  })

  it('attaching keeps the validity of each campaign and leaves a product without a price block alone', async () => {
    const [com, sem] = await anexarCampanhas([produto(1, 51), produto(1, 51, null)], 1, 1, manha)
    expect(com.preco?.promocoes?.map((c) => c.validade)).toEqual([
      { tipo: 'estoque' },
      { tipo: 'ate', data: '2030-12-31', hora: '22:00' },
      { tipo: 'sem_fim' },
    ])
    expect(com.preco?.valor).toBe('10')
    expect(sem).toEqual(produto(1, 51, null))
  })

  it.each([
    ['at the end hour of a campaign', 1, produto(1, 51), new Date(2026, 2, 10, 22, 0), [103, 101]],
    ['for a company whose campaign does not list the product', 2, produto(1, 51), manha, []],
    ['for a company whose campaign lists the product', 2, produto(4, null), manha, [106]],
  ])('attaching %s', async (_caso, empresa, p, agora, esperado) => {
    expect(await idsAnexados([p], empresa, 1, agora)).toEqual([esperado])
  })

  describe('older column layouts of the items table', () => {
    const recriar = async (colunas: string, linhas: Record<string, unknown>[]) => {
      const db = await obterBanco()
      await db.execute('DROP TABLE promocao_itens')
      await db.execute(`CREATE TABLE promocao_itens (id INTEGER, promocao_id INTEGER, produto_id INTEGER${colunas}, ativo INTEGER)`)
      await inserir('promocao_itens', linhas)
    }

    it.each([
      ['the grid column under its older name', ', produto_gradeamento_id INTEGER', [{ produto_gradeamento_id: 52 }], [52]],
      ['both columns: the first that is set', ', grade_id INTEGER, produto_gradeamento_id INTEGER', [{ grade_id: 51, produto_gradeamento_id: 52 }, { grade_id: null, produto_gradeamento_id: 52 }], [51, 52]],
      ['no variation column', '', [{}], [null]],
    ])('%s', async (_caso, colunas, variacoes, esperado) => {
      await recriar(colunas, variacoes.map((v, i) => ({ id: 200 + i, promocao_id: 101, produto_id: 1, ativo: 1, ...v })))
      const r = await checkoutHelper.campanhasCadastradas(1, [1])
      expect(r.itens.get(101)?.map((i) => i.grade_id)).toEqual(esperado)
    })

    it('a campaigns table without the data column reads version 1 rows', async () => {
      const db = await obterBanco()
      await db.execute('ALTER TABLE promocao DROP COLUMN dados')
      const r = await checkoutHelper.campanhasCadastradas(1, [1])
      expect(r.linhas.map((l) => l.id)).toEqual([101, 102, 103, 106])
      expect(r.linhas.every((l) => !('dados' in l))).toBe(true)
      expect(lerCampanha(r.linhas[0])).toMatchObject({ versao: 1, regra: { tipo: 'percentual', percentual: '10' }, vigencia: { tipo: 'sem_fim' } })
      expect(lerCampanha(r.linhas[1]).regra).toBeNull()
    })

    it('a missing column of a filter answers empty without a log', async () => {
      const log = vi.spyOn(logger, 'general')
      const db = await obterBanco()
      await db.execute('ALTER TABLE promocao_empresas DROP COLUMN ativo')
      expect((await checkoutHelper.campanhasCadastradas(1, [1])).linhas).toEqual([])
      expect(log).not.toHaveBeenCalled()
    })

    it('any other failure is logged under its context and answers empty', async () => {
      const log = vi.spyOn(logger, 'general').mockResolvedValue(undefined)
      const db = await obterBanco()
      await db.execute('DROP TABLE promocao_empresas')
      // A company filter that fails while it runs, as a damaged row would.
      await db.execute("CREATE VIEW promocao_empresas AS SELECT 101 AS promocao_id, 1 AS empresa_id, json_extract('{', '$') AS ativo")
      const r = await checkoutHelper.campanhasCadastradas(1, [1])
      expect(r).toEqual({ linhas: [], itens: new Map(), empresas: new Map() })
      expect(log).toHaveBeenCalledTimes(1)
      expect(log.mock.calls[0][0]).toBe(CONTEXTO)
      expect(String(log.mock.calls[0][1])).toMatch(/json/i)
    })
  })
})
