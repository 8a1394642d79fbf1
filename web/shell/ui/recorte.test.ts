import { describe, expect, it } from 'vitest'
import { limitarRecorte, limitarZoom, recorteNatural, tamanhoGirado } from './recorte'

const area = { largura: 600, altura: 450 }

describe('crop frame', () => {
  it.each([
    [{ x: 10, y: 10, largura: 100, altura: 100 }, { x: 10, y: 10, largura: 100, altura: 100 }],
    [{ x: -20, y: 5, largura: 100, altura: 100 }, { x: 0, y: 5, largura: 100, altura: 100 }],
    [{ x: 550, y: 400, largura: 100, altura: 100 }, { x: 500, y: 350, largura: 100, altura: 100 }],
    [{ x: 10, y: 10, largura: 5, altura: 12 }, { x: 10, y: 10, largura: 30, altura: 30 }],
    [{ x: 0, y: 0, largura: 900, altura: 900 }, { x: 0, y: 0, largura: 600, altura: 450 }],
  ])('%j stays %j', (r, esperado) => {
    expect(limitarRecorte(r, area)).toEqual(esperado)
  })

  it('maps the displayed frame to natural pixels', () => {
    expect(recorteNatural({ x: 60, y: 45, largura: 300, altura: 225 }, area, { largura: 1200, altura: 900 })).toEqual({ x: 120, y: 90, largura: 600, altura: 450 })
    expect(recorteNatural({ x: 590, y: 0, largura: 30, altura: 30 }, area, { largura: 600, altura: 450 }).largura).toBe(10)
  })
})

it.each([
  [0, { largura: 400, altura: 300 }],
  [90, { largura: 300, altura: 400 }],
  [180, { largura: 400, altura: 300 }],
  [270, { largura: 300, altura: 400 }],
])('rotated by %i the canvas is %j', (g, esperado) => {
  expect(tamanhoGirado(400, 300, g)).toEqual(esperado)
})

it.each([
  [0.3, 0.5],
  [1.04, 1],
  [5.2, 5],
  [2.36, 2.4],
])('zoom %f → %f', (z, esperado) => {
  expect(limitarZoom(z)).toBe(esperado)
})
