// What the closing panels offer, read from the local tables through the real host: the
// company's PIX accounts and brands, the currencies cash may come in, the card
// instalments of the cash term, the crediário terms and boleto accounts of the sale, and
// the customer's credit file.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco } from '../../dados/sql'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { boletoHelper } from './boletoHelper'
import { fechamentoVendaService, type VendaDoFechamento } from './fechamentoVendaService'

usarHostDeTeste()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)
const venda = (cabecalho: Partial<VendaDoFechamento['cabecalho']>) => ({ cabecalho } as Pick<VendaDoFechamento, 'cabecalho'>)
const opcoesDoAvista = JSON.stringify([
  { parcela: 1, entrada_minima: null, parcela_minima: null, teto_desconto: 10, valor_minimo: null },
  { parcela: 3, entrada_minima: null, parcela_minima: null, teto_desconto: 5, valor_minimo: '150' },
])

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
  for (const ddl of [
    'CREATE TABLE IF NOT EXISTS pix (id INTEGER PRIMARY KEY, descricao TEXT, ativo INTEGER, empresa_id INTEGER)',
    'CREATE TABLE IF NOT EXISTS bandeira_cartao (id INTEGER PRIMARY KEY, descricao TEXT, ativo INTEGER, empresa_id INTEGER, credito INTEGER, debito INTEGER)',
    'CREATE TABLE IF NOT EXISTS boletos_configuracao (id INTEGER PRIMARY KEY, nome_correntista TEXT, ativo TEXT, digital INTEGER)',
    'CREATE TABLE IF NOT EXISTS prazo_pagamento (id INTEGER PRIMARY KEY, descricao TEXT, tipo_forma TEXT, dados TEXT, desdobramento TEXT, ativo INTEGER, showvendas INTEGER, prioridade INTEGER)',
    'CREATE TABLE IF NOT EXISTS prazo_pagamento_tabelas (id INTEGER PRIMARY KEY, prazo_id INTEGER, tabela_id INTEGER, permitir INTEGER)',
    'CREATE TABLE IF NOT EXISTS moeda (id INTEGER, descricao TEXT, simbolo TEXT, transacoes TEXT)',
  ])
    await sql(ddl)
})
beforeEach(async () => {
  await limparTabelas('pix', 'bandeira_cartao', 'boletos_configuracao', 'prazo_pagamento', 'prazo_pagamento_tabelas', 'moeda')
})

describe('opcoesDePagamento', () => {
  it('the company-wide and own accounts and brands, active only, by description', async () => {
    await sql(`INSERT INTO pix VALUES (1, 'Pix Loja B', 1, 2), (2, 'Pix Central', 1, NULL), (3, 'Pix Loja A', 1, 1), (4, 'Pix antigo', 0, 1)`)
    await sql(`INSERT INTO bandeira_cartao VALUES (1, 'Visa', 1, 1, 1, 0), (2, 'Elo', 1, NULL, NULL, NULL), (3, 'Amex', 1, 2, 1, 1), (4, 'Diners', 0, 1, 1, 1)`)
    const o = await fechamentoVendaService.opcoesDePagamento(1)
    expect(o.contasPix).toEqual([{ id: 2, descricao: 'Pix Central' }, { id: 3, descricao: 'Pix Loja A' }])
    expect(o.bandeiras).toEqual([
      { id: 2, descricao: 'Elo', credito: true, debito: true },
      { id: 1, descricao: 'Visa', credito: true, debito: false },
    ])
    expect(o).toMatchObject({ prazos: [], clienteCashback: false, contasBoleto: [] })
  })

  it('the base currency first, then the other rates above zero, by description', async () => {
    await sql(`INSERT INTO moeda VALUES (1, 'Real', 'R$', $1), (2, 'Dólar', 'US$', NULL), (3, 'Guarani', 'G$', NULL), (4, 'Peso', '$', NULL)`, [
      JSON.stringify([
        { moeda_id: 3, operacao: '*', cambio: 1400 },
        { moeda_id: 2, operacao: '/', cambio: 5.1 },
        { moeda_id: 4, operacao: '/', cambio: 0 },
        { moeda_id: 1, operacao: '/', cambio: 1 },
      ]),
    ])
    const { moedas } = await fechamentoVendaService.opcoesDePagamento(1)
    expect(moedas).toEqual([
      { moeda_id: 1, descricao: 'Real', simbolo: 'R$', operacao: '/', cambio: 1 },
      { moeda_id: 2, descricao: 'Dólar', simbolo: 'US$', operacao: '/', cambio: 5.1 },
      { moeda_id: 3, descricao: 'Guarani', simbolo: 'G$', operacao: '*', cambio: 1400 },
    ])
  })

  it('without the lookup tables: nothing offered, the bare base currency, no card instalments', async () => {
    for (const t of ['pix', 'bandeira_cartao', 'empresa', 'moeda']) await sql(`ALTER TABLE ${t} RENAME TO ${t}_fora`)
    try {
      const o = await fechamentoVendaService.opcoesDePagamento(1)
      expect(o).toEqual({ prazos: [], contasPix: [], bandeiras: [], clienteCashback: false, contasBoleto: [], moedas: [{ moeda_id: 0, descricao: '', simbolo: expect.any(String), operacao: '/', cambio: 1 }], parcelasCartao: [] })
    } finally {
      for (const t of ['pix', 'bandeira_cartao', 'empresa', 'moeda']) await sql(`ALTER TABLE ${t}_fora RENAME TO ${t}`)
    }
  })

  it('card instalments are the options of the cash term', async () => {
    await sql(`INSERT INTO prazo_pagamento (id, descricao, ativo, desdobramento) VALUES (1, 'À vista', 1, $1)`, [opcoesDoAvista])
    const { parcelasCartao } = await fechamentoVendaService.opcoesDePagamento(1)
    expect(parcelasCartao.map((p) => [p.parcela, p.tetoDesconto, p.valorMinimo])).toEqual([[1, 10, null], [3, 5, '150.00']])
  })
})

describe('preparar', () => {
  it("the sale's crediário terms, the customer's cashback and the boleto accounts", async () => {
    const crediario = (id: number, descricao: string, prioridade: number) =>
      sql(`INSERT INTO prazo_pagamento (id, descricao, tipo_forma, dados, desdobramento, ativo, showvendas, prioridade) VALUES ($1, $2, 'crediario', $3, $4, 1, 1, $5)`, [
        id, descricao, JSON.stringify({ versao: 2, tipo_vencimento: 'intervalos', intervalos: [30], meios_pagamento: [{ id: 1, ativo: true }] }), JSON.stringify([{ parcela: 1 }]), prioridade,
      ])
    await crediario(10, '30 dias', 1)
    await crediario(11, 'Só na tabela 2', 5)
    await sql('INSERT INTO prazo_pagamento_tabelas (prazo_id, tabela_id, permitir) VALUES (11, 1, 0)')
    await sql(`INSERT INTO boletos_configuracao VALUES (1, ' Banco Z ', '1', 0), (2, '', 'true', 1), (3, 'Inativa', NULL, 0), (4, 'Desligada', '0', 0)`)
    const o = await fechamentoVendaService.preparar(venda({ empresa_id: 1, cliente_id: 11, tabela_preco_id: 1 }))
    expect(o.prazos.map((p) => p.id)).toEqual([10])
    expect(o.clienteCashback).toBe(true)
    expect(o.contasBoleto).toEqual([
      { id: 2, nomeCorrentista: '#2', digital: true },
      { id: 1, nomeCorrentista: 'Banco Z', digital: false },
    ])
    expect((await fechamentoVendaService.preparar(venda({ empresa_id: 1, cliente_id: 2, tabela_preco_id: 2 }))).prazos.map((p) => p.id)).toEqual([11, 10])
    expect((await fechamentoVendaService.preparar(venda({ empresa_id: 1, cliente_id: 2, tabela_preco_id: 1 }))).clienteCashback).toBe(false)
  })

  it('boleto accounts of a table that has not arrived read as none', async () => {
    await sql('ALTER TABLE boletos_configuracao RENAME TO boletos_fora')
    try {
      expect(await boletoHelper.contas()).toEqual([])
    } finally {
      await sql('ALTER TABLE boletos_fora RENAME TO boletos_configuracao')
    }
  })
})

describe('fichaDoCliente', () => {
  it.each<[string, number | null, unknown]>([
    ['a file with its forms and instalment cap', 13, { diaVencimento: 10, formas: [1, 3], nParcelas: 6 }],
    ['a file naming no forms takes the default list', 2, { diaVencimento: 15, formas: [1, 2, 3, 6, 18], nParcelas: null }],
    ['the latest active file of the customer', 11, { diaVencimento: 20, formas: [2, 6], nParcelas: null }],
    ['a file without crediário', 5, { diaVencimento: null, formas: null, nParcelas: null }],
    ['no file', 3, { diaVencimento: null, formas: null, nParcelas: null }],
    ['no customer', null, { diaVencimento: null, formas: null, nParcelas: null }],
  ])('%s', async (_nome, id, esperado) => {
    expect(await fechamentoVendaService.fichaDoCliente(id)).toEqual(esperado)
  })

  it('a due day outside 1 to 31 reads as none', async () => {
    // file 1 is customer 13's
    await sql('UPDATE crediario_cliente SET dia_vencimento = 42 WHERE id = 1')
    try {
      expect((await fechamentoVendaService.fichaDoCliente(13)).diaVencimento).toBeNull()
    } finally {
      await sql('UPDATE crediario_cliente SET dia_vencimento = 10 WHERE id = 1')
    }
  })
})
