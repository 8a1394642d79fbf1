import { describe, expect, it } from 'vitest'
import { limparDigitado, textoExibido, textoParaEdicao, valorDoDigitado } from './textoNumerico'

const total2 = { minimo: 2, maximo: 2, fixo: true }
const unitario = { minimo: 2, maximo: 7, fixo: false }
const quantidade = { minimo: 0, maximo: 4, fixo: false }

describe('display when not focused', () => {
  it.each([
    [1234.5, total2, '1.234,50'],
    ['1234.5', total2, '1.234,50'],
    [2.5, quantidade, '2,5'],
    [3, quantidade, '3'],
    ['2.12345', quantidade, '2,1235'],
    ['10.5000000', unitario, '10,50'],
    ['0.1234567', unitario, '0,1234567'],
    [-1234567.891, total2, '-1.234.567,89'],
    [null, total2, ''],
    ['', quantidade, ''],
    ['1.234,5', total2, '1.234,50'],
    [Number.NaN, total2, ''],
  ] as const)('%s → %s', (v, regra, esperado) => {
    expect(textoExibido(v, regra)).toBe(esperado)
  })
})

describe('text on focus', () => {
  it.each([
    [1234.5, 2, '1234,5'],
    ['1234.50', 2, '1234,5'],
    [3, 4, '3'],
    ['0.12345', 4, '0,1235'],
    ['-0.001', 2, '0'],
    [1e-7, 7, '0,0000001'],
    [null, 2, ''],
  ] as const)('%s with %i places → %s', (v, casas, esperado) => {
    expect(textoParaEdicao(v, casas)).toBe(esperado)
  })
})

describe('typing', () => {
  it.each([
    ['1.234,567', 2, '1.234,56'],
    ['R$ 12,50', 2, '12,50'],
    ['abc12x', 2, '12'],
    ['\u22125', 2, '-5'],
    ['1,2345678', 7, '1,2345678'],
    ['1,23456789', 7, '1,2345678'],
    ['0.12345', 4, '0.12345'],
    ['12,5', 0, '12'],
    ['1,2,34', 2, '1,2,3'],
  ] as const)('%s with %i places keeps %s', (digitado, casas, esperado) => {
    expect(limparDigitado(digitado, casas)).toBe(esperado)
  })

  it.each([
    ['1.234,56', 2, 1234.56],
    ['0.12345', 4, 0.1235],
    ['0,12345', 4, 0.1235],
    ['2.345', 2, 2345],
    ['2.34', 1, 2.3],
    ['-2.35', 1, -2.4],
    ['0,005', 2, 0.01],
    ['-0,004', 2, 0],
    ['9,995', 2, 10],
    ['1.5', 0, 2],
    ['', 2, null],
    ['-', 2, null],
    ['1,2,3', 2, null],
    ['--1', 2, null],
    ['.', 2, null],
  ] as const)('%s with %i places reports %s', (digitado, casas, esperado) => {
    expect(valorDoDigitado(digitado, casas)).toBe(esperado)
  })
})
