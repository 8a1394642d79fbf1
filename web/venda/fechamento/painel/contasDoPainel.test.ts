// The panels' sums as tables: currency conversion both ways, the cash entry it builds,
// the adjustment percentages, the agreed-payment cap and what a gift card can pay.
import { describe, expect, it } from 'vitest'
import type { Pagamento } from '../pagamentos'
import {
  daBase,
  descontoDoFechamento,
  descricaoEmMoeda,
  entradaDeDinheiro,
  ficaNoCartao,
  maximoDoValePresente,
  paraBase,
  parcelasDoCombinado,
  percentualDoValor,
  tabelaDasMoedas,
  tetoDoCombinado,
  totalDosAjustes,
  totalDosVales,
  valorDoPercentual,
  type MoedaDoCaixa,
} from './contasDoPainel'
import { coberturaDoDesconto, pedidoDeDescontoNoFechamento } from './descontoNoFechamento'

const real: MoedaDoCaixa = { moeda_id: 1, descricao: 'Real', simbolo: 'R$', operacao: '/', cambio: 1 }
const dolar: MoedaDoCaixa = { moeda_id: 2, descricao: 'Dólar', simbolo: 'US$', operacao: '/', cambio: 5 }
const peso: MoedaDoCaixa = { moeda_id: 3, descricao: 'Peso', simbolo: '$', operacao: '*', cambio: '200' }
const semCambio: MoedaDoCaixa = { moeda_id: 4, descricao: 'Sem', simbolo: 'S', operacao: '/', cambio: 0 }
const opcao = (parcela: number) => ({ parcela, entradaMinimaPct: null, parcelaMinima: null, tetoDesconto: null, valorMinimo: null })

describe('currency conversion', () => {
  it.each([
    ['to base, rate with "/"', paraBase('30', dolar), '150.00'],
    ['from base, rate with "/"', daBase('100', dolar), '20.00'],
    ['from base rounds to cents', daBase('10', { ...dolar, cambio: 3 }), '3.33'],
    ['to base with another operator divides', paraBase('1000', peso), '5.00'],
    ['from base with another operator multiplies', daBase('5', peso), '1000.00'],
    ['a rate of 0 is the base currency', paraBase('12.345', semCambio), '12.35'],
    ['exact in decimals where floating point drifts', paraBase('0.1', { ...dolar, cambio: '0.2' }), '0.02'],
  ])('%s', (_n, obtido, esperado) => expect(obtido).toBe(esperado))

  it('describes a foreign amount with symbol, amount, operator and rate', () => {
    expect(descricaoEmMoeda({ ...dolar, cambio: 5.2 }, '10')).toBe('Dólar (US$ 10.00 × 5.2)')
    expect(descricaoEmMoeda(peso, '7.5')).toBe('Peso ($ 7.50 ÷ 200)')
  })

  it.each<[string, ReturnType<typeof entradaDeDinheiro>]>([
    ['30', { tipo: 'dinheiro', valor: '150.00', moedaId: 2, valorEfetivo: '30.00', complemento: 'Dólar (US$ 30.00 × 5)' }],
    ['0', null],
    ['', null],
  ])('cash typed %j in dollars', (digitado, esperado) => expect(entradaDeDinheiro(digitado, dolar, false)).toEqual(esperado))

  it('cash in the base currency carries no foreign amount', () => {
    expect(entradaDeDinheiro('50', real, true)).toEqual({ tipo: 'dinheiro', valor: '50.00', moedaId: null, valorEfetivo: null, complemento: null })
  })

  it('per currency: missing amount converted, cash received in its own money', () => {
    const pagamentos: Pagamento[] = [
      { tipo: 'dinheiro', valor: '150.00', moedaId: 2, valorEfetivo: '30.00', complemento: null },
      { tipo: 'dinheiro', valor: '20.00', moedaId: null, valorEfetivo: null, complemento: null },
      { tipo: 'pix', valor: '5.00', pixId: 1, conta: 'x' },
    ]
    expect(tabelaDasMoedas([real, dolar], pagamentos, '25.00').map((l) => [l.moeda.moeda_id, l.falta, l.recebido])).toEqual([
      [1, '25.00', '20.00'],
      [2, '5.00', '30.00'],
    ])
  })
})

describe('footer adjustments', () => {
  it.each([
    ['percentage of the amount', percentualDoValor('12.5', '250'), '5.00'],
    ['no base gives no percentage', percentualDoValor('10', '0'), ''],
    ['amount of a percentage, to cents', valorDoPercentual('3.33', '99.99'), '3.33'],
    ['total: gross − line discounts − discount + surcharge + freight', totalDosAjustes('100', '10', { desconto: '5', acrescimo: '2.5', frete: '7' }), '94.50'],
  ])('%s', (_n, obtido, esperado) => expect(obtido).toBe(esperado))

  const venda = { cabecalho: { tabela_preco_id: 3 } } as Parameters<typeof pedidoDeDescontoNoFechamento>[0]
  it('asks for the discount as its share of what accepts a discount', () => {
    expect(pedidoDeDescontoNoFechamento(venda, '10', '80')).toEqual({ tipo: 'desconto', tabelaId: 3, percentual: '12.50', referente: 'desconto no fechamento' })
  })

  const registro = { tipo: 'desconto', flag: 'desconto', requerenteId: 1, autorizadorId: 2, autorizador: 'Sup', meio: 'senha', em: '', detalhe: '' } as const
  const liberado = { valor: '10.00', base: '80.00', percentual: '12.50', registro }
  it.each([
    ['the same discount on the same lines', '10', '80', true],
    ['a smaller discount', '8', '80', true],
    ['a larger amount', '12', '200', false],
    ['the same amount after lines were removed', '10', '40', false],
  ])('a kept release covers %s: %s', (_n, desconto, base, cobre) => {
    expect(coberturaDoDesconto(liberado, desconto, pedidoDeDescontoNoFechamento(venda, desconto, base).percentual)).toBe(cobre)
  })
  it('nothing kept covers nothing', () => expect(coberturaDoDesconto(null, '1', '1.00')).toBe(false))
})

describe('agreed payment instalments', () => {
  it.each([
    ['credit card with no cash-term options is capped at 12', tetoDoCombinado('credito', [], null), 12],
    ['credit card takes the larger of 12 and the options', tetoDoCombinado('credito', [opcao(3), opcao(18)], null), 18],
    ['cheque follows its cap', tetoDoCombinado('cheque', [opcao(10)], 4), 4],
    ['cheque without a cap has none', tetoDoCombinado('cheque', [], null), null],
    ['other forms always 1', tetoDoCombinado('pix', [opcao(10)], 4), 1],
  ])('%s', (_n, obtido, esperado) => expect(obtido).toBe(esperado))

  it.each([
    ['30', 12, 12],
    ['0', 12, 1],
    ['', null, 1],
    ['36', null, 36],
    ['2.7', 12, 2],
  ])('count %j within cap %j is %j', (digitado, teto, esperado) => expect(parcelasDoCombinado(digitado, teto)).toBe(esperado))
})

describe('gift card', () => {
  it.each([
    ['40', '100', '40.00', '50', '0.00'],
    ['150', '100', '100.00', '30', '120.00'],
    ['10', '0', '0.00', '0', '10.00'],
  ])('balance %s, missing %s: offers %s; after using %s the card keeps %s', (saldo, falta, maximo, usado, fica) => {
    expect(maximoDoValePresente(saldo, falta)).toBe(maximo)
    expect(ficaNoCartao(saldo, usado)).toBe(fica)
  })
})

describe('closing totals shown', () => {
  it.each([
    ['1.005', '0', '1.01'],
    ['10.10', '0.20', '10.30'],
    ['0', '0', '0.00'],
  ])('line discounts %s and footer %s make a discount card of %s', (descontoItens, descontoRodape, esperado) =>
    expect(descontoDoFechamento({ descontoItens, descontoRodape })).toBe(esperado))

  it.each([
    [['0.1', '0.2'], '0.30'],
    [[null, '50'], '50.00'],
    [[], '0.00'],
  ])('vouchers of %j add up to %s', (valores, esperado) => expect(totalDosVales(valores.map((valor) => ({ valor })))).toBe(esperado))
})
