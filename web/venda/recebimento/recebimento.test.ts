// Receivables at the cashier: the amount of a title (waiver, discount, partial), the
// totals and the balance counted exactly, the voucher and entry checks, the liquidation
// items and request, the statement at 32 and 48 columns, and a partial settlement on the
// simulated back office.
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { formatadoresDaMoeda } from '../../impressao/servico/formatadores'
import { sessao } from '../../seguranca/sessao'
import { hojeIso } from '../../shell/datas'
import { caixaAbertoNosDois, entrarComoOperador } from '../caixa/testes/caixaDeTeste'
import { contaFinanceiraService, cupomPagamento, type BaixaPaga } from '../financeiro'
import type { ValeCredito } from '../vales/regrasVale'
import { colunasPendencias, cupomPendencias, linhasDeEncargos } from './cupomPendencias'
import { recebimentoService, type PendenciasCliente, type TituloPendente } from './recebimentoService'
import {
  calcularTitulo,
  confirmarTitulo,
  edicaoInicial,
  faltaNaEntrada,
  liquidacoesDoRecebimento,
  pedidoDePagamento,
  recusaDoVale,
  saldoDoRecebimento,
  situacaoDaBaixa,
  titulosDaTela,
  totaisDoRecebimento,
  type PagamentoRecebimento,
} from './regrasRecebimento'

const formato = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })
const loja = { nome: 'LOJA TESTE', fantasia: null, documento: null, endereco: null, telefone: null }
const titulo = (campos: Partial<TituloPendente> = {}): TituloPendente => ({
  financeiro_id: 7001,
  documento: '000801',
  vencimento: '2026-11-06',
  dias_atraso: 40,
  valor: 100,
  valor_correcao: 0,
  valor_multa: 2,
  valor_juros: 1.32,
  juros_diario: 0.03,
  valor_desconto: 0,
  valor_pagar: 103.32,
  valor_pago: 0,
  dispensa_juros: false,
  ...campos,
})

describe('how much of a title is paid', () => {
  it.each([
    ['all of it by default', {}, { juros: 1.32, multa: 2, aPagar: 103.32, pago: 103.32, resta: 0 }],
    ['waiving zeroes both interest and fine', { dispensa: true }, { juros: 0, multa: 0, aPagar: 100, pago: 100, resta: 0 }],
    ['a paid amount above the amount to pay stores the amount to pay', { pago: 500 }, { aPagar: 103.32, pago: 103.32, resta: 0 }],
    ['a smaller amount leaves the rest open', { pago: 50 }, { aPagar: 103.32, pago: 50, resta: 53.32 }],
    ['a discount lowers the amount to pay', { desconto: 3.32, pago: 0.1 }, { aPagar: 100, pago: 0.1, resta: 99.9 }],
    ['a discount of exactly value + interest + fine is allowed', { desconto: 103.32, pago: 0 }, { aPagar: 0, pago: 0, descontoExcede: false }],
    ['a discount above it is refused', { desconto: 103.33 }, { descontoExcede: true }],
    ['with interest waived the discount may reach the value only', { dispensa: true, desconto: 100.01 }, { descontoExcede: true }],
  ])('%s', (_n, mudanca, esperado) => {
    const t = titulo()
    expect(calcularTitulo(t, { ...edicaoInicial(t), ...mudanca })).toMatchObject(esperado)
  })

  it('confirming stores the charges, amounts and waiver on the title; a refused discount changes nothing', () => {
    const t = titulo()
    expect(confirmarTitulo(t, { dispensa: true, desconto: 0, pago: 60 })).toMatchObject({ valor_juros: 0, valor_multa: 0, valor_pagar: 100, valor_pago: 60, valor_pendente: 40, dispensa_juros: true })
    expect(confirmarTitulo(t, { dispensa: false, desconto: 200, pago: 60 })).toBeNull()
    expect(edicaoInicial({ ...t, valor_pago: 20, dispensa_juros: true, valor_desconto: 1.005 })).toEqual({ dispensa: true, desconto: 1.01, pago: 20 })
  })

  it('the totals are exact, and "all settled" only when nothing is left at two places', () => {
    const tela = titulosDaTela([titulo({ valor_pagar: 0.1 }), titulo({ financeiro_id: 2, valor_pagar: 0.2 })])
    expect(tela.map((x) => [x.total_pendente, x.valor_pago])).toEqual([
      [0.1, 0],
      [0.2, 0],
    ])
    const pagos = [{ ...tela[0], valor_pago: 0.1 }, { ...tela[1], valor_pago: 0.2 }]
    expect(totaisDoRecebimento(pagos)).toMatchObject({ aPagar: 0.3, selecionado: 0.3, pendencia: 0, tudoLiquidado: true })
    expect(totaisDoRecebimento(tela).tudoLiquidado).toBe(false)
    // 10.005 to pay is 10.01 at two places: one cent is still open, which a tolerance of 0.005 would hide
    const quase = [titulo({ valor_pagar: 10.005, valor_pago: 10 })]
    expect(totaisDoRecebimento(quase)).toMatchObject({ pendencia: 0.01, tudoLiquidado: false })
    expect(situacaoDaBaixa(quase[0])).toBe('parcial')
    expect([titulo(), titulo({ valor_pago: 103.32 })].map(situacaoDaBaixa)).toEqual([null, 'integral'])
  })
})

const dinheiro = (valor: number, extra: Partial<PagamentoRecebimento> = {}): PagamentoRecebimento => ({ forma: 'efetivo', valor, ...extra })

describe('the payment', () => {
  it.each([
    ['short', 90, [dinheiro(50)], { informado: 50, restante: 40, troco: 0 }],
    ['exact in pieces that floats would miss', 0.3, [dinheiro(0.1), dinheiro(0.2)], { informado: 0.3, restante: 0, troco: 0 }],
    ['100 in cash for 90', 90, [dinheiro(100)], { informado: 100, restante: 0, troco: 10 }],
    ['one cent short is still short', 90, [dinheiro(89.99)], { restante: 0.01, troco: 0 }],
  ])('%s', (_n, total, entradas, esperado) => {
    expect(saldoDoRecebimento(total, entradas)).toMatchObject(esperado)
  })

  it('100 in cash for 90: the cash item of 100 and a "troco" item of −10', () => {
    expect(liquidacoesDoRecebimento(90, [dinheiro(100)], 1)).toEqual([
      { tipo_liquidacao: 'efetivo', valor: 100, parcelas: 1, vale_id: null, troco_contra_vale: false, moeda_id: 1, complemento: 'Efetivo', valor_efetivo: null, ativo: true, conta_corrente_id: null, cartao_bandeira_id: null },
      { tipo_liquidacao: 'troco', valor: -10, parcelas: 1, vale_id: null, troco_contra_vale: false, moeda_id: 1, complemento: 'Troco', valor_efetivo: null, ativo: true },
    ])
  })

  it.each<[string, PagamentoRecebimento, Record<string, unknown>]>([
    ['foreign cash', dinheiro(52.5, { moeda_id: 3, cambio_rate: 5.25, valor_efetivo: 10, complemento: 'Dinheiro · Dólar (US$ 10,00 × R$ 5,25)' }), { moeda_id: 3, valor_efetivo: 10, complemento: 'Dinheiro · Dólar (US$ 10,00 × R$ 5,25)' }],
    ['cash in the base currency at rate 1', dinheiro(10, { moeda_id: 1, cambio_rate: 1, valor_efetivo: 10 }), { moeda_id: 1, valor_efetivo: null, complemento: 'Efetivo' }],
    ['PIX with its account', { forma: 'pix', valor: 20, pix_id: 2, pix_descricao: 'PIX Financeiro' }, { cartao_bandeira_id: 2, complemento: 'PIX PIX Financeiro' }],
    ['PIX without a known account', { forma: 'pix', valor: 20, pix_id: 2 }, { complemento: 'PIX' }],
    ['credit without instalments', { forma: 'credito', valor: 30, cartao_bandeira_id: 1, n_cartao_bandeira: 'Visa', nsu: '' }, { parcelas: 1, nsu: null, n_cartao_bandeira: 'Visa', complemento: 'Cartão Crédito Visa (1x)' }],
    ['debit', { forma: 'debito', valor: 30, cartao_bandeira_id: 3, n_cartao_bandeira: 'Elo Débito', nsu: '777' }, { cartao_bandeira_id: 3, nsu: '777', complemento: 'Cartão Débito Elo Débito' }],
    ['a voucher with its origin', { forma: 'vale', valor: 20, vale_id: 44, vale_origem: 'venda', valeBuscado: true }, { vale_id: 44, origem: 'venda', complemento: 'Vale-crédito (44)' }],
    [
      'a cheque, empty fields as null',
      { forma: 'cheque', valor: 40, chequebanco: '001', cheque_agencia: '', cheque_numero: '123', cheque_vencimento: '2027-01-10', cheque_emitente: '  ' },
      { cheque_banco: '001', cheque_agencia: null, cheque_emitente: null, cheque_numero: '123', cheque_vencimento: '2027-01-10', cheque_valor: 40, complemento: 'Cheque (123)' },
    ],
  ])('%s', (_n, e, esperado) => {
    expect(liquidacoesDoRecebimento(e.valor, [e], 1)).toEqual([expect.objectContaining({ tipo_liquidacao: e.forma, valor: e.valor, ...esperado })])
  })

  it.each<[string, PagamentoRecebimento, string | null]>([
    ['no value', dinheiro(0), 'valor'],
    ['cash', dinheiro(5), null],
    ['PIX without account', { forma: 'pix', valor: 5 }, 'pix'],
    ['credit without brand', { forma: 'credito', valor: 5, parcelas: 1 }, 'cartao'],
    ['credit without instalments', { forma: 'credito', valor: 5, cartao_bandeira_id: 1, parcelas: 0 }, 'cartao'],
    ['debit with brand', { forma: 'debito', valor: 5, cartao_bandeira_id: 1 }, null],
    ['a voucher not looked up', { forma: 'vale', valor: 5, vale_id: 4 }, 'vale'],
    ['a cheque without due date', { forma: 'cheque', valor: 5, chequebanco: '1', cheque_numero: '2' }, 'cheque'],
  ])('an entry with %s', (_n, e, esperado) => {
    expect(faltaNaEntrada(e)).toBe(esperado)
  })

  const vale = (status: string | null, id = 42): ValeCredito => ({ id, status, valor: '20.00' })
  it.each([
    ['none found', null, [], 'naoEncontrado'],
    ['available', vale('P'), [], null],
    ['used', vale('U'), [], 'utilizado'],
    ['cancelled', vale('C'), [], 'cancelado'],
    ['blocked', vale('B'), [], 'bloqueado'],
    ['of a status nobody knows: blocked, saying why', vale('X'), [], 'desconhecido'],
    ['already among the entries', vale('P'), [{ forma: 'vale' as const, vale_id: 42 }], 'nestaLiquidacao'],
  ])('a voucher %s', (_n, v, entradas, esperado) => {
    expect(recusaDoVale(v, entradas)).toBe(esperado)
  })

  it('the request keeps the pendency answer and sends only the titles paid', () => {
    const pend: PendenciasCliente = { itens: [], cliente: { id: 2, pessoa_id: 2, nome: 'JOAO' }, empresa: { id: 1 }, data_pagamento: '2026-12-16' }
    const pedido = pedidoDePagamento(pend, [titulo({ valor_pago: 50 }), titulo({ financeiro_id: 7002, valor_pago: 0 })], 5001, [{ tipo_liquidacao: 'efetivo', valor: 50 }], false)
    expect(Object.keys(pedido).slice(0, 4)).toEqual(['itens', 'cliente', 'empresa', 'data_pagamento'])
    expect(pedido).toMatchObject({ caixa_id: 5001, tipo_registro: 'recebimento', conta_corrente_id: null, gerar_nfc: false, troco_contra_vale: false, cpf: null, data_pagamento: '2026-12-16' })
    expect(pedido.itens.map((t) => t.financeiro_id)).toEqual([7001])
  })
})

describe('the statement of open titles', () => {
  it.each([
    [32, { documento: 6, vencimento: 8, atraso: 6, valor: 0, aPagar: 9 }],
    [42, { documento: 16, vencimento: 8, atraso: 6, valor: 0, aPagar: 9 }],
    [46, { documento: 10, vencimento: 8, atraso: 6, valor: 9, aPagar: 9 }],
    [48, { documento: 12, vencimento: 8, atraso: 6, valor: 9, aPagar: 9 }],
  ])('at %i columns', (c, esperado) => {
    expect(colunasPendencias(c)).toEqual(esperado)
  })

  const pend: PendenciasCliente = {
    itens: [titulo({ documento: 'DUPLICATA-000801', valor_desconto: 0.5 }), titulo({ financeiro_id: 7003, documento: '', vencimento: '2027-01-05', dias_atraso: 0, valor: 100, valor_multa: 0, valor_juros: 0, valor_pagar: 100 })],
    cliente: { id: 2, pessoa_id: 2, nome: 'JOAO PEREIRA LIMA', cpf_cnpj: '11144477735' },
  }
  const linhas = (c: number) => cupomPendencias(pend, '2026-12-16', loja, formato, c).blocos.flatMap((b) => (b.tipo === 'linha' ? [b.texto] : b.tipo === 'par' ? [`${b.rotulo}=${b.valor}`] : []))

  it('on 48 columns the document takes 12 and the value column is printed', () => {
    const l = linhas(48)
    expect(l).toContain('DOCUMENTO      VENCTO ATRASO     VALOR   A PAGAR')
    expect(l).toContain('DUPLICATA-00 06/11/26    40d    100,00    103,32')
    expect(l).toContain('7003         05/01/27           100,00    100,00')
    expect(l).toContain('        multa 2,00    juros 1,32     desc 0,50')
    expect(l.filter((x) => x.startsWith('DOC') || /^\S.* \d\d\/\d\d\/\d\d /.test(x)).every((x) => x.length === 48)).toBe(true)
    expect(l).toEqual(expect.arrayContaining(['POSIÇÃO EM=16/12/2026', 'CLIENTE=2-JOAO LIMA', 'CPF/CNPJ=111.444.777-35', 'Nº TÍTULOS=2', 'VALOR S/ ENCARGOS=200,00', 'MULTA=2,00', 'JUROS=1,32', 'DESCONTO=0,50', 'TOTAL A PAGAR=R$ 203,32']))
  })

  it('on 32 columns the value column is dropped and the document takes 6', () => {
    const l = linhas(32)
    expect(l).toContain('DOCUME   VENCTO ATRASO   A PAGAR')
    expect(l).toContain('DUPLIC 06/11/26    40d    103,32')
    expect(l).toContain('      multa 2,00    juros 1,32')
    expect(l).toContain('       desc 0,50')
  })

  it('a title without charges gets no charge lines; no discount, no "DESCONTO"', () => {
    expect(linhasDeEncargos(pend.itens[1], formato, 48)).toEqual([])
    const sem = cupomPendencias({ ...pend, itens: [pend.itens[1]] }, '2026-12-16', loja, formato, 48)
    expect(sem.blocos.some((b) => b.tipo === 'par' && b.rotulo === 'DESCONTO')).toBe(false)
    expect(sem.titulo).toBe('pendências 2')
  })
})

describe('the payment receipt', () => {
  const textos = (b: BaixaPaga) => cupomPagamento(b, loja, formato, 48).blocos.flatMap((x) => (x.tipo === 'par' ? [`${x.rotulo}=${x.valor}`] : x.tipo === 'texto' ? [x.texto] : []))
  const item = { documento: 'DUP-1', vencimento: '2026-12-01', valor_original: '50.00', valor_pago: '50.00', valor_pendente: '0' }
  it.each<[string, BaixaPaga, string[], string[]]>([
    ['without titles: no titles section and nothing to pay', { id: 1, liquidacoes: [{ tipo_liquidacao: 'efetivo', valor: '10' }] }, ['TOTAL A PAGAR=R$ 0,00', 'efetivo=R$ 10,00', 'TOTAL PAGO=R$ 10,00'], ['TÍTULOS LIQUIDADOS', 'SALDO PENDENTE']],
    ['instalment 2 of 5 after the document', { id: 2, itens: [{ ...item, parcela: 2, parcela_de: 5 }] }, ['DUP-1 — 2/5'], []],
    ['an instalment without its count: the document alone', { id: 3, itens: [{ ...item, parcela: 2 }] }, ['DUP-1'], ['DUP-1 — 2/']],
    ['interest 5, fine 2 and a discount of 7 are no charges', { id: 4, itens: [{ ...item, valor_juros: '5', valor_multa: 2, valor_desconto: '7.00' }] }, ['TOTAL A PAGAR=R$ 50,00'], ['Juros/Multa']],
    ['a title left partly open shows what is pending', { id: 5, itens: [{ ...item, valor_pago: '20', valor_pendente: '30.00' }] }, ['SALDO PENDENTE=R$ 30,00'], []],
    ['a form with neither complement nor kind', { id: 6, liquidacoes: [{ valor: 3 }] }, ['Pagamento=R$ 3,00'], []],
  ])('%s', (_n, baixa, tem, naoTem) => {
    const t = textos(baixa)
    expect(t).toEqual(expect.arrayContaining(tem))
    for (const x of naoTem) expect(t.some((l) => l.includes(x))).toBe(false)
  })
})

describe('on the back office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(prepararLoja)
  beforeEach(entrarComoOperador)
  afterEach(async () => {
    sessao.limpar()
    await limparTabelas('financeiro_caixa', 'sincronizacao')
  })

  it('the pendency of today: charges computed by the server for the day sent', async () => {
    const p = await recebimentoService.pendencias(2)
    expect(sim.diario.de('/finance/bill/credit/2/pendency')[0].cabecalhos['data-pagamento']).toBe(hojeIso())
    expect(p.cliente).toMatchObject({ id: 2, nome: 'JOAO PEREIRA LIMA' })
    expect(p.itens.map((t) => [t.financeiro_id, t.dias_atraso, t.valor_multa, t.valor_juros, t.valor_pagar])).toEqual([
      [7001, 40, 2, 1.32, 103.32],
      [7002, 10, 2, 0.33, 102.33],
      [7003, 0, 0, 0, 100],
    ])
    expect(await recebimentoService.pendenciasPdf(2, 'cupom')).toMatch(/^blob:/)
  })

  it('a partial payment in cash with change leaves the rest open on the server, and the receipt says so', async () => {
    const { id: caixaId } = await caixaAbertoNosDois(sim)
    const p = await recebimentoService.pendencias(2)
    const tela = titulosDaTela(p.itens)
    const parcial = confirmarTitulo(tela[0], { ...edicaoInicial(tela[0]), pago: 50 })!
    const total = totaisDoRecebimento([parcial, ...tela.slice(1)]).selecionado
    const liquidacoes = liquidacoesDoRecebimento(total, [dinheiro(60)], 1)
    const { id } = await recebimentoService.pagar(pedidoDePagamento(p, [parcial, ...tela.slice(1)], caixaId, liquidacoes, false))
    expect(id).toBeGreaterThan(0)
    expect(sim.diario.de('/finance/bill/credit/pay/')[0].cabecalhos.versao).toBe('v2')
    expect(sim.dados.recebiveis.titulos().find((t) => t.financeiro_id === 7001)).toMatchObject({ aberto: true, valor: '53.32' })
    expect((await recebimentoService.pendencias(2)).itens[0]).toMatchObject({ financeiro_id: 7001, valor: 53.32, valor_pagar: 53.32 })

    const baixa = await contaFinanceiraService.getPaidById<BaixaPaga>(id!, 'C')
    expect(baixa.itens).toEqual([expect.objectContaining({ documento: '000801', parcela: 1, parcela_de: 3, valor_pago: 50, valor_pendente: 53.32 })])
    const pares = cupomPagamento(baixa, loja, formato, 48).blocos.flatMap((b) => (b.tipo === 'par' ? [`${b.rotulo}=${b.valor}`] : []))
    expect(pares).toEqual(expect.arrayContaining(['Efetivo=R$ 60,00', 'Troco=R$ -10,00', 'TOTAL PAGO=R$ 50,00', 'SALDO PENDENTE=R$ 53,32']))
    expect(await contaFinanceiraService.comprovanteBaixaPdf(id!, 'C', 'cupom')).toMatch(/^blob:/)
  })

  it('a settlement reversed with a reason made safe for a header: the title owes again what it owed', async () => {
    const { id: caixaId } = await caixaAbertoNosDois(sim)
    const p = await recebimentoService.pendencias(2)
    const pago = confirmarTitulo(titulosDaTela(p.itens)[0], { dispensa: true, desconto: 0, pago: 100 })!
    const { id } = await recebimentoService.pagar(pedidoDePagamento(p, [pago], caixaId, liquidacoesDoRecebimento(100, [dinheiro(100)], 1), false))
    expect(sim.dados.recebiveis.titulos().find((t) => t.financeiro_id === 7001)?.aberto).toBe(false)
    await contaFinanceiraService.reversePaid(id!, 'Cliente\ndesistiu — çã 😀  ok ', 'C')
    expect(sim.diario.de(`/finance/bill/credit/${id}/paid/reverse`, 'DELETE')[0].cabecalhos.motivo).toBe('Cliente desistiu çã ok')
    expect(await contaFinanceiraService.getById(7001, 'C')).toMatchObject({ financeiro_id: 7001, valor: 100, status: 'A' })
    await expect(contaFinanceiraService.reversePaid(id!, 'de novo', 'C')).rejects.toThrow('Baixa já estornada.')
  })

  it('forms that do not add up to what is settled are refused with the server’s text; the title stays as it was', async () => {
    const { id: caixaId } = await caixaAbertoNosDois(sim)
    const p = await recebimentoService.pendencias(2)
    const tela = titulosDaTela(p.itens)
    const pago = confirmarTitulo(tela[0], edicaoInicial(tela[0]))!
    await expect(recebimentoService.pagar(pedidoDePagamento(p, [pago], caixaId, [{ tipo_liquidacao: 'efetivo', valor: 100 }], false))).rejects.toThrow(/não conferem com o total baixado/)
    expect(sim.dados.recebiveis.titulos().find((t) => t.financeiro_id === 7001)).toMatchObject({ aberto: true, valor: '100.00' })
    expect(sim.dados.recebiveis.baixas()).toEqual([])
  })
})
