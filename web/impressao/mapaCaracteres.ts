// Text to printer bytes. Thermal printers take one byte per character in the code page
// selected with ESC t; the receipts only ever print Portuguese letters, a few ordinal
// and degree signs and the line-drawing characters of the separators, so each page is
// a short table of exactly those characters.
//
// Not here: choosing which page a job selects (see escpos.ts).

/** Code page 850: the table every job uses unless a page of its own was selected. */
export const mapaCp850: Readonly<Record<string, number>> = {
  'á': 160, 'é': 130, 'í': 161, 'ó': 162, 'ú': 163,
  'Á': 181, 'É': 144, 'Í': 214, 'Ó': 224, 'Ú': 233,
  'â': 131, 'ê': 136, 'î': 140, 'ô': 147, 'û': 150,
  'Â': 182, 'Ê': 210, 'Ô': 226,
  'ã': 198, 'õ': 228, 'Ã': 199, 'Õ': 229,
  'à': 133, 'À': 183,
  'ç': 135, 'Ç': 128,
  'ü': 129, 'Ü': 154,
  'ñ': 164, 'Ñ': 165,
  'º': 167, 'ª': 166, '°': 248, '·': 250,
  '═': 205, '─': 196, '█': 219, '▄': 220, '▀': 223,
}

// A printer told to use another page prints that page's glyph for each byte, so the
// same characters must be looked up at their places in that page. Characters the page
// lacks print as "?" (the line-drawing ones fall back to look-alikes on the one page
// without them, so separators stay lines).
const mapaCp437: Readonly<Record<string, number>> = {
  'á': 160, 'é': 130, 'í': 161, 'ó': 162, 'ú': 163, 'É': 144,
  'â': 131, 'ê': 136, 'î': 140, 'ô': 147, 'û': 150,
  'à': 133, 'ç': 135, 'Ç': 128, 'ü': 129, 'Ü': 154, 'ñ': 164, 'Ñ': 165,
  'º': 167, 'ª': 166, '°': 248, '·': 250,
  '═': 205, '─': 196, '█': 219, '▄': 220, '▀': 223,
}

const mapaCp860: Readonly<Record<string, number>> = {
  'á': 160, 'é': 130, 'í': 161, 'ó': 162, 'ú': 163,
  'Á': 134, 'É': 144, 'Í': 139, 'Ó': 159, 'Ú': 150,
  'â': 131, 'ê': 136, 'ô': 147, 'Â': 143, 'Ê': 137, 'Ô': 140,
  'ã': 132, 'õ': 148, 'Ã': 142, 'Õ': 153,
  'à': 133, 'À': 145, 'ç': 135, 'Ç': 128, 'ü': 129, 'Ü': 154, 'ñ': 164, 'Ñ': 165,
  'º': 167, 'ª': 166, '°': 248, '·': 250,
  '═': 205, '─': 196, '█': 219, '▄': 220, '▀': 223,
}

// 858 is 850 with the euro sign where 850 has the dotless i.
const mapaCp858: Readonly<Record<string, number>> = { ...mapaCp850, '€': 213 }

const mapaCp1252: Readonly<Record<string, number>> = {
  'á': 225, 'é': 233, 'í': 237, 'ó': 243, 'ú': 250,
  'Á': 193, 'É': 201, 'Í': 205, 'Ó': 211, 'Ú': 218,
  'â': 226, 'ê': 234, 'î': 238, 'ô': 244, 'û': 251,
  'Â': 194, 'Ê': 202, 'Ô': 212,
  'ã': 227, 'õ': 245, 'Ã': 195, 'Õ': 213,
  'à': 224, 'À': 192, 'ç': 231, 'Ç': 199, 'ü': 252, 'Ü': 220, 'ñ': 241, 'Ñ': 209,
  'º': 186, 'ª': 170, '°': 176, '·': 183, '€': 128,
  '═': 61, '─': 45,
}

/** The code pages whose tables are known, by the names the dialects use. */
export type PaginaCodigo = 'CP850' | 'CP437' | 'CP860' | 'CP858' | 'CP1252'

const mapasPorPagina: Readonly<Record<PaginaCodigo, Readonly<Record<string, number>>>> = {
  CP850: mapaCp850,
  CP437: mapaCp437,
  CP860: mapaCp860,
  CP858: mapaCp858,
  CP1252: mapaCp1252,
}

// Typographic punctuation that word processors and the back office put into names and
// notes; ASCII forms print the same on every page.
const substitutos: Readonly<Record<string, number>> = {
  '—': 45, '–': 45,
  '“': 34, '”': 34,
  '‘': 39, '’': 39,
}

const INTERROGACAO = 63

/** Encodes text to one byte a character (whole characters, never surrogate halves). */
export function codificarTexto(texto: string, pagina: PaginaCodigo = 'CP850'): Uint8Array {
  const mapa = mapasPorPagina[pagina]
  const saida: number[] = []
  for (const c of texto) {
    const mapeado = mapa[c] ?? substitutos[c]
    if (mapeado !== undefined) saida.push(mapeado)
    else {
      const codigo = c.codePointAt(0)!
      saida.push(codigo < 128 ? codigo : INTERROGACAO)
    }
  }
  return Uint8Array.from(saida)
}

/** The character a byte stands for in a page (the reverse of the table); undefined when unmapped. */
export function caractereDoByte(byte: number, pagina: PaginaCodigo = 'CP850'): string | undefined {
  if (byte < 128) return String.fromCharCode(byte)
  for (const [c, b] of Object.entries(mapasPorPagina[pagina])) if (b === byte) return c
  return undefined
}
