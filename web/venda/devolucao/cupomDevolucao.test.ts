// The return receipt: its blocks in order for a whole return, and what changes with the
// sale's store, the customer, the line totals and the voucher's status.
import { describe, expect, it } from 'vitest'
import { formatoDeTeste, linhasDoCupom, lojaDeTeste } from '../../impressao/testes/vendaDeTeste'
import { cupomDevolucao, totalDoItem, vendaDeOrigem } from './cupomDevolucao'
import type { Devolucao } from './regrasDevolucao'

const formato = formatoDeTeste
const textos = linhasDoCupom

const devolucao = (campos: Partial<Devolucao> = {}): Devolucao => ({
  id: 12,
  data_emissao: '2026-12-16T14:05:00',
  venda_id: 2001,
  serie_venda: 1,
  n_documento_venda: 41,
  empresa_venda_id: 1,
  empresa_devolucao_id: 1,
  n_unidade_venda: 'Zelvor Centro',
  cliente_id: 9,
  n_cliente: 'LUCIA FERREIRA',
  cpf_cnpj: '12345678909',
  vendedor_id: 101,
  n_vendedor: 'DEMO VENDEDOR DA SILVA',
  total_devolucao: '89.70',
  itens: [
    { produto_id: 3, descricao: 'Caneca esmaltada', quantidade: '2', n_unidade: 'UNIDADE', valor_unitario: '24.90', valor_final: '24.90', sub_total: '49.80' },
    { produto_id: 1, descricao: 'Camiseta básica', grade_tam: 'M', grade_cor: 'Azul', quantidade: '1', n_unidade: null, valor_unitario: '39.90', valor_final: null, sub_total: '0' },
  ],
  vale: { id: 47, valor: '89.70', status: 'P' },
  ...campos,
})

const cupom = (d: Devolucao) => textos(cupomDevolucao(d, lojaDeTeste, formato, 48))

describe('cupomDevolucao', () => {
  it('prints a whole return in the order of the receipt', () => {
    const doc = cupomDevolucao(devolucao(), lojaDeTeste, formato, 48)
    expect(doc.titulo).toBe('comprovante devolucao 12')
    const linhas = textos(doc)
    const trecho = linhas.slice(linhas.indexOf('COMPROVANTE DE DEVOLUÇÃO'))
    expect(trecho).toEqual([
      'COMPROVANTE DE DEVOLUÇÃO',
      'DOCUMENTO SEM VALOR FISCAL',
      '[separador]',
      'DOCUMENTO = Nº 12',
      'EMISSÃO = 16/12/2026 14:05',
      'VENDA ORIGEM = 00100041',
      'VENDEDOR = 101-DEMO SILVA',
      '[separador]',
      'CLIENTE = 9-LUCIA FERREIRA [N]',
      'CPF/CNPJ = 123.456.789-09 [N]',
      'ITENS DEVOLVIDOS',
      '3 | Caneca esmaltada | 2 UNIDADE x 24,90 | 49,80',
      '1 | Camiseta básica (M / Azul) | 1 x 39,90 | 39,90',
      '[separador]',
      'Nº Itens: 3 = 89,70 [N]',
      'TOTAL DEVOLVIDO = R$ 89,70 [N]',
      'VALE-CRÉDITO Nº 000047',
      'VALOR = R$ 89,70 [N]',
      'SITUAÇÃO = Disponível',
      '[espaco]',
      '[barras 000000000047]',
      'Apresente este cupom para utilizar o crédito',
      '[espaco]',
      '_'.repeat(32),
      'LUCIA FERREIRA',
      'ZELVOR RIRIDIRU',
      'WWW.ZELVOR.COM.BR',
    ])
  })

  it('names the store of origin only when the sale was made in another store', () => {
    expect(cupom(devolucao({ empresa_venda_id: 2, n_unidade_venda: 'Zelvor Bairro' }))).toContain('LOJA DE ORIGEM = Zelvor Bairro')
    expect(cupom(devolucao()).some((l) => l.startsWith('LOJA DE ORIGEM'))).toBe(false)
    expect(cupom(devolucao({ empresa_venda_id: null, n_unidade_venda: 'Zelvor Bairro' })).some((l) => l.startsWith('LOJA DE ORIGEM'))).toBe(false)
  })

  it('without customer, seller and voucher: the consumer signs and nothing of them prints', () => {
    const l = cupom(devolucao({ cliente_id: null, n_cliente: null, cpf_cnpj: null, n_vendedor: null, vale: null }))
    expect(l.some((x) => /^(CLIENTE|CPF\/CNPJ|VENDEDOR) =/.test(x) || x.startsWith('VALE-CRÉDITO'))).toBe(false)
    expect(l).toContain('CONSUMIDOR')
  })

  it.each<[string, string | null, string[]]>([
    ['U', 'Utilizado', ['SEM SALDO PARA UTILIZAÇÃO']],
    ['X', 'X', ['SEM SALDO PARA UTILIZAÇÃO']],
    ['', null, ['SEM SALDO PARA UTILIZAÇÃO']],
  ])('a voucher with status %j prints %s and no barcode', (status, palavra, uso) => {
    const l = cupom(devolucao({ vale: { id: 47, valor: '89.70', status } }))
    const situacao = l.find((x) => x.startsWith('SITUAÇÃO'))
    expect(situacao ?? null).toBe(palavra === null ? null : `SITUAÇÃO = ${palavra}`)
    for (const u of uso) expect(l).toContain(u)
    expect(l.some((x) => x.startsWith('[barras'))).toBe(false)
  })

  it.each<[string, object, string]>([
    ['its own subtotal', { quantidade: '2', valor_final: '24.90', sub_total: '45.00' }, '45.00'],
    ['a zero subtotal is quantity × final value', { quantidade: '3', valor_final: '1.15', sub_total: '0' }, '3.45'],
    ['without final value, the unit value', { quantidade: '0.5', valor_unitario: '59.90', valor_final: null }, '29.95'],
  ])('a line total: %s', (_n, item, total) => expect(totalDoItem(item)).toBe(total))

  it.each<[object, string | null]>([
    [{ serie_venda: 2, n_documento_venda: 120 }, '00200120'],
    [{ serie_venda: 0, n_documento_venda: 120 }, '120'],
    [{ serie_venda: null, n_documento_venda: null }, null],
  ])('the sale of origin of %j is %s', (d, esperado) => expect(vendaDeOrigem(d)).toBe(esperado))
})
