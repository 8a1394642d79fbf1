import { describe, expect, it } from 'vitest'
import { tamanhoDoLogin } from './janela'

const medidas = (area: [number, number], escala: number, externo: [number, number], interno: [number, number]) => ({
  monitor: { scaleFactor: escala, workArea: { size: { width: area[0], height: area[1] } } },
  externo: { width: externo[0], height: externo[1] },
  interno: { width: interno[0], height: interno[1] },
})

describe('tamanho da janela de login', () => {
  it.each([
    ['1366×728, escala 1, moldura 16×39', medidas([1366, 728], 1, [1296, 839], [1280, 800]), { largura: 1280, altura: 673 }],
    ['monitor grande fica no alvo', medidas([1920, 1040], 1, [1280, 800], [1280, 800]), { largura: 1280, altura: 800 }],
    ['escala 2 divide a área física', medidas([2560, 1400], 2, [2560, 1600], [2560, 1600]), { largura: 1264, altura: 684 }],
    ['escala zero conta como 1', medidas([1024, 700], 0, [1024, 700], [1024, 700]), { largura: 1008, altura: 684 }],
    ['moldura negativa conta como zero', medidas([1200, 700], 1, [1000, 600], [1010, 610]), { largura: 1184, altura: 684 }],
    ['escala 1.25 arredonda para baixo', medidas([1366, 728], 1.25, [1366, 728], [1366, 728]), { largura: 1076, altura: 566 }],
  ])('%s', (_nome, m, esperado) => {
    expect(tamanhoDoLogin(m)).toEqual(esperado)
  })

  it('sem monitor fica no alvo', () => {
    expect(tamanhoDoLogin(null)).toEqual({ largura: 1280, altura: 800 })
    expect(tamanhoDoLogin({ monitor: null, externo: { width: 1, height: 1 }, interno: { width: 1, height: 1 } })).toEqual({
      largura: 1280,
      altura: 800,
    })
  })
})
