import { describe, expect, it } from 'vitest'
import { agruparMilhares, formatarDecimalFlexivel, formatarNumero, formatarTamanho, lerDecimalDigitado, lerNumeroDigitado } from './numeros'

describe('agruparMilhares', () => {
  it.each([
    ['0', '', '0'], ['123', '45', '123,45'], ['1234', '', '1.234'], ['123456', '7', '123.456,7'],
    ['1234567', '00', '1.234.567,00'], ['-1234', '5', '-1.234,5'], ['-123', '', '-123'],
  ])('%j %j → %j', (i, f, r) => expect(agruparMilhares(i, f)).toBe(r))
})

describe('formatarNumero', () => {
  it.each([
    ['1234.5', undefined, '1.234,50'],
    ['-1234567.891', undefined, '-1.234.567,89'],
    ['999.995', 2, '1.000,00'],
    ['-0.001', 2, '0,00'],
    ['12', 0, '12'],
    [1234.5, 1, '1.234,5'],
    [1e-7, 7, '0,0000001'],
    [null, 2, ''],
    [undefined, 2, ''],
    ['', 2, ''],
    ['abc', 2, '0,00'],
  ] as const)('%j with %s places → %j', (v, n, r) => expect(formatarNumero(v, n)).toBe(r))
})

describe('formatarDecimalFlexivel', () => {
  it.each([
    ['2.5000000', 2, 7, '2,50'],
    ['2.1234567', 0, 4, '2,1235'],
    ['3', 0, 4, '3'],
    ['3.10', 0, 4, '3,1'],
    ['1234.0000001', 2, 7, '1.234,0000001'],
    ['1234.00000001', 2, 7, '1.234,00'],
    ['0.1230', 3, 7, '0,123'],
    [null, 2, 7, ''],
    ['', 0, 4, ''],
  ] as const)('%j (%i..%i) → %j', (v, min, max, r) => expect(formatarDecimalFlexivel(v, min, max)).toBe(r))

  it('defaults to 2 to 7 places', () => {
    expect(formatarDecimalFlexivel('1.123456789')).toBe('1,1234568')
    expect(formatarDecimalFlexivel('1')).toBe('1,00')
  })
})

describe('formatarTamanho', () => {
  it.each([
    [0, '0 B'], [-5, '0 B'], [NaN, '0 B'], [1023, '1.023 B'], [1024, '1,0 KB'], [1536, '1,5 KB'],
    [1048576 * 2.25, '2,3 MB'], [1073741824 * 3, '3,0 GB'], [1073741824 * 2048, '2.048,0 GB'],
  ])('%s → %j', (n, r) => expect(formatarTamanho(n)).toBe(r))
})

describe('lerNumeroDigitado', () => {
  it.each([
    ['1.234', 1234],
    ['1.23', 1.23],
    ['0.234', 0.234],
    ['1,234', 1.234],
    ['1.234,5', 1234.5],
    ['1.234,56', 1234.56],
    ['1.234.567', 1234567],
    ['1,2,3', null],
    ['--1', null],
    ['1-2', null],
    ['\u22125', -5],
    ['-5,5', -5.5],
    ['R$ 12,50', 12.5],
    ['.', null],
    ['', null],
    ['   ', null],
    ['-', null],
    ['abc', null],
    ['.5', 0.5],
    [',5', 0.5],
    ['0.500', 0.5],
    ['00.234', 0.234],
    ['12.', 12],
    ['-0', 0],
    [' 42 ', 42],
    [null, null],
    [undefined, null],
  ])('%j → %s', (t, r) => {
    const lido = lerNumeroDigitado(t)
    expect(lido).toBe(r)
    if (r === 0) expect(Object.is(lido, -0)).toBe(false)
  })
})

describe('lerDecimalDigitado', () => {
  // the same reading as decimal text, its places as typed, for exact sums
  it.each([
    ['1.234,50', '1234.50'],
    ['1.234', '1234'],
    ['39.90', '39.90'],
    ['1,005', '1.005'],
    ['00.234', '0.234'],
    ['.5', '0.5'],
    ['12.', '12'],
    ['-0,00', '0.00'],
    ['\u22120,5', '-0.5'],
    ['.', null],
    ['1,2,3', null],
  ])('%j → %j', (t, r) => expect(lerDecimalDigitado(t)).toBe(r))
})
