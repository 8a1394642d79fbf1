// The price check's service and the local product readers against the real host and the
// simulator: which code goes to the back office, the info mapped for the screen, the
// cost permission, the local search with its filters, the cost and id readers.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco } from '../../dados/sql'
import { definirFonteDaSessao } from '../../seguranca/erpAuth'
import { sessao } from '../../seguranca/sessao'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { consultaProdutoService } from './consultaProdutoService'
import { produtoHelper } from './produtoHelper'

usarHostDeTeste()
const sim = usarSimulador()
const OPERADOR = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }

beforeAll(() => {
  esquecerBancoAberto()
  definirFonteDaSessao(() => ({ email: OPERADOR.email, senha: OPERADOR.senha }))
})

describe('before the first download', () => {
  it('the readers answer nothing, and no ids is not an empty catalogue', async () => {
    expect(await produtoHelper.todosOsIds()).toBeNull()
    expect(await produtoHelper.listasDeBusca()).toEqual({ tabelas: [] })
    expect(await produtoHelper.custo(1, 1)).toBeNull()
    expect(await produtoHelper.buscar({ armazenamento_id: 1, tabela_preco_id: 1 })).toEqual([])
  })
})

describe('on the seeded shop', () => {
  beforeAll(prepararLoja)
  beforeEach(() => sessao.definir(OPERADOR))
  const infos = () => sim.diario.lista().filter((e) => e.caminho.includes('/info/')).map((e) => e.caminho)

  it.each([
    ['a barcode found locally goes by id', '7891234500014', '/inventory/product/1/info/1'],
    ['an unknown code goes as typed, encoded', 'X 9/ç', '/inventory/product/X%209%2F%C3%A7/info/1'],
  ])('%s', async (_n, codigo, caminho) => {
    await consultaProdutoService.consultar(codigo).catch(() => undefined)
    expect(infos()).toEqual([caminho])
  })

  it('maps the info for the screen: the terminal table shown, grades, stock', async () => {
    const c = await consultaProdutoService.consultar('7891234567895')
    expect(c).toMatchObject({ id: 1, descricao: 'Camiseta básica', referencia: 'CB-01', unidade: 'UN', colecao: 'Verão 2026', preco: '39.90', tabela: 'Varejo', tabelaId: 1, empresaId: 1, saldo: '0', condicional: 3 })
    expect(c.tabelas.map((t) => t.id)).toEqual([1, 2])
    expect(c.grades.map((g) => [g.id, g.grade_1, g.grade_2, g.saldo_disponivel])).toEqual([[51, 'Azul', 'M', '4'], [52, 'Preto', 'G', '0']])
    await expect(consultaProdutoService.consultar('  ')).rejects.toThrow('Informe o código do produto.')
    await expect(consultaProdutoService.consultar('999999')).rejects.toThrow('Produto não encontrado.')
  })

  it.each([
    ['an empty object', {}],
    ['an empty list', []],
    ['a bare value', 0],
  ])('a success carrying %s is no product, and the consignments answer no list', async (_n, corpo) => {
    sim.controles.injetar({ caminho: '/inventory/product/1/info/1', status: 200, corpo })
    await expect(consultaProdutoService.consultarPorId(1)).rejects.toThrow('Produto não encontrado.')
    sim.controles.injetar({ caminho: '/inventory/product/1/conditional', status: 200, corpo })
    expect(await consultaProdutoService.condicionaisDoProduto(1, 1)).toEqual([])
  })

  it('the stock in every storage, and none when the request fails', async () => {
    expect(await consultaProdutoService.estoqueNasLojas(1, 51)).toEqual([
      { n_unidade: 'Zelvor Centro', n_estoque: 'Loja', saldo: '4' },
      { n_unidade: 'Zelvor Bairro', n_estoque: 'Loja Bairro', saldo: '6' },
    ])
    sim.controles.injetar({ caminho: '/inventory/product/stock', status: 500, corpo: { error: 'x' } })
    expect(await consultaProdutoService.estoqueNasLojas(1)).toEqual([])
    await expect(consultaProdutoService.condicionaisDoProduto(1, null)).rejects.toThrow('Sem a empresa do armazém não dá para consultar os condicionais.')
    // only the company's pending consignments, of that grade
    expect((await consultaProdutoService.condicionaisDoProduto(1, 1, 51)).map((c) => c.id)).toEqual([310, 311])
    expect((await consultaProdutoService.condicionaisDoProduto(1, 1, 52)).map((c) => c.id)).toEqual([])
    expect((await consultaProdutoService.condicionaisDoProduto(1, 2)).map((c) => c.id)).toEqual([313])
  })

  it('the cost: level 1 sees it, another level without permission does not', async () => {
    expect(await consultaProdutoService.custoNaConsulta(1)).toEqual(expect.any(String))
    expect(await consultaProdutoService.custoNaConsulta(3)).toBeNull()
    sessao.definir({ ...OPERADOR, nivelId: 999 })
    await expect(consultaProdutoService.custoNaConsulta(1)).rejects.toThrow('Sem permissão para ver o custo.')
  })

  it.each([
    ['an id ignores every other filter', { id: 1, descricao: 'nada disso' }, [[1, 'Azul', 'M'], [1, 'Preto', 'G']]],
    ['a description with wildcards between words', { descricao: 'cam bás' }, [[1, 'Azul', 'M'], [1, 'Preto', 'G']]],
    ['an exact description is a prefix', { descricao: 'bás', exata: true }, []],
    ['a variation barcode', { gtin: '7891234500021' }, [[1, 'Preto', 'G']]],
    ['brand, group and collection', { n_grupo: 'vest', n_colecao: 'verão' }, [[1, 'Azul', 'M'], [1, 'Preto', 'G']]],
    ['a product without stock in the storage is not found', { descricao: 'kit' }, []],
  ])('local search: %s', async (_n, filtros, esperado) => {
    const r = await consultaProdutoService.buscaLocal().listar({ armazenamento_id: 1, tabela_preco_id: 1, ...filtros })
    expect(r.map((l) => [l.id, l.grade_1, l.grade_2])).toEqual(esperado)
  })

  it('local search rows carry the grade stock, the price and the names', async () => {
    const [azul] = await produtoHelper.buscar({ armazenamento_id: 1, tabela_preco_id: 1, id: 1 })
    expect(azul).toMatchObject({ saldo_gerencial: '4', valor: '39.90', n_tabela: 'Varejo', n_estoque: 'Loja', n_marca: expect.any(String), n_subgrupo: 'Camisetas', n_grupo: 'Vestuário', gradeamento_id: 51, codigo_fabricante: 'FAB-001' })
    expect(await produtoHelper.buscar({ armazenamento_id: 1, tabela_preco_id: null })).toEqual([])
  })

  it('inactive products only when asked for', async () => {
    await (await obterBanco()).execute('UPDATE produtos SET ativo = 0 WHERE id = 2')
    try {
      expect((await produtoHelper.buscar({ armazenamento_id: 1, tabela_preco_id: 1, descricao: 'queijo' })).length).toBe(0)
      expect((await produtoHelper.buscar({ armazenamento_id: 1, tabela_preco_id: 1, descricao: 'queijo', ativo: [true, false] })).length).toBe(1)
    } finally {
      await (await obterBanco()).execute('UPDATE produtos SET ativo = 1 WHERE id = 2')
    }
  })

  it('two requests for the same storage and product give one entry per key', async () => {
    const m = await consultaProdutoService.saldosLocais([{ armazemId: 1, produtoIds: [1, 2] }, { armazemId: 1, produtoIds: [2] }, { armazemId: null, produtoIds: [1] }])
    expect([...m.entries()].sort()).toEqual([['1:1:51', '4'], ['1:1:52', '0'], ['1:2:0', '12.350']])
    expect((await produtoHelper.todosOsIds())?.length).toBeGreaterThan(3)
    expect((await produtoHelper.listasDeBusca()).tabelas.map((t) => t.descricao)).toEqual(['Atacado', 'Varejo'])
  })
})
