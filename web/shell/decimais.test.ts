import Decimal from 'decimal.js'
import { describe, expect, it } from 'vitest'
import {
  arredondarDecimal,
  dividirDecimais,
  expandirExpoente,
  fixarCasas,
  incrementarDigitos,
  margemPercentual,
  markupPercentual,
  multiplicarDecimais,
  padraoDecimal,
  somarDecimais,
  subtrairDecimais,
  textoDeNumero,
  type ValorDecimal,
} from './decimais'

describe('padraoDecimal', () => {
  it.each([
    ['', true], ['-', true], ['.', true], ['-.5', true], ['12', true], ['1.50', true], ['5.', true],
    ['+1', false], ['1e5', false], ['1,5', false], ['1.000.000', false], ['1 2', false], ['--1', false], ['1-', false],
  ])('%j → %s', (texto, casa) => {
    expect(padraoDecimal.test(texto)).toBe(casa)
  })
})

describe('incrementarDigitos', () => {
  it.each([
    ['0', '1'], ['129', '130'], ['999', '1000'], ['1999', '2000'], ['', '1'],
  ])('%j → %j', (d, r) => expect(incrementarDigitos(d)).toBe(r))
})

describe('numbers written as exponent text are expanded exactly', () => {
  it.each([
    ['1e-7', '0.0000001'], ['-1.5e-7', '-0.00000015'], ['1.25e+21', '1250000000000000000000'],
    ['1E3', '1000'], ['12.5e-1', '1.25'], ['.5e1', '5'], ['5.e-2', '0.05'],
  ])('%j → %j', (t, r) => expect(expandirExpoente(t)).toBe(r))

  it.each(['1e', 'e5', '1.2.3e4', 'abc', '1.5'])('%j is not exponent text', (t) => {
    expect(expandirExpoente(t)).toBeNull()
  })

  it.each([
    [1e-7, '0.0000001'], [-2.5e-8, '-0.000000025'], [1e21, '1000000000000000000000'], [123.45, '123.45'],
    [0.1 + 0.2, '0.30000000000000004'], [-0, '0'], [Number.MAX_SAFE_INTEGER, '9007199254740991'],
  ])('%s → %j', (n, r) => expect(textoDeNumero(n)).toBe(r))

  it.each([NaN, Infinity, -Infinity])('%s is no decimal', (n) => expect(textoDeNumero(n)).toBeNull())
})

describe('fixarCasas and arredondarDecimal', () => {
  const casos: [ValorDecimal, number, [string, string]][] = [
    ['0.005', 2, ['0', '01']],
    ['-0.004', 2, ['0', '00']],
    ['-0.001', 2, ['0', '00']],
    ['999.995', 2, ['1000', '00']],
    ['9.995', 2, ['10', '00']],
    ['2.345', 2, ['2', '35']],
    ['-2.345', 2, ['-2', '35']],
    ['-0.005', 2, ['-0', '01']],
    ['2.344999', 2, ['2', '34']],
    ['.5', 0, ['1', '']],
    ['-.5', 0, ['-1', '']],
    ['0.49', 0, ['0', '']],
    ['1,5', 2, ['0', '00']],
    ['', 2, ['0', '00']],
    ['   ', 2, ['0', '00']],
    [null, 3, ['0', '000']],
    [undefined, 0, ['0', '']],
    ['-', 2, ['0', '00']],
    ['.', 2, ['0', '00']],
    ['abc', 1, ['0', '0']],
    ['  12.5  ', 3, ['12', '500']],
    ['007.10', 1, ['7', '1']],
    ['1.', 2, ['1', '00']],
    ['123456789012345678901234567890.125', 2, ['123456789012345678901234567890', '13']],
    // Exponent forms, as text or as numbers, are read exactly, never zeroed.
    ['1e-7', 8, ['0', '00000010']],
    ['1e-7', 2, ['0', '00']],
    ['2.5e-3', 2, ['0', '00']],
    ['2.5e-3', 3, ['0', '003']],
    ['-1.5e2', 0, ['-150', '']],
    [1e-7, 7, ['0', '0000001']],
    [-1e-7, 7, ['-0', '0000001']],
    [1e21, 0, ['1000000000000000000000', '']],
    [1.005, 2, ['1', '01']],
    [12.5, 0, ['13', '']],
    [NaN, 2, ['0', '00']],
    ['+5', 1, ['5', '0']],
  ]
  it.each(casos)('fixarCasas(%j, %i) → %j', (v, n, par) => {
    expect(fixarCasas(v, n)).toEqual(par)
  })

  it.each([
    ['2.345', 2, '2.35'], ['999.995', 2, '1000.00'], ['.5', 0, '1'], ['-0.004', 2, '0.00'],
    ['-7.25', 1, '-7.3'], ['3', 4, '3.0000'], [1e-7, 7, '0.0000001'],
  ])('arredondarDecimal(%j, %i) → %j', (v, n, r) => {
    expect(arredondarDecimal(v, n)).toBe(r)
  })
})

describe('somarDecimais', () => {
  const casos: [ValorDecimal[], string][] = [
    [['1.5', '2.25'], '3.75'],
    [['1', '2'], '3'],
    [['1.10', null, '', '2'], '3.10'],
    [['abc', '1.5'], '1.5'],
    [['1.999', 'x.12345'], '1.999'],
    [[], '0'],
    [[null, ''], '0'],
    [['-1.25', '1.25'], '0.00'],
    [['-1.25', '0.5'], '-0.75'],
    [['0.1', '0.2'], '0.3'],
    [['-', '.', '2'], '2'],
    [['.5', '-.25'], '0.25'],
    [[' 1.5 ', 2], '3.5'],
    [[0.1, 0.2], '0.3'],
    [[0.1 + 0.2], '0.30000000000000004'],
    [['1', 1e-7], '1.0000001'],
    [['1', '1e-7'], '1.0000001'],
    [['999999999999999', '1'], '1000000000000000'],
    [['9007199254740991', '1'], '9007199254740992'],
    [['4503599627370496', '4503599627370496', '1'], '9007199254740993'],
    [['123456789012345678901234567890.5', '0.5'], '123456789012345678901234567891.0'],
    [['-99999999999999.99', '-0.01'], '-100000000000000.00'],
  ]
  it.each(casos)('%j → %j', (lista, r) => expect(somarDecimais(lista)).toBe(r))
})

describe('subtrairDecimais', () => {
  it.each([
    ['10', '2.5', '7.5'], ['2.5', '10', '-7.5'], ['1.10', '1.1', '0.00'], ['5', null, '5'],
    ['abc', '2', '-2'], ['5', 'abc', '5'], ['0.3', '0.1', '0.2'], ['-1', '-1', '0'],
  ])('%j − %j → %j', (a, b, r) => expect(subtrairDecimais(a, b)).toBe(r))
})

describe('multiplicarDecimais', () => {
  it.each([
    ['1.5', '2', '3.0'], ['0.1', '0.2', '0.02'], ['1.50', '3', '4.50'], ['-2.5', '0', '0.0'],
    ['-2.5', '2', '-5.0'], ['-2.5', '-2', '5.0'], ['x', '2', '0'], ['2', null, '0'], ['', '2', '0'],
    ['-0.0', '3.00', '0.000'], ['.', '2.5', '0.0'], [0.1, 3, '0.3'],
    ['12345678.1234567', '9876.54', '121932583813.445035818'],
    ['99999999999', '99999999999', '9999999999800000000001'],
  ])('%j × %j → %j', (a, b, r) => expect(multiplicarDecimais(a, b)).toBe(r))
})

describe('dividirDecimais', () => {
  const casos: [ValorDecimal, ValorDecimal, number, string | null][] = [
    ['10', '3', 2, '3.33'],
    ['2', '3', 2, '0.67'],
    ['-1', '8', 2, '-0.13'],
    ['1', '-8', 2, '-0.13'],
    ['-1', '-8', 2, '0.13'],
    ['1', '0', 2, null],
    ['1', '0.000', 2, null],
    ['1', '-', 2, null],
    ['0.001', '1', 2, '0.00'],
    ['-0.001', '1', 2, '0.00'],
    ['x', '1', 2, null],
    ['1', null, 2, null],
    ['10', '4', 0, '3'],
    ['10.5', '0.25', 3, '42.000'],
    ['1', '3', 0, '0'],
    ['0', '7', 2, '0.00'],
    ['100', '3', 7, '33.3333333'],
    ['123456789012345678901234567890', '7', 2, '17636684144620811271604938270.00'],
    ['1', '123456789012345678901234567890', 31, '0.0000000000000000000000000000081'],
    [1e-7, '2', 8, '0.00000005'],
  ]
  it.each(casos)('%j ÷ %j to %i → %j', (a, b, n, r) => expect(dividirDecimais(a, b, n)).toBe(r))
})

describe('margemPercentual and markupPercentual', () => {
  it.each([
    ['100', '60', '40.0', '66.7'],
    ['10', '10', '0.0', '0.0'],
    ['50', '80', '-60.0', '-37.5'],
    ['0', '10', null, '-100.0'],
    ['10', '0', '100.0', null],
    ['-5', '2', null, '-350.0'],
    ['', '2', null, null],
    ['10', null, null, null],
    ['10', 'abc', null, null],
    ['abc', '10', null, null],
  ])('preco %j, custo %j → margem %j, markup %j', (preco, custo, margem, markup) => {
    expect(margemPercentual(preco, custo)).toBe(margem)
    expect(markupPercentual(preco, custo)).toBe(markup)
  })
})

// The same random money-sized operations through an independent decimal library: any
// difference in scale, rounding or the fast/unbounded switch shows up here.
describe('agrees with decimal.js on random operands', () => {
  let semente = 12345
  function aleatorio(): number {
    semente = (semente * 1103515245 + 12345) % 2147483648
    return semente / 2147483648
  }
  function texto(): string {
    const inteiro = String(Math.floor(aleatorio() * 10 ** Math.floor(aleatorio() * 19)))
    const casas = Math.floor(aleatorio() * 8)
    let fracao = ''
    for (let i = 0; i < casas; i++) fracao += String(Math.floor(aleatorio() * 10))
    return (aleatorio() < 0.3 ? '-' : '') + inteiro + (casas ? '.' + fracao : '')
  }
  const D = Decimal.clone({ precision: 200, rounding: Decimal.ROUND_HALF_UP })
  function comEscala(d: Decimal, escala: number): string {
    const t = d.toFixed(escala)
    return /^-0(\.0*)?$/.test(t) ? t.slice(1) : t
  }
  const escalaDe = (t: string) => (t.split('.')[1] ?? '').length

  it('on sums, products and quotients', () => {
    for (let i = 0; i < 3000; i++) {
      const a = texto()
      const b = texto()
      const n = Math.floor(aleatorio() * 8)
      const escalaSoma = Math.max(escalaDe(a), escalaDe(b))
      expect(somarDecimais([a, b])).toBe(comEscala(new D(a).plus(b), escalaSoma))
      expect(subtrairDecimais(a, b)).toBe(comEscala(new D(a).minus(b), escalaSoma))
      expect(multiplicarDecimais(a, b)).toBe(comEscala(new D(a).times(b), escalaDe(a) + escalaDe(b)))
      const esperado = new D(b).isZero() ? null : comEscala(new D(a).div(b).toDecimalPlaces(n, Decimal.ROUND_HALF_UP), n)
      expect(dividirDecimais(a, b, n)).toBe(esperado)
      expect(arredondarDecimal(a, n)).toBe(comEscala(new D(a).toDecimalPlaces(n, Decimal.ROUND_HALF_UP), n))
    }
  })
})
