// Geometry of the picture editor: the crop frame lives on the displayed (possibly
// zoomed) picture and is mapped back to the picture's own pixels when cutting.

export interface Retangulo {
  x: number
  y: number
  largura: number
  altura: number
}

export const ladoMinimoRecorte = 30

/** Keeps a frame inside the picture's area and never smaller than 30 pixels a side. */
export function limitarRecorte(r: Retangulo, area: { largura: number; altura: number }): Retangulo {
  const largura = Math.min(area.largura, Math.max(ladoMinimoRecorte, r.largura))
  const altura = Math.min(area.altura, Math.max(ladoMinimoRecorte, r.altura))
  const x = Math.min(Math.max(0, r.x), area.largura - largura)
  const y = Math.min(Math.max(0, r.y), area.altura - altura)
  return { x, y, largura, altura }
}

/** The frame drawn on the displayed picture, in the picture's natural pixels. */
export function recorteNatural(r: Retangulo, exibido: { largura: number; altura: number }, natural: { largura: number; altura: number }): Retangulo {
  const ex = natural.largura / exibido.largura
  const ey = natural.altura / exibido.altura
  const x = Math.round(r.x * ex)
  const y = Math.round(r.y * ey)
  return {
    x,
    y,
    largura: Math.min(natural.largura - x, Math.round(r.largura * ex)),
    altura: Math.min(natural.altura - y, Math.round(r.altura * ey)),
  }
}

/** The canvas that holds a picture rotated by `graus` without cutting its corners. */
export function tamanhoGirado(largura: number, altura: number, graus: number): { largura: number; altura: number } {
  const rad = (graus * Math.PI) / 180
  const c = Math.abs(Math.cos(rad))
  const s = Math.abs(Math.sin(rad))
  return { largura: Math.round(largura * c + altura * s), altura: Math.round(largura * s + altura * c) }
}

export function limitarZoom(z: number): number {
  return Math.min(5, Math.max(0.5, Math.round(z * 10) / 10))
}
