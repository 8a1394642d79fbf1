import { describe, expect, it } from 'vitest'
import { desenharFaixa, empacotarBitsFaixa, escalaFaixa } from './faixa'
import { blocoParaBytes, montarTrabalhoEscPos, type ConfigImpressora } from './escpos'
import { bloco } from './documento'
import { fonteFaixa } from './glifos'
import { decodificarEscPos, deHex, paraHex } from './testes/decodificadorEscpos'
import type { NomeDialeto } from './dialetos'

function config(colunas: number, modelo = 'epson'): ConfigImpressora {
  return { impressora: 'T', modelo, colunas, paginaCodigo: 'pc850', pular: 3, cortarPapel: true }
}

const TEF = 'TEF (MAQUININHA INTEGRADA)'

function repetir(hex: string, n: number): string {
  return Array.from({ length: n }, () => hex).join(' ')
}

describe('faixa: bytes exatos de bandas pequenas', () => {
  it('"-" em 2 colunas: 24 pontos, escala 2, traço branco nas linhas 15 e 16', () => {
    // x0 = (24 − 12) / 2 = 6, y0 = (33 − 14) / 2 = 9; the dash is glyph row 3 → rows 15–16, dots 6–15.
    const esperado = ['1d763000 0300 2900', repetir('ffffff', 15), repetir('fc00ff', 2), repetir('ffffff', 16), repetir('000000', 8)]
    expect(paraHex(blocoParaBytes(bloco.faixa('-'), config(2)))).toBe(paraHex(deHex(esperado.join(' '))))
  })

  it('"." em 3 colunas: 36 pontos, escala 3, último byte da linha completado em branco', () => {
    // x0 = 9, y0 = 6; the dot is glyph rows 5–6, columns 1–2 → rows 21–26, dots 12–17.
    const esperado = [
      '1d763000 0500 2900',
      repetir('fffffffff0', 21),
      repetir('fff03ffff0', 6),
      repetir('fffffffff0', 6),
      repetir('0000000000', 8),
    ]
    expect(paraHex(blocoParaBytes(bloco.faixa('.'), config(3)))).toBe(paraHex(deHex(esperado.join(' '))))
  })

  it('letras minúsculas são desenhadas em maiúsculas', () => {
    expect(paraHex(blocoParaBytes(bloco.faixa('tef'), config(48)))).toBe(paraHex(blocoParaBytes(bloco.faixa('TEF'), config(48))))
  })
})

describe('faixa: escala e tamanho pela largura', () => {
  it.each([
    [TEF, 576, 3],
    [TEF, 384, 2],
    ['A'.repeat(31), 576, 3], // 558 ≤ 560
    ['A'.repeat(32), 576, 2], // 576 > 560
  ])('%j em %i pontos: escala %i', (texto, pontos, escala) => {
    expect(escalaFaixa(texto, pontos)).toBe(escala)
  })

  it.each([
    [48, '1d763000 4800 2900', 72],
    [33, '1d763000 3200 2900', 50],
    [32, '1d763000 3000 2900', 48],
  ])('%i colunas: cabeçalho GS v 0 e 41 linhas de %i bytes', (colunas, cabecalho, porLinha) => {
    const bytes = blocoParaBytes(bloco.faixa(TEF), config(colunas))
    expect(paraHex(bytes.slice(0, 8))).toBe(paraHex(deHex(cabecalho)))
    expect(bytes.length).toBe(8 + 41 * porLinha)
    // The eight rows under the band are white.
    expect(bytes.slice(8 + 33 * porLinha).every((b) => b === 0)).toBe(true)
  })
})

describe('faixa: desenho', () => {
  it.each([
    [48, 3, 54, 6],
    [32, 2, 36, 9],
  ])('TEF em %i colunas: escala %i, letras a partir de x=%i, y=%i; blanks e parênteses ficam pretos', (colunas, escala, x0, y0) => {
    const pontos = colunas * 12
    const rows = desenharFaixa(TEF, pontos, escala)
    expect(rows.length).toBe(33)
    const celula = 6 * escala
    const brancosNaCelula = (i: number) => {
      let n = 0
      for (const row of rows) for (let x = x0 + i * celula; x < x0 + (i + 1) * celula; x++) if (row[x] === 0) n++
      return n
    }
    // "TEF (MAQUININHA INTEGRADA)": cells 3 and 15 are blanks, 4 and 25 the parentheses.
    for (const i of [3, 4, 15, 25]) expect(brancosNaCelula(i)).toBe(0)
    // Everything left of the text and right of it stays black.
    for (const row of rows) {
      expect(row.slice(0, x0).every((p) => p === 1)).toBe(true)
      expect(row.slice(x0 + TEF.length * celula).every((p) => p === 1)).toBe(true)
    }
    // The "T" in the first cell: each glyph dot is a scale × scale white square.
    const t = fonteFaixa.get('T')!
    t.forEach((linha, gy) =>
      linha.forEach((ponto, gx) => {
        for (let dy = 0; dy < escala; dy++)
          for (let dx = 0; dx < escala; dx++) expect(rows[y0 + gy * escala + dy][x0 + gx * escala + dx]).toBe(ponto ? 0 : 1)
      }),
    )
    // Rows above and below the glyphs are solid black.
    expect(rows[y0 - 1].every((p) => p === 1)).toBe(true)
    expect(rows[y0 + 7 * escala].every((p) => p === 1)).toBe(true)
  })

  it('um texto largo demais na escala 2 perde o que sai da banda sem estourar', () => {
    const rows = desenharFaixa('W'.repeat(10), 60, 2)
    expect(rows.every((r) => r.length === 60)).toBe(true)
  })

  it('empacota o ponto mais à esquerda no bit alto, 1 = preto', () => {
    const row = Uint8Array.from([1, 0, 0, 0, 0, 0, 0, 1, 1, 1])
    expect(Array.from(empacotarBitsFaixa([row]))).toEqual([0x81, 0xc0])
  })

  it('a fonte tem os 46 glifos de 7 linhas de 5 pontos', () => {
    const esperados = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-./:ºÇÃÁÉÓ']
    expect([...fonteFaixa.keys()].sort()).toEqual(esperados.sort())
    for (const g of fonteFaixa.values()) {
      expect(g.length).toBe(7)
      for (const l of g) expect(l.length).toBe(5)
    }
    const bits = (c: string) => fonteFaixa.get(c)!.map((l) => l.map((p) => (p ? '1' : '0')).join('')).join(' ')
    expect(bits('A')).toBe('01110 10001 10001 11111 10001 10001 10001')
    expect(bits('º')).toBe('01100 10010 01100 00000 00000 00000 00000')
    expect(bits('Ã')).toBe('01010 10101 01110 10001 11111 10001 10001')
    expect(bits('Ç')).toBe('01110 10001 10000 10000 10001 01110 00100')
  })

  it.each(['epson', 'bematech', 'elgin', 'daruma'] as NomeDialeto[])(
    'um trabalho com faixa em 48 e em 32 colunas decodifica sem erro em %s',
    (dialeto) => {
      for (const colunas of [48, 32]) {
        const doc = { titulo: 't', blocos: [bloco.faixa(TEF), bloco.linha('OK')] }
        const dec = decodificarEscPos(montarTrabalhoEscPos(doc, config(colunas, dialeto)), dialeto)
        expect(dec.erros).toEqual([])
        const raster = dec.elementos.find((e) => e.tipo === 'comando' && e.nome === 'raster')
        expect(raster && raster.tipo === 'comando' ? raster.args : null).toEqual([0, colunas * 12 / 8, 41])
      }
    },
  )
})
