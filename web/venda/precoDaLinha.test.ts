import { describe, expect, it } from 'vitest'
import { precoDaLinha, valorDoCashback, comCashbackRecalculado } from './precoDaLinha'

describe('precoDaLinha', () => {
  it.each([
    // unit, wanted final, quantity → final, discount, total
    ['10', '10', '1', '10.0000000', '0', '10.00'],
    ['10', '9', '2', '9.0000000', '2.00', '18.00'],
    ['10', '9.6666667', '3', '9.6666667', '1.00', '29.00'],
    // a wanted final that reproduces the rounded discount is kept as given
    ['10', '9.66666', '3', '9.6666600', '1.00', '29.00'],
    // one that does not (more than 7 places) gives unit − discount ÷ q
    ['10', '9.99999995', '3', '10.0000000', '0', '30.00'],
    ['1.005', '1.005', '1', '1.0050000', '0', '1.01'],
    ['0.33333333', '0.33333333', '3', '0.3333333', '0', '1.00'],
    // a quantity not above 0 counts as 1
    ['5', '4', '0', '4.0000000', '1.00', '4.00'],
    // a final above the unit price is no negative discount
    ['5', '6', '1', '5.0000000', '0', '5.00'],
    ['100.50', '99.495', '1', '99.4950000', '1.01', '99.49'],
  ])('%s → %s × %s', (unit, final, q, vf, desc, total) => {
    expect(precoDaLinha(unit, final, q)).toEqual({ valor_unitario: expect.any(String), valor_final: vf, sub_desconto: desc, total })
  })

  it('cashback is total × rate ÷ 100, half away from zero', () => {
    expect(valorDoCashback('100.50', '1')).toBe('1.01')
    expect(valorDoCashback('100.50', '0')).toBe('0.00')
    expect(valorDoCashback('100.50', '')).toBe('0.00')
    expect(comCashbackRecalculado({ total: '50', dados: { cashback: { aliquota: '3', valor: '9' } } }).dados.cashback!.valor).toBe('1.50')
  })
})
