import { describe, expect, it } from 'vitest'
import { percentual, tamanhoLegivel } from './ListaDiarioSync'

describe('progresso do diário', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1,0 KB'],
    [1536, '1,5 KB'],
    [1024 * 1024 - 1, '1.024,0 KB'],
    [5 * 1024 * 1024 + 200 * 1024, '5,2 MB'],
    [3 * 1024 ** 3, '3,0 GB'],
    [5 * 1024 ** 4, '5.120,0 GB'],
  ])('%d bytes → %s', (bytes, texto) => {
    expect(tamanhoLegivel(bytes, 'pt-BR')).toBe(texto)
  })

  it('em inglês o separador decimal é o ponto', () => {
    expect(tamanhoLegivel(1536, 'en')).toBe('1.5 KB')
  })

  it.each([
    [0, 100, 0],
    [50, 200, 25],
    [1, 3, 33],
    [2, 3, 67],
    [300, 200, 100],
    [10, 0, null],
    [10, -1, null],
  ])('%d de %d → %s%', (baixado, total, esperado) => {
    expect(percentual(baixado, total)).toBe(esperado)
  })
})
