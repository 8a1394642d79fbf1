import { describe, expect, it } from 'vitest'
import { chaveDoEstoque, fotosVisiveis, gradeComSeta, indiceEmVista, passoCircular, semGrade, sinalDe, temCondicional } from './navegacaoConsulta'

describe('arrows through the grades', () => {
  const ids = [51, 52, 53]
  it.each([
    ['down with none selected takes the first', null, 'ArrowDown', 51],
    ['up with none selected takes the last', null, 'ArrowUp', 53],
    ['down one step', 51, 'ArrowDown', 52],
    ['up one step', 52, 'ArrowUp', 51],
    ['down on the last stays', 53, 'ArrowDown', 53],
    ['up on the first stays', 51, 'ArrowUp', 51],
    ['a selection no longer listed starts over', 99, 'ArrowDown', 51],
  ] as const)('%s', (_, atual, tecla, esperado) => {
    expect(gradeComSeta(ids, atual, tecla)).toBe(esperado)
  })
  it('a product without grades selects nothing', () => expect(gradeComSeta([], null, 'ArrowDown')).toBeNull())
})

describe('pictures', () => {
  const fotos = [{ url: 'a' }, { url: 'b' }, { url: 'c' }]
  it('failed pictures leave the set', () => expect(fotosVisiveis(fotos, new Set(['b']))).toEqual([{ url: 'a' }, { url: 'c' }]))
  it.each([
    [0, 3, 0],
    [2, 3, 2],
    [5, 2, 1], // past the end after a failure: the last one
    [3, 0, 0],
  ])('index %i of %i pictures shows %i', (i, total, esperado) => expect(indiceEmVista(i, total)).toBe(esperado))
  it.each([
    [0, 3, 1, 1],
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [4, 2, 1, 0], // stepping from a clamped index
    [0, 0, 1, 0],
  ] as const)('from %i of %i a step of %i goes to %i', (i, total, passo, esperado) => expect(passoCircular(i, total, passo)).toBe(esperado))
})

describe('figures by sign', () => {
  it.each([
    ['-1', 'negativo'],
    [-0.5, 'negativo'],
    ['12.350', 'positivo'],
    [3, 'positivo'],
    ['0', 'zero'],
    ['0.000', 'zero'],
    ['-0', 'zero'],
    [null, 'zero'],
    ['', 'zero'],
  ] as const)('%s reads as %s', (v, sinal) => expect(sinalDe(v)).toBe(sinal))
  it('only a count above 0 opens the consignments', () => {
    expect([0, '0', null, -1, '2', 1].map(temCondicional)).toEqual([false, false, false, false, true, true])
  })
  it('stock of a product without grades has its own key', () => {
    expect([chaveDoEstoque(null), chaveDoEstoque(undefined), chaveDoEstoque(52)]).toEqual([semGrade, semGrade, '52'])
  })
})
