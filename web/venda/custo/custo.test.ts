// The cost of an open sale from its stored lines (real SQLite in the test host) and the
// item history's queries against the simulator's record of saved sales.
import { beforeAll, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco } from '../../dados/sql'
import { definirFonteDaSessao } from '../../seguranca/erpAuth'
import { sessao } from '../../seguranca/sessao'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { prepararLoja } from '../../testes/lojaDeTeste'
import { inserir } from '../../testes/sementeDaVenda'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { vendaConsultaService } from '../consulta/vendaConsultaService'
import { itemHelper } from '../itemHelper'
import { custoDasLinhas } from '../itens/custoDaOperacao'
import { itemService } from '../itens/itemService'
import { barraDaMargem } from './DialogoCustoDaOperacao'
import { chaveDoFiltro, filtroDoHistorico, lerCodigoDoProduto, totaisDoHistorico } from './regrasDoHistorico'

const linha = (descricao: string, vl_produtos: unknown, vl_custo: unknown) => ({ produto_id: 1, descricao, vl_produtos, vl_custo })

describe('cost of the operation', () => {
  it.each([
    ['a line with cost 0: margin 100.0, no markup', [linha('A', '10', '0')], { venda: '10.00', custo: '0.00', lucro: '10.00', margem: '100.0', markup: null }],
    ['a line sold below cost: negative profit and margin', [linha('A', '10', '12.5')], { venda: '10.00', custo: '12.50', lucro: '-2.50', margem: '-25.0', markup: '-20.0' }],
    ['lines without a stored cost cost 0.00', [linha('A', '10', null), linha('B', '5.5', '')], { venda: '15.50', custo: '0.00', lucro: '15.50', margem: '100.0', markup: null }],
    ['a line without a price sells for 0.00: no margin, the whole cost lost', [linha('A', null, '3')], { venda: '0.00', custo: '3.00', lucro: '-3.00', margem: null, markup: '-100.0' }],
    ['half away from zero at one place', [linha('A', '3', '1')], { venda: '3.00', custo: '1.00', lucro: '2.00', margem: '66.7', markup: '200.0' }],
    ['totals are the same sums, exactly', [linha('A', '0.10', '0.05'), linha('B', '0.20', '0.05')], { venda: '0.30', custo: '0.10', lucro: '0.20', margem: '66.7', markup: '200.0' }],
  ])('%s', (_n, linhas, total) => {
    expect(custoDasLinhas(linhas).total).toEqual(total)
  })

  it('each line keeps its own figures', () => {
    const r = custoDasLinhas([linha('A', '39.90', '18.40'), linha('B', '10', '12')])
    expect(r.itens.map((i) => [i.descricao, i.lucro, i.margem, i.markup])).toEqual([
      ['A', '21.50', '53.9', '116.8'],
      ['B', '-2.00', '-20.0', '-16.7'],
    ])
  })

  it.each([
    [null, 0, false],
    ['53.9', 53.9, false],
    ['140.0', 100, false],
    ['-20.0', 100, true],
    ['0.0', 0, false],
  ] as const)('the margin bar of %s', (m, largura, vermelha) => {
    expect(barraDaMargem(m)).toEqual({ largura, vermelha })
  })
})

describe('item history rules', () => {
  const abril = { dataInicio: new Date(2026, 3, 1, 12), dataFinal: new Date(2026, 3, 30, 12) }
  it.each([
    ['no product, no query', null, 'cliente', 7, abril, null],
    ['no start, no query', 3, 'todos', 7, { dataInicio: null, dataFinal: null }, null],
    ['the sale’s customer', 3, 'cliente', 7, abril, { produtoId: 3, clienteId: 7, desde: '2026-04-01', ate: '2026-04-30' }],
    ['all customers carry no customer', 3, 'todos', 7, abril, { produtoId: 3, desde: '2026-04-01', ate: '2026-04-30' }],
    ['an open end', 3, 'todos', null, { dataInicio: abril.dataInicio, dataFinal: null }, { produtoId: 3, desde: '2026-04-01' }],
  ] as const)('%s', (_n, produto, escopo, cliente, intervalo, esperado) => {
    expect(filtroDoHistorico(produto, escopo, cliente, intervalo)).toEqual(esperado)
  })

  it('switching the scope makes a different query', () => {
    const a = filtroDoHistorico(3, 'cliente', 7, abril)!
    const b = filtroDoHistorico(3, 'todos', 7, abril)!
    expect(chaveDoFiltro(a)).not.toBe(chaveDoFiltro(b))
    expect(chaveDoFiltro(a)).toBe(chaveDoFiltro(filtroDoHistorico(3, 'cliente', 7, { ...abril })!))
  })

  it.each([
    ['12', 12],
    [' 7 ', 7],
    ['0', null],
    ['', null],
    ['1.5', null],
    ['-3', null],
  ])('the typed code %j reads as %j', (texto, esperado) => expect(lerCodigoDoProduto(texto)).toBe(esperado))

  it('footer: the number of sales, the quantities and the totals', () => {
    const l = (quantidade: unknown, vl_produtos: unknown) => ({ id: 1, documento: 1, data_emissao: '', cliente_id: 1, n_cliente: null, quantidade, valor_final: 0, vl_produtos, n_unidade: null, n_vendedor: null })
    expect(totaisDoHistorico([l('2', '79.80'), l(1.5, 10), l(null, null)])).toEqual({ vendas: 3, quantidade: '3.5', total: '89.80' })
  })
})

describe('against the test host and the simulator', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    esquecerBancoAberto()
    await prepararLoja()
    definirFonteDaSessao(() => ({ email: 'demo@zelvor.dev', senha: 'demo1234' }))
    sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 2, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  })

  it('the stored lines of a sale, by description, give the operation’s cost', async () => {
    await inserir('venda_itens', [
      { hibrido_id: 9001, hibrido_venda_id: 501, sequencia: 1, produto_id: 2, descricao: 'Queijo minas', vl_produtos: '119.80', vl_custo: '62.50' },
      { hibrido_id: 9002, hibrido_venda_id: 501, sequencia: 2, produto_id: 1, descricao: 'Camiseta básica', vl_produtos: '39.90', vl_custo: '18.4' },
      { hibrido_id: 9003, hibrido_venda_id: 502, sequencia: 1, produto_id: 3, descricao: 'Outra venda', vl_produtos: '1', vl_custo: '1' },
    ])
    expect((await itemHelper.linhasDeCusto(501)).map((l) => l.descricao)).toEqual(['Camiseta básica', 'Queijo minas'])
    const r = await itemService.custoDaOperacao(501)
    expect(r.total).toEqual({ venda: '159.70', custo: '80.90', lucro: '78.80', margem: '49.3', markup: '97.4' })
    expect(await itemService.custoDaOperacao(777)).toEqual({ itens: [], total: { venda: '0.00', custo: '0.00', lucro: '0.00', margem: null, markup: null } })
  })

  it('a sale table without the cost column answers no lines', async () => {
    const db = await obterBanco()
    await db.execute('ALTER TABLE venda_itens RENAME COLUMN vl_custo TO vl_custo_antigo')
    try {
      expect(await itemHelper.linhasDeCusto(501)).toEqual([])
    } finally {
      await db.execute('ALTER TABLE venda_itens RENAME COLUMN vl_custo_antigo TO vl_custo')
    }
  })

  // the simulator dates its record in the shop's zone
  const haDias = (n: number) => {
    const [a, m, d] = new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Sao_Paulo' }).format(new Date()).split('-').map(Number)
    const x = new Date(Date.UTC(a, m - 1, d - n))
    return x.toISOString().slice(0, 10)
  }

  it('the item history: every customer, one customer, an end date; the body sent', async () => {
    const todos = await vendaConsultaService.historicoDoItem({ produtoId: 1, desde: haDias(90) })
    // newest first, the book of sales' sale 501 with its two lines of the product among them
    expect(todos.map((l) => [l.id, l.n_cliente, l.quantidade])).toEqual([
      [9101, 'MARIA DA SILVA SANTOS', '2'],
      [9103, 'MARIA DA SILVA SANTOS', '1'],
      [501, 'LUCIA FERREIRA', '2'],
      [501, 'LUCIA FERREIRA', '1'],
      [9108, 'COMERCIAL ALVORADA LTDA', '10'],
      [9107, 'MARIA DA SILVA SANTOS', '1'],
    ])
    expect(todos.find((l) => l.id === 501)).toMatchObject({ valor_final: '39.90', vl_produtos: '79.80', documento: 120 })
    const daCliente = await vendaConsultaService.historicoDoItem({ produtoId: 1, clienteId: 13, desde: haDias(90), ate: haDias(1) })
    expect(daCliente.map((l) => l.id)).toEqual([9103, 9107])
    const corpos = sim.diario.de('/sales/order/item/historic').map((p) => JSON.parse(p.corpo))
    expect(corpos).toEqual([
      { produtoID: 1, dataEmissao: haDias(90) },
      { produtoID: 1, dataEmissao: haDias(90), clienteID: 13, dataEmissaoFinal: haDias(1) },
    ])
  })

  it('a failing back office fails with its message', async () => {
    sim.controles.injetar({ caminho: '/sales/order/item/historic', status: 500, corpo: { error: 'Histórico indisponível' } })
    await expect(vendaConsultaService.historicoDoItem({ produtoId: 1, desde: haDias(30) })).rejects.toThrow('Histórico indisponível')
  })
})
