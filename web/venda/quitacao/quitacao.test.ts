// Settling pending sales: which rows go together, the search and total, what stops the
// settlement, the liquidation request built from the entries, and the liquidation on the
// simulated back office (NFC-e rejected for one sale, change as a credit voucher).
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { sessao } from '../../seguranca/sessao'
import { caixaAbertoNosDois, entrarComoOperador } from '../caixa/testes/caixaDeTeste'
import type { Pagamento } from '../fechamento/pagamentos'
import { valeCreditoService } from '../vales/valesService'
import { quitacaoService, type PendenteQuitacao } from './quitacaoService'
import {
  escolhidasQueFicam,
  falhasDeNfce,
  filtrarPendentes,
  formatosDeImpressao,
  idDaPendente,
  itensDeLiquidacao,
  pedidoDeLiquidacao,
  problemaDaQuitacao,
  recusaDaEscolha,
  temVenda,
  totalDosPendentes,
  type NfceDaQuitacao,
} from './regrasQuitacao'
import { linhaDaLiberacao } from './useQuitacao'

const linha = (campos: Partial<PendenteQuitacao>): PendenteQuitacao => ({ operacao: 'venda', operacao_id: 1, venda_id: 1, cliente_id: 2, valor: '0', ...campos })
const dinheiro = (valor: string): Pagamento => ({ tipo: 'dinheiro', valor, moedaId: null, valorEfetivo: null, complemento: null })
const cartao = (valor: string): Pagamento => ({ tipo: 'cartao', valor, modalidade: 'credito', bandeiraId: 7, bandeira: 'Visa', parcelas: 3, nsu: '', tetoDesconto: null })
const semNfce: NfceDaQuitacao = { ativo: false, cpf: '', travado: false }

describe('the rows chosen for one settlement', () => {
  it.each([
    ['none', [], 'nenhum'],
    ['two of one customer', [linha({ cliente_id: 2 }), linha({ cliente_id: 2 })], null],
    ['rows of two customers', [linha({ cliente_id: 2 }), linha({ cliente_id: 9 })], 'clientesDiferentes'],
    ['a known customer beside one without', [linha({ cliente_id: 2 }), linha({ cliente_id: null })], 'clientesDiferentes'],
  ])('%s', (_n, linhas, esperado) => {
    expect(recusaDaEscolha(linhas)).toBe(esperado)
  })

  it('a sale and a service order with the same number are two rows; a reload keeps only the chosen ones still listed', () => {
    const venda = linha({ operacao: 'venda', operacao_id: 7 })
    const os = linha({ operacao: 'os', operacao_id: 7, modelo: 'OS' })
    expect(idDaPendente(venda)).not.toBe(idDaPendente(os))
    expect(escolhidasQueFicam([venda, os], [os, linha({ operacao_id: 8 })])).toEqual([os])
  })

  it('service orders and rows without a sale have nothing to view or print; a fiscal sale prints only as A4', () => {
    expect([linha({ modelo: 'OS', venda_id: 5 }), linha({ venda_id: null }), linha({ venda_id: 5 })].map(temVenda)).toEqual([false, false, true])
    expect(formatosDeImpressao(linha({ docfiscal: true }))).toEqual(['a4'])
    expect(formatosDeImpressao(linha({ docfiscal: false }))).toEqual(['a4', 'termica'])
  })
})

describe('the list', () => {
  const linhas = [
    linha({ operacao_id: 9101, n_cliente: 'JOÃO PEREIRA', documento: '000483', n_vendedor: 'DEMO VENDEDOR', valor: '0.10' }),
    linha({ operacao_id: 9202, n_cliente: 'LUCIA FERREIRA', documento: 'DUP-9101', n_vendedor: null, valor: '0.20' }),
    linha({ operacao_id: 77, n_cliente: 'ANA', documento: null, n_vendedor: 'Ângela Moura', valor: 45 }),
  ]
  it.each([
    ['a number, also inside a document', '9101', [9101, 9202]],
    ['a customer, case aside', 'joão', [9101]],
    ['a seller with an accent', 'ÂNGELA', [77]],
    ['blanks only', '   ', [9101, 9202, 77]],
    ['nothing that matches', 'zzz', []],
  ])('search by %s', (_n, texto, ids) => {
    expect(filtrarPendentes(linhas, texto).map((l) => l.operacao_id)).toEqual(ids)
  })

  it('the total is the exact sum of the values shown', () => {
    expect(totalDosPendentes(linhas.slice(0, 2))).toBe('0.30')
    expect(totalDosPendentes(linhas)).toBe('45.30')
    expect(totalDosPendentes([])).toBe('0.00')
  })
})

describe('what stops the settlement before anything is sent', () => {
  it.each([
    ['no payment', '90.00', [], false, semNfce, 'semPagamento'],
    ['payments short of the total', '90.00', [dinheiro('89.99')], false, semNfce, 'faltaPagar'],
    ['cash with change', '90.00', [dinheiro('100.00')], false, semNfce, null],
    ['change from a card only', '90.00', [cartao('100.00')], false, semNfce, 'trocoSemDinheiro'],
    ['change from a card as a voucher', '90.00', [cartao('100.00')], true, semNfce, null],
    ['the voucher flag without change', '90.00', [dinheiro('90.00')], true, semNfce, 'contraValeSemTroco'],
    ['an invalid CPF on the note', '90.00', [dinheiro('90.00')], false, { ativo: true, cpf: '123.456.789-00', travado: false }, 'cpfInvalido'],
    ['a blank CPF on the note', '90.00', [dinheiro('90.00')], false, { ativo: true, cpf: '  ', travado: false }, null],
    ['an invalid CPF while the NFC-e is locked', '90.00', [dinheiro('90.00')], false, { ativo: true, cpf: '123', travado: true }, null],
  ])('%s', (_n, total, pagamentos, contraVale, nfce, esperado) => {
    expect(problemaDaQuitacao(total, pagamentos as Pagamento[], contraVale, nfce)).toBe(esperado)
  })
})

describe('the liquidation items', () => {
  const comum = { parcelas: 1, vale_id: null, troco_contra_vale: false, moeda_id: 1, valor_efetivo: null, ativo: true }
  it('100 in cash for 90: the cash item and a "troco" item of −10', () => {
    expect(itensDeLiquidacao('90.00', [dinheiro('100.00')], 1, 'R$')).toEqual([
      { ...comum, tipo_liquidacao: 'efetivo', valor: 100, complemento: null, conta_corrente_id: null, cartao_bandeira_id: null },
      { ...comum, tipo_liquidacao: 'troco', valor: -10, complemento: 'Troco' },
    ])
  })

  it.each<[string, Pagamento, Record<string, unknown> | null]>([
    ['foreign cash keeps its currency and amount', { tipo: 'dinheiro', valor: '52.50', moedaId: 3, valorEfetivo: '10.00', complemento: 'US$ 10,00 × 5,25' }, { tipo_liquidacao: 'efetivo', moeda_id: 3, valor_efetivo: 10, complemento: 'US$ 10,00 × 5,25' }],
    ['PIX names its account', { tipo: 'pix', valor: '20.00', pixId: 4, conta: 'Banco do Povo' }, { tipo_liquidacao: 'pix', cartao_bandeira_id: 4, complemento: 'Banco do Povo' }],
    ['a credit card with its brand and instalments', cartao('60.00'), { tipo_liquidacao: 'credito', cartao_bandeira_id: 7, n_cartao_bandeira: 'Visa', parcelas: 3, nsu: null }],
    [
      'a cheque with every field and its value',
      { tipo: 'cheque', valor: '30.00', cheque: { banco: '001', agencia: '1234', agencia_digito: '5', conta: '99887', conta_digito: '0', emitente: 'JOAO', cpf_cnpj: '11144477735', numero: '000123', vencimento: '2027-01-10' } },
      { tipo_liquidacao: 'cheque', cheque_banco: '001', cheque_agencia: '1234', cheque_agencia_digito: '5', cheque_conta: '99887', cheque_conta_digito: '0', cheque_emitente: 'JOAO', cheque_cpf_cnpj: '11144477735', cheque_numero: '000123', cheque_vencimento: '2027-01-10', cheque_valor: 30 },
    ],
    ['a credit voucher by its id', { tipo: 'vale', valor: '15.00', valeId: 42, codigo: '000042' }, { tipo_liquidacao: 'vale', vale_id: 42 }],
    ['a gift card is never an item', { tipo: 'valePresente', valor: '15.00', valeId: 1, codigo: 'VP-1' }, null],
    ['an agreed payment is never an item', { tipo: 'intencao', valor: '15.00', forma: 'pix', parcelas: 1 }, null],
    [
      'a crediário is never an item',
      { tipo: 'crediario', valor: '15.00', prazoId: 1, condicao: '3x', parcelas: [], meioPagamentoId: null, boletoConfiguracaoId: null, entradaMinima: null, tetoDesconto: null },
      null,
    ],
  ])('%s', (_n, p, esperado) => {
    const itens = itensDeLiquidacao(p.valor, [p], 1, 'R$')
    if (esperado === null) expect(itens).toEqual([])
    else expect(itens).toEqual([expect.objectContaining({ ...esperado, valor: Number(p.valor), ativo: true })])
  })

  it.each([
    ['a CPF typed with punctuation travels as digits', { ativo: true, cpf: '111.444.777-35', travado: false }, true, '11144477735'],
    ['an empty CPF with the NFC-e asked is the consumer', { ativo: true, cpf: '', travado: false }, true, null],
    ['the NFC-e not asked sends no CPF', { ativo: false, cpf: '111.444.777-35', travado: false }, false, null],
    ['a locked NFC-e is never asked', { ativo: true, cpf: '111.444.777-35', travado: true }, false, null],
  ])('%s', (_n, nfce, gerar, cpf) => {
    const pedido = pedidoDeLiquidacao({ caixaId: 5001, linhas: [{ operacao_id: 9101 }, { operacao_id: 9102 }], total: '90.00', pagamentos: [dinheiro('100.00')], moedaBase: 1, simbolo: 'R$', nfce, trocoContraVale: true })
    expect(pedido).toMatchObject({ caixa_id: 5001, vendas: [9101, 9102], gerar_nfc: gerar, cpf, troco_contra_vale: true, conta_corrente_id: null })
  })

  it('only the NFC-e answers with a reason are failures; a supervisor release is logged with the sales', () => {
    expect(falhasDeNfce({ id: 1, nfc: [{ venda_id: 5103, erro: null }, { venda_id: 5104, erro: 'Rejeição 778' }, { venda_id: 5, erro: '  ' }] })).toEqual([{ vendaId: 5104, erro: 'Rejeição 778' }])
    expect(linhaDaLiberacao({ flag: 'limite_credito', autorizador: 'Supervisor', meio: 'senha' }, [{ operacao_id: 9101 }, { operacao_id: 9102 }])).toBe('limite_credito por Supervisor (senha) — vendas 9101, 9102')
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

  const daLucia = async () => (await quitacaoService.listar()).filter((l) => l.operacao_id === 9101 || l.operacao_id === 9102)

  it('two sales of one customer paid in cash with change: done, one NFC-e rejected, both gone from the list', async () => {
    const { id: caixaId } = await caixaAbertoNosDois(sim)
    const linhas = await daLucia()
    expect(linhas.map((l) => [l.operacao_id, l.n_cliente, l.valor])).toEqual([
      [9101, 'LUCIA FERREIRA', '150.50'],
      [9102, 'LUCIA FERREIRA', '144.60'],
    ])
    const total = totalDosPendentes(linhas)
    const pedido = pedidoDeLiquidacao({ caixaId, linhas, total, pagamentos: [dinheiro('300.00')], moedaBase: 1, simbolo: 'R$', nfce: { ativo: true, cpf: '111.444.777-35', travado: false }, trocoContraVale: false })
    const r = await quitacaoService.liquidar(pedido)
    expect(r.id).toBeGreaterThan(0)
    expect(falhasDeNfce(r)).toEqual([{ vendaId: 501, erro: 'Rejeição 778: NCM inexistente no item 1' }])
    expect(r.valeCreditoID ?? null).toBeNull()
    expect(sim.dados.recebiveis.liquidacoes()[0]).toMatchObject({ caixa_id: caixaId, vendas: [9101, 9102], cpf: '11144477735' })
    expect(await daLucia()).toEqual([])
  })

  it('change as a credit voucher: the back office issues it for the change and answers its id', async () => {
    const { id: caixaId } = await caixaAbertoNosDois(sim)
    const linhas = await daLucia()
    const pedido = pedidoDeLiquidacao({ caixaId, linhas, total: totalDosPendentes(linhas), pagamentos: [cartao('300.00')], moedaBase: 1, simbolo: 'R$', nfce: semNfce, trocoContraVale: true })
    const r = await quitacaoService.liquidar(pedido)
    expect(r.nfc).toEqual([])
    const vale = await valeCreditoService.detalhe(Number(r.valeCreditoID))
    expect(vale).toMatchObject({ valor: '4.90', status: 'P', pessoa_id: 9 })
  })

  it('a sale a seller’s terminal saved with an amount to receive waits in the list until settled', async () => {
    const diario = sim.diario as unknown as { aceitarDocumento(d: unknown): void }
    diario.aceitarDocumento({ tipo: 'venda', documento: { pdv_uuid: 'venda-balcao-1', status: 'salva', caixaBalcao: { valor: '30.5' }, cliente_id: 9, documento: 777, empresa_id: 1 } })
    const linha = (await quitacaoService.listar()).find((l) => l.documento === '777')
    expect(linha).toMatchObject({ cliente_id: 9, n_cliente: 'LUCIA FERREIRA', valor: '30.50', docfiscal: false })
    const { id: caixaId } = await caixaAbertoNosDois(sim)
    await quitacaoService.liquidar(pedidoDeLiquidacao({ caixaId, linhas: [linha!], total: '30.50', pagamentos: [dinheiro('30.50')], moedaBase: 1, simbolo: 'R$', nfce: semNfce, trocoContraVale: false }))
    expect((await quitacaoService.listar()).some((l) => l.documento === '777')).toBe(false)
  })

  it.each([
    ['payments that do not add up to the sales', (caixaId: number) => ({ caixa_id: caixaId, vendas: [9101, 9102], liquidacoes: itensDeLiquidacao('295.10', [dinheiro('290.00')], 1, 'R$') }), /não conferem com o total das vendas/],
    ['sales of two customers', (caixaId: number) => ({ caixa_id: caixaId, vendas: [9101, 9105], liquidacoes: itensDeLiquidacao('225.38', [dinheiro('225.38')], 1, 'R$') }), 'As vendas são de clientes diferentes.'],
    ['a register the server does not have open', () => ({ caixa_id: 999, vendas: [9101], liquidacoes: itensDeLiquidacao('150.50', [dinheiro('150.50')], 1, 'R$') }), 'Caixa não está aberto no servidor.'],
  ])('refused with %s: the server’s text, nothing settled', async (_n, corpo, texto) => {
    const { id: caixaId } = await caixaAbertoNosDois(sim)
    const pedido = { gerar_nfc: false, cpf: null, troco_contra_vale: false, conta_corrente_id: null, ...corpo(caixaId) }
    await expect(quitacaoService.liquidar(pedido as never)).rejects.toThrow(texto)
    expect((await daLucia()).length).toBe(2)
  })
})
