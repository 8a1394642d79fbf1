import { describe, expect, it } from 'vitest'
import {
  abaAposFechar,
  abaSeguinte,
  codigoInterno,
  interpretarCodigo,
  layoutDoTerminal,
  mensagens,
  motivoForaDaVenda,
  podeSerId,
  somaDoProduto,
  totaisDaVenda,
  validarQuantidade,
  exibeSaldo,
  podeTrocarTabela,
} from './regrasCarrinho'
import type { LinhaVenda } from './modeloVenda'
import { somar } from './contas'

const venda = (n: number) => ({ itens: Array.from({ length: n }) })

describe('validarQuantidade', () => {
  it.each([
    ['1', undefined, null],
    ['2.50000', undefined, null],
    ['1.2345', undefined, null],
    ['1.23456', undefined, mensagens.casas],
    ['0', undefined, mensagens.invalida],
    ['-1', undefined, mensagens.invalida],
    ['999999', undefined, null],
    ['999999.0001', undefined, mensagens.invalida],
    ['1000000', undefined, mensagens.invalida],
    ['abc', undefined, mensagens.invalida],
    ['1.5', { fracionavel: false, unidade: 'UN' }, 'UN não aceita fração — informe uma quantidade inteira.'],
    ['1.5', { fracionavel: false, unidade: ' ' }, 'Esta unidade não aceita fração — informe uma quantidade inteira.'],
    ['2.000', { fracionavel: false, unidade: 'UN' }, null],
    ['1.5', { fracionavel: true, unidade: 'KG' }, null],
  ])('%s with %o → %s', (q, un, esperado) => {
    expect(validarQuantidade(venda(0), q, un)).toBe(esperado)
  })

  it('refuses the 951st line but not the 950th, and checks the quantity first', () => {
    expect(validarQuantidade(venda(949), '1')).toBeNull()
    expect(validarQuantidade(venda(950), '1')).toBe(mensagens.limite)
    expect(validarQuantidade(venda(950), '0')).toBe(mensagens.invalida)
  })
})

describe('interpretarCodigo (multiplier)', () => {
  it.each([
    ['2,5*7891234567895', { codigo: '7891234567895', quantidade: '2.5' }],
    ['  3 x  789  ', { codigo: '789', quantidade: '3' }],
    ['4X123', { codigo: '123', quantidade: '4' }],
    ['1.23450*123', { codigo: '123', quantidade: '1.23450' }],
    ['7891234567895', { codigo: '7891234567895', quantidade: '1' }],
    ['3*', { codigo: '3*', quantidade: '1' }],
    ['0*123', null],
    ['1000000x123', null],
    ['1.23456*123', null],
  ])('%s', (texto, esperado) => {
    expect(interpretarCodigo(texto)).toEqual(esperado)
  })
})

describe('internal codes and ids', () => {
  it.each([
    ['80001234', { tipo: 'produto', id: 123 }],
    ['80000123', { tipo: 'produto', id: 12 }],
    ['90004567', { tipo: 'grade', id: 456 }],
    ['90000000', null],
    ['70001234', null],
    ['8000123', null],
    ['800012345', null],
  ])('codigoInterno(%s)', (c, esperado) => expect(codigoInterno(c)).toEqual(esperado))

  it.each([
    ['123', true],
    ['1234567', true],
    ['12345678', false],
    ['0123', false],
    ['12a', false],
    ['', false],
  ])('podeSerId(%s) = %s', (c, esperado) => expect(podeSerId(c)).toBe(esperado))

  it('tells why a product does not sell', () => {
    expect(motivoForaDaVenda({ ativo: 0, permitido_venda: 1 })).toBe('inativo')
    expect(motivoForaDaVenda({ ativo: 1, permitido_venda: 0 })).toBe('naoVende')
    expect(motivoForaDaVenda({ ativo: 1, permitido_venda: 1 })).toBeNull()
  })
})

describe('terminal flags', () => {
  it('reads the layout and the tolerant booleans with their defaults', () => {
    expect(layoutDoTerminal({ layout: ' Balcao ' })).toBe('balcao')
    expect(layoutDoTerminal({ layout: 'x' })).toBeNull()
    expect(podeTrocarTabela({})).toBe(false)
    expect(podeTrocarTabela({ update_table_sell: 't' })).toBe(true)
    expect(exibeSaldo({})).toBe(true)
    expect(exibeSaldo({ exibir_saldo: 0 })).toBe(false)
  })
})

describe('tab operations', () => {
  const abas = [{ numero: 1 }, { numero: 2 }, { numero: 3 }]
  it.each([
    [2, 1, 1],
    [1, 1, 3],
    [3, 3, 2],
  ])('closing %i with %i active → %i', (fechada, ativa, esperado) => expect(abaAposFechar(abas, fechada, ativa)).toBe(esperado))
  it('closing the only tab leaves none; next wraps; one tab has no next', () => {
    expect(abaAposFechar([{ numero: 4 }], 4, 4)).toBe(0)
    expect(abaSeguinte(abas, 3)).toBe(1)
    expect(abaSeguinte(abas, 1)).toBe(2)
    expect(abaSeguinte([{ numero: 1 }], 1)).toBeNull()
  })
})

describe('totaisDaVenda', () => {
  const l = (produto_id: number, quantidade: string, total: string, sub_desconto: string, extra: Partial<LinhaVenda> = {}) =>
    ({ produto_id, quantidade, total, sub_desconto, ...extra }) as LinhaVenda
  it('sums exactly and counts distinct products', () => {
    const t = totaisDaVenda({
      itens: [l(1, '1.5', '0.10', '0.01', { vl_icms_st: '1.10' }), l(1, '2', '0.20', '0', { sub_frete: '2' }), l(7, '0.25', '100.005', '0.02')],
    })
    expect(t).toEqual({
      total: '100.305',
      totalDesconto: '0.03',
      totalBruto: '100.335',
      totalItens: '3.75',
      diversidade: 2,
      totalFrete: '2',
      totalIcmsSt: '1.10',
    })
    expect(somaDoProduto(t ? [l(1, '1.5', '0', '0'), l(2, '9', '0', '0'), l(1, '0.5', '0', '0')] : [], 1)).toBe('2.0')
  })
  it('a sale grown, changed and cut line by line sums as every line summed at once', () => {
    // Amounts of several places, so a sum's places come from whichever line has the most.
    const valor = (k: number, casas: number) => ((k * 7919) % 100003 / 10 ** casas).toFixed(casas)
    let itens: LinhaVenda[] = []
    for (let k = 0; k < 140; k++) {
      const nova = l(k % 9, valor(k, k % 4), valor(k + 1, 2 + (k % 3)), valor(k + 2, k % 5 === 0 ? 7 : 2), k % 11 === 0 ? { sub_frete: valor(k, 1), vl_icms_st: '-' + valor(k, 2) } : {})
      if (k % 13 === 5) itens = itens.map((x, i) => (i === k % itens.length ? { ...x, total: valor(k, 6) } : x))
      else if (k % 17 === 8) itens = itens.filter((_, i) => i !== 3)
      else itens = [...itens, nova]
      const todas = (c: keyof LinhaVenda) => somar(...itens.map((x) => x[c]))
      const t = totaisDaVenda({ itens })
      expect([t.total, t.totalDesconto, t.totalItens, t.totalFrete, t.totalIcmsSt], `step ${k}`).toEqual(
        [todas('total'), todas('sub_desconto'), todas('quantidade'), todas('sub_frete'), todas('vl_icms_st')],
      )
    }
  })
  it('an empty sale gives zeros', () => {
    expect(totaisDaVenda({ itens: [] })).toEqual({
      total: '0', totalDesconto: '0', totalBruto: '0', totalItens: '0', diversidade: 0, totalFrete: '0', totalIcmsSt: '0',
    })
  })
})
