// The A4 document's own reading of its TrueType fonts against fontkit, the layout engine
// the documents were first made with: the same glyphs for every text, the same widths,
// metrics and names.
import fontkit from '@pdf-lib/fontkit'
import { readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { FonteTrueType } from './fonteTrueType'

const pasta = '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/'

// every character of the map one by one, and texts where substitutions apply or must not:
// f ligatures, letters with combining marks (composed, dotless i and j under a mark), a
// text whose first letter is of another script, digits and punctuation only, a variation
// selector, characters the font lacks, a lone surrogate
const textos = [
  'office fluffy affinity ffl ffi ff fi fl ﬁ ﬂ',
  'AFFINÉ FILÉ DE FRANGO',
  'i\u0301 j\u0301 i\u0308\u0301 e\u0301 a\u0300 o\u0303 c\u0327 n\u0303 u\u0308 A\u030a I\u0307 i\u0328\u0301',
  'Ωmega fi ЧАЙ fl Ψ',
  'ЙЁй ё ї', 'ά ή ΐ',
  '12:30 — 1/2 ½ ¼ 100% R$ 9,90 ₲ € № ™ …',
  'fi\ufe0f text ✓ 漢字 😀 \ud800 tab\tend',
  'soft\u00adhyphen zero\u200bwidth \ufeffmark\u200e e\u034f\u0301',
  'CONDIÇÃO DE PAGAMENTO: CARTÃO CRÉDITO 3× sem juros',
  'Ação, Informação, Oficina, Fluxo, Superfície, Açúcar',
]

describe.each(['Regular', 'Bold'])('Roboto %s', (peso) => {
  const bytes = new Uint8Array(readFileSync(pasta + `Roboto-${peso}.ttf`))
  const nossa = new FonteTrueType(bytes)
  const deles = fontkit.create(bytes)

  it('metrics, name and character map as fontkit reads them', () => {
    expect({
      unidades: nossa.unidadesPorEm,
      ascendente: nossa.ascendente,
      descendente: nossa.descendente,
      maiusculas: nossa.alturaMaiusculas,
      x: nossa.alturaX,
      caixa: nossa.caixa,
      italico: nossa.anguloItalico,
      nome: nossa.nomePostScript,
      caracteres: nossa.caracteres,
    }).toEqual({
      unidades: deles.unitsPerEm,
      ascendente: deles.ascent,
      descendente: deles.descent,
      maiusculas: deles.capHeight,
      x: deles.xHeight,
      caixa: [deles.bbox.minX, deles.bbox.minY, deles.bbox.maxX, deles.bbox.maxY],
      italico: deles.italicAngle,
      nome: deles.postscriptName,
      caracteres: deles.characterSet,
    })
    const diferentes = deles.characterSet.filter((c) => nossa.glifoDe(c) !== deles.glyphForCodePoint(c).id || nossa.avanco(nossa.glifoDe(c)) !== deles.glyphForCodePoint(c).advanceWidth)
    expect(diferentes).toEqual([])
  })

  it('the same glyphs as fontkit lays out for every character alone and for texts where substitutions apply', () => {
    const todos = [...deles.characterSet.map((c) => String.fromCodePoint(c)), ...textos]
    const diferentes = todos.filter((t) => nossa.glifos(t).join() !== deles.layout(t).glyphs.map((g) => g.id).join())
    expect(diferentes).toEqual([])
    // the ligatures and the mark compositions did happen
    expect(nossa.glifos('office')).toHaveLength(4)
    expect(nossa.glifos('i\u0301')[0]).not.toBe(nossa.glifoDe(0x69))
  })

  it('the same glyphs as fontkit for random texts of letters, marks and punctuation', () => {
    let semente = 57
    const aleatorio = () => ((semente = (semente * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff)
    const alfabeto = [...'fffiilj aeoucnAEIOU.,-/ÇçÃãÉé', '\u0300', '\u0301', '\u0302', '\u0303', '\u0307', '\u0308', '\u0327', '\u0328', '\u030c', 'Ж', 'λ']
    const diferentes: string[] = []
    for (let n = 0; n < 3000; n++) {
      const t = Array.from({ length: 1 + Math.floor(aleatorio() * 8) }, () => alfabeto[Math.floor(aleatorio() * alfabeto.length)]).join('')
      if (nossa.glifos(t).join() !== deles.layout(t).glyphs.map((g) => g.id).join()) diferentes.push(t)
    }
    expect(diferentes).toEqual([])
  })
})
