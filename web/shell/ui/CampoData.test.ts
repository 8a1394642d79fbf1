import { describe, expect, it } from 'vitest'
import { erroDoDigitado, isoDoDigitado } from './CampoData'

const HOJE = '2026-05-15'

describe('the date field: value reported and error shown', () => {
  it.each([
    // texto, somentePassado, valor, erro while typing, erro after leaving
    ['31/02/2024', true, '', null, 'invalida'],
    ['29/02/2023', true, '', null, 'invalida'],
    ['29/02/2024', true, '2024-02-29', null, null],
    ['12/0', true, '', null, 'invalida'],
    ['', true, '', null, null],
    ['15/05/2026', true, '2026-05-15', null, null],
    ['16/05/2026', true, '', 'futura', 'futura'],
    ['31/12/1849', true, '', 'antiga', 'antiga'],
    ['01/01/1850', true, '1850-01-01', null, null],
    ['16/05/2030', false, '2030-05-16', null, null],
    ['31/12/1849', false, '1849-12-31', 'antiga', 'antiga'],
    ['00/05/2026', false, '', null, 'invalida'],
  ] as const)('%s (somentePassado %s) → %j', (texto, somentePassado, valor, digitando, depois) => {
    expect(isoDoDigitado(texto, somentePassado, HOJE)).toBe(valor)
    expect(erroDoDigitado(texto, false, somentePassado, HOJE)).toBe(digitando)
    expect(erroDoDigitado(texto, true, somentePassado, HOJE)).toBe(depois)
  })
})
