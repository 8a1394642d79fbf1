import { describe, expect, it } from 'vitest'
import {
  checarTetoDeDesconto,
  descontoOperadorPct,
  problemaDosAjustes,
  ratear,
  ratearAjustes,
  resumoDosTotais,
  resumoRateado,
  type LinhaFechamento,
} from './ajustes'

const l = (total: string, extra: Partial<LinhaFechamento> = {}): LinhaFechamento => ({
  total,
  sub_desconto: '0',
  promocional: false,
  ...extra,
})
const semAjuste = { desconto: '0', acrescimo: '0', frete: '0' }

describe('desconto do operador e teto da opção', () => {
  it('conta só o rodapé e os descontos de ctrl+a, com duas casas exatas', () => {
    const itens = [
      l('90.00', { sub_desconto: '10.00', dados: { descontoAplicado: { origem: 'ctrl+a', tipo: 'desconto' } } }),
      l('50.00', { sub_desconto: '5.00', dados: { descontoAplicado: { origem: 'clube', tipo: 'desconto' } } }),
      l('60.00', { sub_desconto: '1.00', dados: JSON.stringify({ descontoAplicado: { origem: 'ctrl+a', tipo: 'acrescimo' } }) }),
    ]
    // (10 + 5) ÷ (90 + 50 + 60 + 10) = 7.142857…%
    expect(descontoOperadorPct(itens, '5')).toBe(7.14)
    expect(descontoOperadorPct(itens, '0')).toBe(4.76)
    expect(descontoOperadorPct([l('0')], '5')).toBe(0)
    // 1.005 ÷ 100 is 1.005%: half away from zero gives 1.01 (binary floating point gives 1.00)
    expect(descontoOperadorPct([l('100')], '1.005')).toBe(1.01)
  })

  it('teto da opção', () => {
    const casos: [number, number | null, string | null][] = [
      [0, 0, null],
      [0.01, 0, 'semDesconto'],
      [5, null, null],
      [5, 5, null],
      [5.01, 5, 'acimaDoTeto'],
      [-1, 0, null],
    ]
    for (const [pct, teto, esperado] of casos) expect(checarTetoDeDesconto(pct, teto)).toBe(esperado)
  })
})

describe('totais e rateio', () => {
  it('totais antes do rateio e problemas dos ajustes', () => {
    const itens = [l('10.00', { sub_desconto: '1.00' }), l('5.50', { promocional: true })]
    expect(resumoDosTotais(itens, { desconto: '2', acrescimo: '1.5', frete: '3' })).toEqual({
      bruto: '16.50',
      descontoItens: '1.00',
      descontoRodape: '2.00',
      acrescimo: '1.50',
      frete: '3.00',
      baseDesconto: '10.00',
      promocionais: '5.50',
      total: '18.00',
    })
    expect(problemaDosAjustes(itens, { desconto: '-1', acrescimo: '0', frete: '0' })).toBe('negativo')
    expect(problemaDosAjustes(itens, { desconto: '10.01', acrescimo: '0', frete: '0' })).toBe('descontoMaiorQueBase')
    expect(problemaDosAjustes(itens, { desconto: '10', acrescimo: '0', frete: '0' })).toBeNull()
    expect(problemaDosAjustes([l('5', { promocional: 1 })], { desconto: '0.01', acrescimo: '0', frete: '0' })).toBe(
      'descontoMaiorQueBase',
    )
  })

  it('rateio em centavos: a última linha elegível leva o resto', () => {
    const tres = [l('10.00'), l('10.00'), l('10.00')]
    expect(ratear(tres, '10.00', () => true)).toEqual(['3.33', '3.33', '3.34'])
    expect(ratear(tres, '0', () => true)).toEqual(['0', '0', '0'])
    expect(ratear(tres, '1', () => false)).toEqual(['0', '0', '0'])
    expect(ratear([l('0'), l('0')], '0.03', () => true)).toEqual(['0.01', '0.02'])
  })

  it('o desconto nunca deixa uma linha negativa', () => {
    const itens = [l('0.05'), l('0.05'), l('0.01')]
    const r = ratearAjustes(itens, { desconto: '0.10', acrescimo: '0', frete: '0' })
    expect(r.map((x) => x.total)).toEqual(['0.01', '0.00', '0.00'])
    expect(r.map((x) => x.sub_desconto)).toEqual(['0.04', '0.05', '0.01'])
    expect(resumoRateado(r).descontoRodape).toBe('0.10')
  })

  it('desconto só nas linhas não promocionais; acréscimo e frete por cima, fora do total', () => {
    const itens = [
      l('10.00', { dados: { cashback: { aliquota: '10', valor: '1.00' } } }),
      l('10.00'),
      l('10.00'),
      l('20.00', { promocional: true }),
    ]
    const r = ratearAjustes(itens, { desconto: '10.00', acrescimo: '5.00', frete: '1.00' })
    expect(r.map((x) => x.total)).toEqual(['6.67', '6.67', '6.66', '20.00'])
    expect(r.map((x) => x.sub_desconto)).toEqual(['3.33', '3.33', '3.34', '0'])
    expect(r[0].dados).toEqual({ descontoRodape: '3.33', cashback: { aliquota: '10', valor: '0.67' } })
    expect(r[3].dados).toBeUndefined()
    expect(r.map((x) => x.sub_outros)).toEqual(['0.83', '0.83', '0.83', '2.51'])
    expect(r.map((x) => x.sub_frete)).toEqual(['0.16', '0.16', '0.16', '0.52'])
    expect(resumoRateado(r)).toEqual({
      bruto: '50.00',
      descontoItens: '0.00',
      descontoRodape: '10.00',
      acrescimo: '5.00',
      frete: '1.00',
      baseDesconto: '20.00',
      promocionais: '20.00',
      total: '46.00',
    })
    expect(resumoDosTotais(itens, { desconto: '10.00', acrescimo: '5.00', frete: '1.00' }).total).toBe('46.00')
    expect(ratearAjustes(itens, semAjuste).map((x) => x.total)).toEqual(['10.00', '10.00', '10.00', '20.00'])
  })

  it.each([
    ['taxa de 10%', { aliquota: '10', valor: '1.00' }, '0.67'],
    ['taxa zero', { aliquota: '0', valor: '1.00' }, '0.00'],
    ['taxa vazia', { aliquota: '', valor: '1.00' }, '0.00'],
    ['taxa negativa', { aliquota: '-10', valor: '1.00' }, '0.00'],
    ['sem taxa', { valor: '1.00' }, '0.00'],
  ])('cashback refeito no novo total da linha: %s', (_n, cashback, valor) => {
    const itens = [l('10.00', { dados: { cashback } }), l('10.00'), l('10.00')]
    const [primeira] = ratearAjustes(itens, { desconto: '10.00', acrescimo: '0', frete: '0' })
    expect(primeira.total).toBe('6.67')
    expect((primeira.dados as { cashback: { valor: string } }).cashback.valor).toBe(valor)
  })
})
