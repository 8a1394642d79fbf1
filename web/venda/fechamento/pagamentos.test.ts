import { describe, expect, it } from 'vitest'
import {
  complementoDoPagamento,
  formasDoCombinado,
  mensagensDoFechamento,
  modoDeFechamento,
  problemaDoFechamento,
  saldoDosPagamentos,
  situacaoDoSaldo,
  type Pagamento,
} from './pagamentos'

const dinheiro = (valor: string, extra: Partial<Extract<Pagamento, { tipo: 'dinheiro' }>> = {}): Pagamento => ({
  tipo: 'dinheiro',
  valor,
  moedaId: null,
  valorEfetivo: null,
  complemento: null,
  ...extra,
})
const cartao = (valor: string, tetoDesconto: number | null = null, parcelas = 1): Pagamento => ({
  tipo: 'cartao',
  valor,
  modalidade: parcelas > 1 ? 'credito' : 'debito',
  bandeiraId: 3,
  bandeira: 'Visa',
  parcelas,
  nsu: null,
  tetoDesconto,
})
const pix = (valor: string): Pagamento => ({ tipo: 'pix', valor, pixId: 4, conta: 'Banco X' })
const intencao = (valor: string, forma: 'dinheiro' | 'credito' = 'dinheiro', parcelas = 1): Pagamento => ({
  tipo: 'intencao',
  valor,
  forma,
  parcelas,
})
const crediario = (valor: string, extra: Partial<Extract<Pagamento, { tipo: 'crediario' }>> = {}): Pagamento => ({
  tipo: 'crediario',
  valor,
  prazoId: 10,
  condicao: 'Crediário 2x',
  parcelas: [
    { parcela: 1, vencimento: '2026-02-10', valor: dividirAoMeio(valor)[0] },
    { parcela: 2, vencimento: '2026-03-10', valor: dividirAoMeio(valor)[1] },
  ],
  meioPagamentoId: 1,
  boletoConfiguracaoId: null,
  entradaMinima: null,
  tetoDesconto: null,
  ...extra,
})
function dividirAoMeio(v: string): [string, string] {
  const c = Math.round(Number(v) * 100)
  const a = Math.floor(c / 2)
  return [(a / 100).toFixed(2), ((c - a) / 100).toFixed(2)]
}

const itens = [{ total: '100.00' }]
type Args = {
  itens?: unknown[]
  total?: string
  pagamentos: Pagamento[]
  cliente?: number | null
  entrega?: boolean
  contraVale?: boolean
  orcamento?: boolean
  pct?: number
}
const problema = (a: Args) =>
  problemaDoFechamento(
    (a.itens ?? itens) as never,
    a.total ?? '100.00',
    a.pagamentos,
    a.cliente === undefined ? 7 : a.cliente,
    a.entrega ?? false,
    a.contraVale ?? false,
    a.orcamento ?? false,
    a.pct ?? 0,
  )

describe('saldo', () => {
  it('pago, restante, troco e dinheiro', () => {
    expect(saldoDosPagamentos('100.00', [dinheiro('50'), cartao('60')])).toEqual({
      pago: '110.00',
      restante: '0.00',
      troco: '10.00',
      dinheiro: '50.00',
    })
    const falta = saldoDosPagamentos('100', [pix('40')])
    expect(falta.restante).toBe('60.00')
    expect(situacaoDoSaldo(falta)).toBe('falta')
    expect(situacaoDoSaldo(saldoDosPagamentos('100', [dinheiro('120')]))).toBe('troco')
    expect(situacaoDoSaldo(saldoDosPagamentos('100', [dinheiro('100.00')]))).toBe('pago')
  })
})

describe('problemas do fechamento, o primeiro vence', () => {
  it('um caso por código', () => {
    const casos: [string, Args][] = [
      ['semItens', { itens: [], pagamentos: [dinheiro('100')] }],
      ['orcamentoSemCliente', { orcamento: true, cliente: 1, pagamentos: [] }],
      ['entregaSemPendencia', { entrega: true, pagamentos: [dinheiro('100')] }],
      ['semPagamento', { pagamentos: [] }],
      ['faltaPagar', { pagamentos: [dinheiro('99.99')] }],
      ['intencaoComTroco', { pagamentos: [intencao('110')] }],
      ['contraValeSemTroco', { contraVale: true, pagamentos: [dinheiro('100')] }],
      ['trocoSemDinheiro', { pagamentos: [dinheiro('5'), cartao('110')] }],
      ['crediarioDuplicado', { pagamentos: [crediario('50'), crediario('50')] }],
      ['crediarioSemCliente', { cliente: 1, pagamentos: [crediario('100')] }],
      ['parcelasNaoFecham', { pagamentos: [crediario('100', { parcelas: [{ parcela: 1, vencimento: '2026-02-10', valor: '99.99' }] })] }],
      ['boletoSemConta', { pagamentos: [crediario('100', { meioPagamentoId: 18, boletoConfiguracaoId: 0 })] }],
      ['opcaoSemDesconto', { pct: 0.01, pagamentos: [cartao('100', 0)] }],
      ['descontoAcimaDoTeto', { pct: 5.01, pagamentos: [crediario('100', { tetoDesconto: 5 })] }],
      ['entradaInsuficiente', { pagamentos: [pix('10'), dinheiro('10'), crediario('80', { entradaMinima: '25.00' })] }],
    ]
    for (const [codigo, args] of casos) {
      expect(problema(args), codigo).toBe(codigo)
      expect(mensagensDoFechamento[codigo as keyof typeof mensagensDoFechamento]).toBeTruthy()
    }
    expect(Object.keys(mensagensDoFechamento)).toHaveLength(17)
  })

  it('quando dois se aplicam, vale a ordem', () => {
    const pares: [string, Args][] = [
      // no items beats a quote on the walk-in customer
      ['semItens', { itens: [], orcamento: true, cliente: 1, pagamentos: [] }],
      // a quote checks nothing else
      [null as never, { orcamento: true, pagamentos: [] }],
      // missing money beats a duplicated crediário
      ['faltaPagar', { pagamentos: [crediario('10'), crediario('10')] }],
      // change against an agreed payment beats change without cash
      ['intencaoComTroco', { pagamentos: [intencao('50'), cartao('60')] }],
      // duplicated crediário beats the walk-in customer
      ['crediarioDuplicado', { cliente: 1, pagamentos: [crediario('50'), crediario('50')] }],
      // the first card or crediário with a ceiling problem decides
      ['opcaoSemDesconto', { pct: 6, pagamentos: [cartao('50', 0), crediario('50', { tetoDesconto: 5 })] }],
      ['descontoAcimaDoTeto', { pct: 6, pagamentos: [cartao('50', 5), crediario('50', { tetoDesconto: 0 })] }],
      // a ceiling problem beats an unpaid minimum entry
      ['descontoAcimaDoTeto', { pct: 6, pagamentos: [crediario('100', { tetoDesconto: 5, entradaMinima: '10' })] }],
    ]
    for (const [codigo, args] of pares) expect(problema(args)).toBe(codigo)
  })

  it('casos sem problema', () => {
    const ok: Args[] = [
      { pagamentos: [dinheiro('50'), cartao('60')] },
      { entrega: true, pagamentos: [dinheiro('40')] },
      { contraVale: true, pagamentos: [cartao('110')] },
      { pagamentos: [dinheiro('20'), crediario('80', { entradaMinima: '20.00' })] },
      { pagamentos: [dinheiro('30'), crediario('80', { entradaMinima: '20.00' })] },
      { pagamentos: [crediario('100', { meioPagamentoId: 2, boletoConfiguracaoId: 4 })] },
      { pct: 0, pagamentos: [cartao('100', 0)] },
    ]
    for (const a of ok) expect(problema(a)).toBeNull()
  })
})

describe('modos e descrições', () => {
  it('modo de fechamento e formas do combinado', () => {
    expect(modoDeFechamento('aberto', true)).toBe('orcamento')
    expect(modoDeFechamento('aberto', false)).toBe('recebimento')
    expect(modoDeFechamento('fechado', false)).toBe('intencao')
    expect(modoDeFechamento('nao-opera', false)).toBe('intencao')
    expect(formasDoCombinado('intencao')).toEqual(['dinheiro', 'pix', 'credito', 'debito', 'cheque', 'vale'])
    expect(formasDoCombinado('orcamento').at(-1)).toBe('crediario')
  })

  it('complemento de cada forma', () => {
    const casos: [Pagamento, string][] = [
      [cartao('100.00', null, 3), 'Visa Crédito 3x R$ 33,33'],
      [cartao('1234.50'), 'Visa Débito 1x R$ 1.234,50'],
      [dinheiro('1', { complemento: 'US$ 2,00' }), 'US$ 2,00'],
      [dinheiro('1'), ''],
      [pix('1'), 'Banco X'],
      [{ tipo: 'cheque', valor: '1', cheque: { banco: '001', agencia: '', agencia_digito: '', conta: '', conta_digito: '', emitente: '', cpf_cnpj: '', numero: '123', vencimento: '' } }, '001 · 123'],
      [{ tipo: 'vale', valor: '1', valeId: 1, codigo: 'V1' }, 'V1'],
      [crediario('10'), 'Crediário 2x'],
      [crediario('10', { condicao: '' }), '2x'],
      [intencao('1', 'credito', 3), 'Cartão Crédito 3x'],
      [intencao('1', 'credito', 1), 'Cartão Crédito'],
      [intencao('1'), 'Dinheiro'],
    ]
    for (const [p, texto] of casos) expect(complementoDoPagamento(p, 'R$')).toBe(texto)
  })
})
