import { describe, expect, it } from 'vitest'
import { ratearAjustes } from './ajustes'
import {
  codigoDoContraVale,
  combinadoDe,
  dadosAdicionais,
  documentoDoTitulo,
  montarFinanceiro,
  type ContextoFinanceiro,
} from './financeiro'
import type { Pagamento } from './pagamentos'

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/
const hoje = new Date(2026, 2, 14, 15, 30, 0)

function contexto(extra: Partial<ContextoFinanceiro> = {}): ContextoFinanceiro {
  return {
    pdvId: 12,
    empresaId: 3,
    clienteId: 55,
    caixaUuid: 'caixa-uuid',
    receberNaEntrega: false,
    observacao: null,
    trocoContraVale: false,
    serieId: 2,
    contaCorrenteId: 9,
    usuarioId: 4,
    presente: false,
    documento: 42,
    serie: '1',
    clienteCashback: true,
    moedaBaseId: 1,
    simbolo: 'R$',
    custoDosItens: { total_custo: '40.00', total_lucro: '60.00' },
    versaoPdv: 'v1.26.08.18-beta.1',
    hoje,
    orcamento: null,
    ...extra,
  }
}

const linhas = () =>
  ratearAjustes([{ total: '100.00', sub_desconto: '0', promocional: false, dados: { cashback: { aliquota: '5', valor: '5.00' } } }], {
    desconto: '0',
    acrescimo: '0',
    frete: '0',
  })
const dinheiro = (valor: string, moedaId: number | null = null): Pagamento => ({
  tipo: 'dinheiro',
  valor,
  moedaId,
  valorEfetivo: moedaId ? '20.00' : null,
  complemento: moedaId ? 'US$ 20,00' : null,
})
const cartao = (valor: string): Pagamento => ({
  tipo: 'cartao',
  valor,
  modalidade: 'credito',
  bandeiraId: 3,
  bandeira: 'Visa',
  parcelas: 2,
  nsu: '777',
  tetoDesconto: null,
})
const crediario = (valor: string, meio = 1): Pagamento => ({
  tipo: 'crediario',
  valor,
  prazoId: 10,
  condicao: 'Crediário 2x',
  parcelas: [
    { parcela: 1, vencimento: '2026-04-10', valor: '30.00' },
    { parcela: 2, vencimento: '2026-05-10', valor: String(Number(valor) - 30) },
  ],
  meioPagamentoId: meio,
  boletoConfiguracaoId: meio === 2 ? 7 : null,
  entradaMinima: null,
  tetoDesconto: null,
})

describe('textos dos títulos e do vale', () => {
  it('documento, código do contra-vale e dados adicionais', () => {
    expect(documentoDoTitulo('1', 42)).toBe('001-000042')
    expect(documentoDoTitulo(null, 42)).toBe('000042')
    expect(codigoDoContraVale(2, 12, 42)).toBe('00200012000042')
    expect(codigoDoContraVale(null, 12, 42)).toHaveLength(14)
    expect(dadosAdicionais('  obs  ', '15.5', 'R$')).toBe('obs\nRestante a receber na entrega: R$ 15,50')
    expect(dadosAdicionais('', '15.5', '')).toBe('Restante a receber na entrega: 15,50')
    expect(dadosAdicionais(' ', '0', 'R$')).toBeNull()
  })
})

describe('montarFinanceiro', () => {
  it('dois pagamentos em dinheiro com troco: o troco só com o primeiro', () => {
    const f = montarFinanceiro(linhas(), [dinheiro('50'), dinheiro('70')], contexto())
    expect(f.liquidacoes.map((l) => [l.tipo_liquidacao, l.valor])).toEqual([
      ['efetivo', '50'],
      ['troco', '-20.00'],
      ['efetivo', '70'],
    ])
    expect(f.liquidacoes[1].complemento).toBeNull()
    expect(f.pagamento.map((p) => p.tipo_liquidacao)).toEqual(['efetivo', 'troco', 'efetivo'])
    expect(f.financeiro).toHaveLength(1)
    expect(f.financeiro[0]).toMatchObject({
      documento: '001-000042',
      status: 'P',
      valor: '100.00',
      parcela: 1,
      parcela_de: 1,
      vencimento: '2026-03-14',
      meio_pagamento_id: 1,
      carteira_id: 1,
      tipo_conta: 'C',
      origem: 'venda',
      juros_modelo: 'P',
      pessoa_id: 55,
    })
    expect(f.financeiro[0].pdv_uuid).toMatch(UUID)
    expect(f.baixa).toMatchObject({ caixa_pdv_uuid: 'caixa-uuid', conta_corrente_id: 9, data_quitacao: '2026-03-14' })
    expect(f.baixaItens[0]).toMatchObject({
      financeiro_pdv_uuid: f.financeiro[0].pdv_uuid,
      financeiro_baixa_pdv_uuid: f.baixa!.pdv_uuid,
      valor_pago: '100.00',
    })
    expect(f.liquidacoes.every((l) => l.financeiro_baixa_pdv_uuid === f.baixa!.pdv_uuid)).toBe(true)
    expect(f.cabecalho).toMatchObject({
      status: 'salva',
      total_produtos: '100.00',
      total_nota: '100.00',
      total_entrada: '100.00',
      t_cashback: '5.00',
      prazo_id: 1,
      meio_pagamento_id: 1,
      data_saida: '2026-03-14',
      versao_pdv: 'v1.26.08.18-beta.1',
      contra_vale_off: null,
      aplicar_st: true,
    })
    expect(f.valeCredito).toBeNull()
    expect(f.caixaVenda).toBeNull()
  })

  it('dinheiro estrangeiro fica na sua moeda', () => {
    const f = montarFinanceiro(linhas(), [dinheiro('100', 2)], contexto())
    expect(f.liquidacoes).toHaveLength(1)
    expect(f.liquidacoes[0]).toMatchObject({ tipo_liquidacao: 'efetivo', moeda_id: 2, complemento: 'US$ 20,00', tef: false })
  })

  it('cartão a mais com troco em contra-vale: vale de crédito, sem liquidação de troco', () => {
    const f = montarFinanceiro(linhas(), [cartao('107.50')], contexto({ trocoContraVale: true }))
    expect(f.liquidacoes).toHaveLength(1)
    expect(f.liquidacoes[0]).toMatchObject({
      tipo_liquidacao: 'credito',
      cartao_bandeira_id: 3,
      bandeira_id: 3,
      cartao_parcela: 2,
      cartao_nsu: '777',
      complemento: 'Visa Crédito 2x R$ 53,75',
    })
    expect(f.valeCredito).toMatchObject({
      valor: '7.50',
      codigooff: '00200012000042',
      referente: 'Vale Venda N. 42',
      status: 'P',
      origem: 'venda',
      empresa_id: 3,
      dataemissao: hoje.toISOString(),
    })
    expect(f.cabecalho.contra_vale_off).toBe('00200012000042')
  })

  it('venda toda no crediário: sem entrada, sem título pago e sem baixa', () => {
    const f = montarFinanceiro(linhas(), [crediario('100', 2)], contexto())
    expect(f.cabecalho).toMatchObject({ total_entrada: '0.00', prazo_id: 10, meio_pagamento_id: 2 })
    expect(f.financeiro.map((t) => [t.status, t.parcela, t.parcela_de, t.valor, t.boleto_configuracao_id])).toEqual([
      ['A', 1, 2, '30.00', 7],
      ['A', 2, 2, '70.00', 7],
    ])
    expect(f.baixa).toBeNull()
    expect(f.baixaItens).toEqual([])
    expect(f.liquidacoes).toEqual([])
    expect(f.desdobramento.map((d) => [d.documento, d.vencimento, d.valor])).toEqual([
      ['001-000042', '2026-04-10', '30.00'],
      ['001-000042', '2026-05-10', '70.00'],
    ])
    const carne = montarFinanceiro(linhas(), [crediario('100', 1)], contexto())
    expect('boleto_configuracao_id' in carne.financeiro[0]).toBe(false)
  })

  it('combinado no balcão com crediário: entrada zero e o valor a receber no caixa', () => {
    const pagamentos: Pagamento[] = [
      { tipo: 'intencao', valor: '40', forma: 'credito', parcelas: 3 },
      crediario('60'),
    ]
    const f = montarFinanceiro(linhas(), pagamentos, contexto({ observacao: ' entregar às 10h ' }))
    expect(f.cabecalho.total_entrada).toBe('0.00')
    expect(f.financeiro.every((t) => t.status === 'A')).toBe(true)
    expect(f.caixaVenda).toMatchObject({
      valor: '40.00',
      delivery: false,
      edicao: false,
      obs: 'entregar às 10h',
      dados: { acordado: [{ tipo: 'credito', valor: 40, vezes: 3 }] },
    })
  })

  it('receber na entrega soma ao combinado e vai nos dados adicionais', () => {
    const f = montarFinanceiro(linhas(), [dinheiro('30')], contexto({ receberNaEntrega: true }))
    expect(f.cabecalho.total_entrada).toBe('30.00')
    expect(f.caixaVenda).toMatchObject({ valor: '70.00', delivery: true, dados: null })
    expect(f.cabecalho.dados_adicionais).toBe('Restante a receber na entrega: R$ 70,00')
  })

  it('orçamento: só o combinado, nada financeiro', () => {
    const pagamentos: Pagamento[] = [
      { tipo: 'intencao', valor: '60', forma: 'dinheiro', parcelas: 1 },
      { tipo: 'intencao', valor: '40', forma: 'crediario', parcelas: 4 },
    ]
    const f = montarFinanceiro(linhas(), pagamentos, contexto({ orcamento: { validade: '2026-03-30' } }))
    expect(f.cabecalho).toMatchObject({
      total_entrada: '0',
      t_cashback: '0',
      prazo_id: 1,
      meio_pagamento_id: 1,
      orcamento_validade: '2026-03-30',
    })
    expect([f.pagamento, f.desdobramento, f.financeiro, f.baixaItens, f.liquidacoes]).toEqual([[], [], [], [], []])
    expect([f.baixa, f.caixaVenda, f.valeCredito]).toEqual([null, null, null])
    expect(f.orcamento).toEqual({
      financeiro: { acordado: [{ tipo: 'efetivo', valor: 60 }, { tipo: 'crediario', valor: 40 }] },
    })
    expect(combinadoDe(JSON.stringify({ orcamento: f.orcamento }))).toEqual([
      { descricao: 'Dinheiro', valor: 60 },
      { descricao: 'Crediário', valor: 40 },
    ])
    expect(combinadoDe('não é json')).toEqual([])
    expect(combinadoDe({ orcamento: { financeiro: { acordado: [{ tipo: 'cheque', valor: 10, vezes: 2 }, { tipo: 'outro', valor: 1 }] } } })).toEqual([
      { descricao: 'Cheque 2x', valor: 10 },
      { descricao: 'outro', valor: 1 },
    ])
  })

  it('cliente fora do cashback e liquidações de pix, cheque e vales', () => {
    const pagamentos: Pagamento[] = [
      { tipo: 'pix', valor: '10', pixId: 8, conta: 'Conta PIX' },
      {
        tipo: 'cheque',
        valor: '20',
        cheque: { banco: '341', agencia: '1', agencia_digito: '2', conta: '3', conta_digito: '4', emitente: 'Ana', cpf_cnpj: '1', numero: '9', vencimento: '2026-04-01' },
      },
      { tipo: 'vale', valor: '30', valeId: 5, codigo: 'VC5' },
      { tipo: 'valePresente', valor: '40', valeId: 6, codigo: 'VP6' },
    ]
    const f = montarFinanceiro(linhas(), pagamentos, contexto({ clienteCashback: false }))
    expect(f.cabecalho.t_cashback).toBe('0')
    expect(f.liquidacoes.map((l) => l.tipo_liquidacao)).toEqual(['pix', 'cheque', 'vale', 'vale_presente'])
    expect(f.liquidacoes[0].cartao_bandeira_id).toBe(8)
    expect(f.liquidacoes[1]).toMatchObject({ cheque_pessoa_id: 55, chequebanco: '341', cheque_banco_id: null, complemento: '341 · 9' })
    expect(f.liquidacoes[3]).toMatchObject({ vale_id: 6, codigo_vale_presente: 'VP6' })
    expect(f.pagamento.map((p) => p.vale_credito_id)).toEqual([null, null, 5, null])
  })
})
