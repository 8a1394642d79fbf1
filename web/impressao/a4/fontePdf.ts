// A TrueType font embedded whole into a PDF as a Type 0 font with the Identity-H encoding:
// the text is written as glyph numbers, the widths of every mapped glyph and the map back
// to Unicode go with it. What is the same for every document (the deflated font file, the
// widths, the deflated map back) is made once per font while the application runs.

import { CustomFontEmbedder, PDFDocument, PDFFont, PDFHexString, PDFRef, PDFString, type PDFContext } from 'pdf-lib'
import { FonteTrueType } from './fonteTrueType'

const hex4 = (n: number) => n.toString(16).padStart(4, '0').toUpperCase()

function hexDoCodigo(c: number): string {
  if (c <= 0xffff) return hex4(c)
  const d = c - 0x10000
  return hex4(0xd800 + (d >> 10)) + hex4(0xdc00 + (d & 0x3ff))
}

interface Fixos {
  glifos: number[]
  larguras: (number | number[])[]
  fonteComprimida?: Uint8Array
  /** the last few maps back to text, deflated: the same in most documents */
  mapasComprimidos: Map<string, Uint8Array>
}

const fixos = new WeakMap<FonteTrueType, Fixos>()

function fixosDa(fonte: FonteTrueType): Fixos {
  let f = fixos.get(fonte)
  if (f) return f
  // every glyph the character map reaches, by number
  const glifos = [...new Set(fonte.caracteres.map((c) => fonte.glifoDe(c)))].sort((a, b) => a - b)
  const escala = 1000 / fonte.unidadesPorEm
  const larguras: (number | number[])[] = []
  let trecho: number[] = []
  glifos.forEach((g, i) => {
    if (i === 0) larguras.push(g)
    else if (g - glifos[i - 1] !== 1) {
      larguras.push(trecho, g)
      trecho = []
    }
    trecho.push(fonte.avanco(g) * escala)
  })
  larguras.push(trecho)
  f = { glifos, larguras, mapasComprimidos: new Map() }
  fixos.set(fonte, f)
  return f
}

function mapaDeVolta(fonte: FonteTrueType, glifos: number[]): string {
  // a glyph not drawn yet stands for the first character that maps to it, from now on
  for (const c of fonte.caracteres) {
    const g = fonte.glifoDe(c)
    if (!fonte.textoDoGlifo.has(g)) fonte.textoDoGlifo.set(g, [c])
  }
  const pares = glifos.map((g) => `<${hex4(g)}> <${fonte.textoDoGlifo.get(g)!.map(hexDoCodigo).join('')}>`)
  return (
    '/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <<\n  /Registry (Adobe)\n  /Ordering (UCS)\n  /Supplement 0\n>> def\n' +
    '/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000><ffff>\nendcodespacerange\n' +
    `${pares.length} beginbfchar\n${pares.join('\n')}\nendbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend`
  )
}

function fluxo(contexto: PDFContext, conteudo: Uint8Array | string, guardado: Uint8Array | undefined, guardar: (b: Uint8Array) => void): PDFRef {
  if (guardado) return contexto.register(contexto.stream(guardado, { Filter: 'FlateDecode' }))
  const novo = contexto.flateStream(conteudo)
  guardar(novo.getContents())
  return contexto.register(novo)
}

class EmbutidorTrueType extends CustomFontEmbedder {
  private readonly escalaDaFonte: number

  constructor(private readonly fonte: FonteTrueType) {
    // the base class only keeps these two from the font it is given
    super({ unitsPerEm: fonte.unidadesPorEm, postscriptName: fonte.nomePostScript } as never, fonte.bytes)
    this.escalaDaFonte = 1000 / fonte.unidadesPorEm
  }

  private readonly medidas = new Map<string, number[]>()
  private glifosDe(texto: string): number[] {
    let g = this.medidas.get(texto)
    if (!g) {
      if (this.medidas.size >= 20_000) this.medidas.clear()
      g = this.fonte.glifos(texto)
      this.medidas.set(texto, g)
    }
    return g
  }

  override encodeText(texto: string): PDFHexString {
    return PDFHexString.of(this.glifosDe(texto).map(hex4).join(''))
  }

  override widthOfTextAtSize(texto: string, tamanho: number): number {
    let total = 0
    for (const g of this.glifosDe(texto)) total += this.fonte.avanco(g) * this.escalaDaFonte
    return (total * tamanho) / 1000
  }

  override heightOfFontAtSize(tamanho: number, opcoes: { descender?: boolean } = {}): number {
    const f = this.fonte
    let altura = ((f.ascendente || f.caixa[3]) - (f.descendente || f.caixa[1])) * this.escalaDaFonte
    if (opcoes.descender === false) altura -= Math.abs(f.descendente) || 0
    return (altura / 1000) * tamanho
  }

  override sizeOfFontAtHeight(altura: number): number {
    const f = this.fonte
    return (1000 * altura) / (((f.ascendente || f.caixa[3]) - (f.descendente || f.caixa[1])) * this.escalaDaFonte)
  }

  override async embedIntoContext(contexto: PDFContext, ref?: PDFRef): Promise<PDFRef> {
    const f = this.fonte
    const e = this.escalaDaFonte
    const fx = fixosDa(f)
    const nome = contexto.addRandomSuffix(f.nomePostScript)
    const arquivo = fluxo(contexto, f.bytes, fx.fonteComprimida, (b) => (fx.fonteComprimida = b))
    const classe = f.classeDaFamilia
    // fixed pitch, serif, symbolic (always), script, italic
    const marcas = (f.larguraFixa ? 1 : 0) | (classe >= 1 && classe <= 7 ? 2 : 0) | 4 | (classe === 10 ? 8 : 0) | (f.italica ? 64 : 0)
    const descritor = contexto.register(
      contexto.obj({
        Type: 'FontDescriptor',
        FontName: nome,
        Flags: marcas,
        FontBBox: f.caixa.map((v) => v * e),
        ItalicAngle: f.anguloItalico,
        Ascent: f.ascendente * e,
        Descent: f.descendente * e,
        CapHeight: (f.alturaMaiusculas || f.ascendente) * e,
        XHeight: (f.alturaX || 0) * e,
        StemV: 0,
        FontFile2: arquivo,
      }),
    )
    const cid = contexto.register(
      contexto.obj({
        Type: 'Font',
        Subtype: 'CIDFontType2',
        CIDToGIDMap: 'Identity',
        BaseFont: nome,
        CIDSystemInfo: { Registry: PDFString.of('Adobe'), Ordering: PDFString.of('Identity'), Supplement: 0 },
        FontDescriptor: descritor,
        W: fx.larguras,
      }),
    )
    const mapa = mapaDeVolta(f, fx.glifos)
    const volta = fluxo(contexto, mapa, fx.mapasComprimidos.get(mapa), (b) => {
      if (fx.mapasComprimidos.size >= 8) fx.mapasComprimidos.clear()
      fx.mapasComprimidos.set(mapa, b)
    })
    const dicionario = contexto.obj({ Type: 'Font', Subtype: 'Type0', BaseFont: nome, Encoding: 'Identity-H', DescendantFonts: [cid], ToUnicode: volta })
    if (ref) {
      contexto.assign(ref, dicionario)
      return ref
    }
    return contexto.register(dicionario)
  }
}

const lidas = new WeakMap<Uint8Array, FonteTrueType>()

/** The font file read once while the application runs. */
export function fonteTrueType(bytes: Uint8Array): FonteTrueType {
  let f = lidas.get(bytes)
  if (!f) {
    f = new FonteTrueType(bytes)
    lidas.set(bytes, f)
  }
  return f
}

/**
 * The font of a document, written into it when the document is saved: `embed()` it before
 * `save()` (pdf-lib only writes the fonts it embedded itself).
 */
export function fonteDoDocumento(documento: PDFDocument, bytes: Uint8Array): PDFFont {
  return PDFFont.of(documento.context.nextRef(), documento, new EmbutidorTrueType(fonteTrueType(bytes)))
}
