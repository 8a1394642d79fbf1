// The banner block: white capitals on a black band, drawn here as a bitmap and sent as
// one raster image (GS v 0), since no printer font prints inverted large letters the
// same way on every model.

import { ALTURA_GLIFO, LARGURA_GLIFO, fonteFaixa } from './glifos'

/** Printer dots per text column. */
export const pontosPorColuna = 12
/** Black band rows. */
export const alturaBanda = 33
/** Blank rows under the band. */
export const margemFaixa = 8
/** Rows sent in all. */
export const alturaFaixa = alturaBanda + margemFaixa

// A glyph cell is the glyph plus one dot of spacing.
const CELULA = LARGURA_GLIFO + 1

function caracteres(texto: string): string[] {
  return Array.from(texto.toUpperCase())
}

/** 3 when the text fits the band at scale 3 with a margin of 16 dots, else 2. */
export function escalaFaixa(texto: string, larguraPontos: number): 3 | 2 {
  return caracteres(texto).length * CELULA * 3 <= larguraPontos - 16 ? 3 : 2
}

/** The band as rows of dots (1 = black): the text in white, centred. */
export function desenharFaixa(
  texto: string,
  larguraPontos: number,
  escala: number,
  linhas: number = alturaBanda,
): Uint8Array[] {
  const rows = Array.from({ length: linhas }, () => new Uint8Array(larguraPontos).fill(1))
  const cs = caracteres(texto)
  const x0 = Math.max(0, Math.floor((larguraPontos - cs.length * CELULA * escala) / 2))
  const y0 = Math.max(0, Math.floor((linhas - ALTURA_GLIFO * escala) / 2))
  cs.forEach((c, i) => {
    const glifo = fonteFaixa.get(c)
    if (!glifo) return
    const celula = x0 + i * CELULA * escala
    glifo.forEach((linhaGlifo, gy) =>
      linhaGlifo.forEach((ponto, gx) => {
        if (!ponto) return
        for (let dy = 0; dy < escala; dy++) {
          const y = y0 + gy * escala + dy
          if (y >= linhas) continue
          for (let dx = 0; dx < escala; dx++) {
            const x = celula + gx * escala + dx
            if (x < larguraPontos) rows[y][x] = 0
          }
        }
      }),
    )
  })
  return rows
}

/** Eight dots a byte, leftmost dot in the high bit, 1 = black; a row's last byte is padded white. */
export function empacotarBitsFaixa(rows: readonly Uint8Array[]): Uint8Array {
  const largura = rows.length ? rows[0].length : 0
  const porLinha = Math.ceil(largura / 8)
  const saida = new Uint8Array(porLinha * rows.length)
  rows.forEach((row, y) => {
    for (let x = 0; x < row.length; x++) {
      if (row[x]) saida[y * porLinha + (x >> 3)] |= 0x80 >> (x & 7)
    }
  })
  return saida
}

/** The whole banner command for a printer of `colunas` columns. */
export function faixaParaBytes(texto: string, colunas: number): number[] {
  const pontos = colunas * pontosPorColuna
  const rows = desenharFaixa(texto, pontos, escalaFaixa(texto, pontos), alturaBanda)
  for (let i = 0; i < margemFaixa; i++) rows.push(new Uint8Array(pontos))
  const porLinha = Math.ceil(pontos / 8)
  return [
    29, 118, 48, 0,
    porLinha % 256, Math.floor(porLinha / 256), alturaFaixa % 256, Math.floor(alturaFaixa / 256),
    ...empacotarBitsFaixa(rows),
  ]
}
