import { expect, it } from 'vitest'
import { limitarInteiro } from './NumberStepper'

it.each([
  ['-3', 0, 9999, 0],
  [10000, 0, 9999, 9999],
  ['12.9', 0, 9999, 12],
  ['abc', 2, 10, 2],
  ['', 1, 10, 1],
  [5, 0, 9999, 5],
  ['7,8', 0, 9999, 7],
])('%j within %i..%i → %i', (v, min, max, esperado) => {
  expect(limitarInteiro(v, min, max)).toBe(esperado)
})
