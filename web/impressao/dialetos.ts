// The printer dialects: the bytes each family of thermal printers expects for the few
// commands the receipts use. The families agree on plain text and line feeds and
// disagree on nearly everything else (bold, double size, cut, drawer, barcodes).
//
// Not here: laying out blocks (escpos.ts).

import type { PaginaCodigo } from './mapaCaracteres'

export type Alinhamento = 'esquerda' | 'centro' | 'direita'

export interface Dialeto {
  negrito(ligado: boolean): number[]
  tamanhoDuplo(ligado: boolean): number[]
  cortar: number[]
  alinhar: Readonly<Record<Alinhamento, number[]>>
  gaveta: number[]
  qrCode(dados: Uint8Array, tamanho: number, nivel: number): number[]
  codigoBarras(dados: Uint8Array): number[]
  /** Most data bytes a CODE128 barcode can carry; null when the dialect sends no length. */
  limiteCodigoBarras: number | null
  /** Double size doubles the character width too, so a double-size line holds half the columns. */
  dobraLargura: boolean
  paginas: Readonly<Partial<Record<PaginaCodigo, number>>>
}

export type NomeDialeto = 'epson' | 'bematech' | 'elgin' | 'daruma'

const ESC = 27
const GS = 29

function qrEpson(dados: Uint8Array, tamanho: number, nivel: number): number[] {
  const n = dados.length + 3
  return [
    GS, 40, 107, 4, 0, 49, 65, 50, 0,
    GS, 40, 107, 3, 0, 49, 67, tamanho,
    GS, 40, 107, 3, 0, 49, 69, 48 + nivel,
    GS, 40, 107, n % 256, Math.floor(n / 256), 49, 80, 48, ...dados,
    GS, 40, 107, 3, 0, 49, 81, 48,
  ]
}

function qrBematech(dados: Uint8Array, tamanho: number, nivel: number): number[] {
  const n = dados.length
  return [GS, 107, 81, nivel, tamanho * 2, 0, 1, n % 256, Math.floor(n / 256), ...dados]
}

// Text under the bars, 80 dots high, module width 2, then CODE128 with a one-byte length.
function barrasComum(dados: number[]): number[] {
  return [GS, 72, 2, GS, 104, 80, GS, 119, 2, GS, 107, 73, dados.length, ...dados]
}

const alinharEscA: Dialeto['alinhar'] = {
  esquerda: [ESC, 97, 0],
  centro: [ESC, 97, 1],
  direita: [ESC, 97, 2],
}

const epson: Dialeto = {
  negrito: (ligado) => [ESC, 69, ligado ? 1 : 0],
  tamanhoDuplo: (ligado) => [GS, 33, ligado ? 1 : 0],
  cortar: [GS, 86, 1],
  alinhar: alinharEscA,
  gaveta: [ESC, 112, 0, 50, 200],
  qrCode: qrEpson,
  // "{B" selects code set B; the printer counts it in the length.
  codigoBarras: (dados) => barrasComum([123, 66, ...dados]),
  limiteCodigoBarras: 253,
  dobraLargura: false,
  paginas: { CP437: 0, CP850: 2, CP860: 3, CP1252: 16, CP858: 19 },
}

const bematech: Dialeto = {
  negrito: (ligado) => (ligado ? [ESC, 69] : [ESC, 70]),
  tamanhoDuplo: (ligado) => (ligado ? [ESC, 87, 1, ESC, 100, 1] : [ESC, 87, 0, ESC, 100, 0]),
  cortar: [ESC, 109],
  alinhar: alinharEscA,
  gaveta: [ESC, 118, 200],
  qrCode: qrBematech,
  codigoBarras: (dados) => barrasComum([...dados]),
  limiteCodigoBarras: 255,
  dobraLargura: true,
  paginas: { CP437: 3, CP850: 2, CP860: 4 },
}

const elgin: Dialeto = { ...bematech, gaveta: [ESC, 118, 110, 200] }

const daruma: Dialeto = {
  negrito: bematech.negrito,
  tamanhoDuplo: (ligado) => [ESC, 119, ligado ? 1 : 0],
  cortar: [ESC, 109],
  alinhar: {
    esquerda: [ESC, 106, 0],
    centro: [ESC, 106, 1],
    direita: [ESC, 106, 2],
  },
  gaveta: [ESC, 112],
  qrCode: qrEpson,
  // The data end at a zero byte instead of carrying a length.
  codigoBarras: (dados) => [ESC, 98, 5, 2, 80, 1, ...dados, 0],
  limiteCodigoBarras: null,
  dobraLargura: true,
  paginas: {},
}

export const dialetosEscPos: Readonly<Record<NomeDialeto, Dialeto>> = { epson, bematech, elgin, daruma }

/** The dialect of a configured model; any model that is not one of the four prints as epson. */
export function dialetoDe(modelo: string | null | undefined): Dialeto {
  const chave = (modelo ?? '').trim().toLowerCase()
  return Object.prototype.hasOwnProperty.call(dialetosEscPos, chave)
    ? dialetosEscPos[chave as NomeDialeto]
    : epson
}
