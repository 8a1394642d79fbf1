// A TrueType font read for the A4 document: what embedding it whole needs (metrics, the
// character map, the advance widths) and the glyphs of a text after the substitutions that
// always apply to it (the composition of letters and marks, and for Latin text the f
// ligatures), the same glyphs a general OpenType layout engine picks for these fonts. The
// font file itself goes into the PDF as it is. Positioning (kerning, mark placement) is
// not applied: the document advances every glyph by its own width.

class Leitor {
  private readonly dv: DataView
  constructor(readonly bytes: Uint8Array) {
    this.dv = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  }
  u16 = (o: number) => this.dv.getUint16(o)
  i16 = (o: number) => this.dv.getInt16(o)
  u32 = (o: number) => this.dv.getUint32(o)
  i32 = (o: number) => this.dv.getInt32(o)
  tag = (o: number) => String.fromCharCode(this.bytes[o], this.bytes[o + 1], this.bytes[o + 2], this.bytes[o + 3])
}

type Cobertura = (glifo: number) => number

interface Consulta {
  tipo: number
  subtabelas: number[]
}

// The features every text gets, for every script and for Latin only.
const RECURSOS_SEMPRE = ['ccmp', 'locl', 'rlig', 'calt', 'clig', 'liga', 'rclt']

/** The OpenType script tag of a text: that of its first character that belongs to one, or none. */
function escritaDoTexto(texto: string): string | null {
  for (const c of texto) {
    if (/[\p{Script=Zyyy}\p{Script=Zinh}\p{Script=Zzzz}]/u.test(c)) continue
    if (/\p{Script=Latin}/u.test(c)) return 'latn'
    if (/\p{Script=Greek}/u.test(c)) return 'grek'
    if (/\p{Script=Cyrillic}/u.test(c)) return 'cyrl'
    return 'outra'
  }
  return null
}

/** Unicode's default ignorable code points, less the Hangul fillers U+115F, U+1160, U+3164 and U+FFA0. */
function ignoravel(c: number): boolean {
  return (
    c === 0xad ||
    c === 0x34f ||
    c === 0x61c ||
    (c >= 0x17b4 && c <= 0x17b5) ||
    (c >= 0x180b && c <= 0x180e) ||
    (c >= 0x200b && c <= 0x200f) ||
    (c >= 0x202a && c <= 0x202e) ||
    (c >= 0x2060 && c <= 0x206f) ||
    (c >= 0xfe00 && c <= 0xfe0f) ||
    c === 0xfeff ||
    (c >= 0xfff0 && c <= 0xfff8) ||
    (c >= 0x1bca0 && c <= 0x1bca3) ||
    (c >= 0x1d173 && c <= 0x1d17a) ||
    (c >= 0xe0000 && c <= 0xe0fff)
  )
}

export class FonteTrueType {
  readonly unidadesPorEm: number
  readonly ascendente: number
  readonly descendente: number
  readonly alturaMaiusculas: number
  readonly alturaX: number
  readonly caixa: readonly [number, number, number, number]
  readonly anguloItalico: number
  readonly larguraFixa: boolean
  readonly italica: boolean
  readonly classeDaFamilia: number
  readonly nomePostScript: string
  private readonly avancos: Uint16Array
  private readonly mapa = new Map<number, number>()
  /** The code points of the character map in its own order. */
  readonly caracteres: number[] = []
  private readonly l: Leitor
  private readonly tabelas = new Map<string, number>()
  private readonly consultas = new Map<number, Consulta>()
  private readonly consultasPorEscrita = new Map<string, number[]>()

  constructor(readonly bytes: Uint8Array) {
    const l = (this.l = new Leitor(bytes))
    const n = l.u16(4)
    for (let i = 0; i < n; i++) this.tabelas.set(l.tag(12 + i * 16), l.u32(12 + i * 16 + 8))
    const t = (nome: string) => {
      const o = this.tabelas.get(nome)
      if (o === undefined) throw new Error(`Fonte sem a tabela ${nome}`)
      return o
    }
    const head = t('head')
    this.unidadesPorEm = l.u16(head + 18)
    this.caixa = [l.i16(head + 36), l.i16(head + 38), l.i16(head + 40), l.i16(head + 42)]
    this.italica = (l.u16(head + 44) & 2) !== 0
    const hhea = t('hhea')
    this.ascendente = l.i16(hhea + 4)
    this.descendente = l.i16(hhea + 6)
    const metricas = l.u16(hhea + 34)
    const glifos = l.u16(t('maxp') + 4)
    const hmtx = t('hmtx')
    this.avancos = new Uint16Array(glifos)
    for (let g = 0; g < glifos; g++) this.avancos[g] = l.u16(hmtx + Math.min(g, metricas - 1) * 4)
    const os2 = this.tabelas.get('OS/2')
    const versaoOs2 = os2 === undefined ? -1 : l.u16(os2)
    this.classeDaFamilia = os2 === undefined ? 0 : l.i16(os2 + 30)
    this.alturaX = os2 !== undefined && versaoOs2 >= 2 ? l.i16(os2 + 86) : 0
    this.alturaMaiusculas = os2 !== undefined && versaoOs2 >= 2 ? l.i16(os2 + 88) : this.ascendente
    const post = t('post')
    this.anguloItalico = l.i32(post + 4) / 65536
    this.larguraFixa = l.u32(post + 12) !== 0
    this.nomePostScript = this.lerNome(6) ?? 'Font'
    this.lerMapa(t('cmap'))
    const gsub = this.tabelas.get('GSUB')
    if (gsub !== undefined) this.lerSubstituicoes(gsub)
  }

  private lerNome(id: number): string | null {
    const o = this.tabelas.get('name')
    if (o === undefined) return null
    const l = this.l
    const n = l.u16(o + 2)
    const textos = o + l.u16(o + 4)
    let mac: string | null = null
    for (let i = 0; i < n; i++) {
      const r = o + 6 + i * 12
      if (l.u16(r + 6) !== id) continue
      const [plataforma, codificacao, idioma, tamanho, inicio] = [l.u16(r), l.u16(r + 2), l.u16(r + 4), l.u16(r + 8), textos + l.u16(r + 10)]
      if (plataforma === 3 && (codificacao === 1 || codificacao === 10) && idioma === 0x409) {
        let s = ''
        for (let k = 0; k < tamanho; k += 2) s += String.fromCharCode(l.u16(inicio + k))
        return s
      }
      if (plataforma === 1 && mac === null) mac = String.fromCharCode(...this.bytes.subarray(inicio, inicio + tamanho))
    }
    return mac
  }

  private lerMapa(cmap: number): void {
    const l = this.l
    const n = l.u16(cmap + 2)
    const sub = new Map<string, number>()
    for (let i = 0; i < n; i++) {
      const r = cmap + 4 + i * 8
      const chave = `${l.u16(r)}/${l.u16(r + 2)}`
      if (!sub.has(chave)) sub.set(chave, cmap + l.u32(r + 4))
    }
    const escolhida = ['3/10', '0/6', '0/4', '3/1', '0/3', '0/2', '0/1', '0/0'].map((k) => sub.get(k)).find((o) => o !== undefined)
    if (escolhida === undefined) throw new Error('Fonte sem mapa de caracteres Unicode')
    const formato = l.u16(escolhida)
    if (formato === 12) {
      const grupos = l.u32(escolhida + 12)
      for (let i = 0; i < grupos; i++) {
        const g = escolhida + 16 + i * 12
        const [inicio, fim, glifo] = [l.u32(g), l.u32(g + 4), l.u32(g + 8)]
        for (let c = inicio; c <= fim; c++) {
          this.caracteres.push(c)
          if (!this.mapa.has(c)) this.mapa.set(c, (glifo + c - inicio) & 0xffff)
        }
      }
    } else if (formato === 4) {
      const segmentos = l.u16(escolhida + 6) / 2
      const fins = escolhida + 14
      const inicios = fins + segmentos * 2 + 2
      const deltas = inicios + segmentos * 2
      const deslocamentos = deltas + segmentos * 2
      for (let s = 0; s < segmentos; s++) {
        const [inicio, fim, delta, desl] = [l.u16(inicios + s * 2), l.u16(fins + s * 2), l.i16(deltas + s * 2), l.u16(deslocamentos + s * 2)]
        for (let c = inicio; c <= fim; c++) {
          this.caracteres.push(c)
          if (this.mapa.has(c)) continue
          let g: number
          if (desl === 0) g = c + delta
          else {
            const onde = deslocamentos + s * 2 + desl + (c - inicio) * 2
            g = onde + 2 <= this.bytes.length ? l.u16(onde) : 0
            if (g !== 0) g += delta
          }
          this.mapa.set(c, g & 0xffff)
        }
      }
    } else throw new Error(`Mapa de caracteres no formato ${formato}`)
  }

  private readonly coberturas = new Map<number, Cobertura>()
  /** A coverage table as a function from glyph to its index in the table, -1 outside; read once. */
  private cobertura(o: number): Cobertura {
    const feita = this.coberturas.get(o)
    if (feita) return feita
    const l = this.l
    const formato = l.u16(o)
    const n = l.u16(o + 2)
    const indices = new Map<number, number>()
    if (formato === 1) for (let k = 0; k < n; k++) indices.set(l.u16(o + 4 + k * 2), k)
    else if (formato === 2)
      for (let k = 0; k < n; k++) {
        const r = o + 4 + k * 6
        for (let g = l.u16(r); g <= l.u16(r + 2); g++) indices.set(g, l.u16(r + 4) + g - l.u16(r))
      }
    else throw new Error(`Cobertura no formato ${formato}`)
    const c: Cobertura = (g) => indices.get(g) ?? -1
    this.coberturas.set(o, c)
    return c
  }

  private lerSubstituicoes(gsub: number): void {
    const l = this.l
    const escritas = gsub + l.u16(gsub + 4)
    const recursos = gsub + l.u16(gsub + 6)
    const lista = gsub + l.u16(gsub + 8)
    const porEscrita = new Map<string, number[]>()
    for (let i = 0; i < l.u16(escritas); i++) {
      const tag = l.tag(escritas + 2 + i * 6)
      const escrita = escritas + l.u16(escritas + 2 + i * 6 + 4)
      const padrao = l.u16(escrita)
      if (padrao === 0) continue
      const ls = escrita + padrao
      // the feature of a tag that comes last in the language's list is the one applied
      const porTag = new Map<string, number[]>()
      for (let k = 0; k < l.u16(ls + 4); k++) {
        const indice = l.u16(ls + 6 + k * 2)
        const registro = recursos + 2 + indice * 6
        const tagRecurso = l.tag(registro)
        const recurso = recursos + l.u16(registro + 4)
        porTag.set(tagRecurso, Array.from({ length: l.u16(recurso + 2) }, (_, j) => l.u16(recurso + 4 + j * 2)))
      }
      const consultas = RECURSOS_SEMPRE.flatMap((r) => porTag.get(r) ?? [])
      porEscrita.set(tag, consultas.sort((a, b) => a - b))
    }
    for (const [tag, consultas] of porEscrita) this.consultasPorEscrita.set(tag, consultas)
    const ler = (i: number) => {
      if (this.consultas.has(i)) return
      const c = lista + l.u16(lista + 2 + i * 2)
      let tipo = l.u16(c)
      if (l.u16(c + 2) & 0xff1f) throw new Error(`Substituição ${i} com marcas de consulta`)
      let subtabelas = Array.from({ length: l.u16(c + 4) }, (_, j) => c + l.u16(c + 6 + j * 2))
      if (tipo === 7) {
        tipo = l.u16(subtabelas[0] + 2)
        subtabelas = subtabelas.map((s) => s + l.u32(s + 4))
      }
      if (![1, 4, 6].includes(tipo)) throw new Error(`Substituição ${i} do tipo ${tipo}`)
      this.consultas.set(i, { tipo, subtabelas })
      if (tipo === 6)
        for (const s of subtabelas) {
          if (l.u16(s) !== 3) throw new Error(`Substituição em contexto ${i} no formato ${l.u16(s)}`)
          for (const [, consulta] of this.registrosEncadeados(s).registros) ler(consulta)
        }
    }
    for (const consultas of porEscrita.values()) for (const i of consultas) ler(i)
  }

  private readonly encadeados = new Map<number, ReturnType<FonteTrueType['lerEncadeado']>>()
  private registrosEncadeados(s: number) {
    let r = this.encadeados.get(s)
    if (!r) {
      r = this.lerEncadeado(s)
      this.encadeados.set(s, r)
    }
    return r
  }

  private lerEncadeado(s: number) {
    const l = this.l
    let o = s + 2
    const coberturas = () => {
      const n = l.u16(o)
      const lista = Array.from({ length: n }, (_, k) => this.cobertura(s + l.u16(o + 2 + k * 2)))
      o += 2 + n * 2
      return lista
    }
    const atras = coberturas()
    const entrada = coberturas()
    const adiante = coberturas()
    const n = l.u16(o)
    const registros = Array.from({ length: n }, (_, k) => [l.u16(o + 2 + k * 4), l.u16(o + 4 + k * 4)] as const)
    return { atras, entrada, adiante, registros }
  }

  /** The glyph the character map gives a code point, 0 for none. */
  glifoDe(codigo: number): number {
    return this.mapa.get(codigo) ?? 0
  }

  /** A glyph's advance in font units. */
  avanco(glifo: number): number {
    return this.avancos[glifo] ?? 0
  }

  /**
   * The characters each glyph stood for when it was first drawn or measured (a ligature the
   * characters it joins), else when the font was first embedded: the PDF's map back to text,
   * the same choice a layout engine that keeps its glyph objects for the font's life makes.
   */
  readonly textoDoGlifo = new Map<number, number[]>()

  /** The glyphs of a text: mapped through the character map (a variation selector goes with the character before it), then substituted. */
  glifos(texto: string): number[] {
    const glifos: number[] = []
    const codigos: number[][] = []
    for (const c of texto) {
      const codigo = c.codePointAt(0)!
      if ((codigo >= 0xfe00 && codigo <= 0xfe0f) || (codigo >= 0xe0100 && codigo <= 0xe01ef)) continue
      glifos.push(this.glifoDe(codigo))
      codigos.push([codigo])
    }
    const escrita = escritaDoTexto(texto)
    const consultas = (escrita === null ? undefined : this.consultasPorEscrita.get(escrita)) ?? this.consultasPorEscrita.get('DFLT') ?? this.consultasPorEscrita.get('latn') ?? []
    for (const i of consultas) {
      const consulta = this.consultas.get(i)!
      for (let p = 0; p < glifos.length; p++) this.aplicar(consulta, glifos, codigos, p)
    }
    glifos.forEach((g, i) => {
      if (!this.textoDoGlifo.has(g)) this.textoDoGlifo.set(g, codigos[i])
    })
    // characters that are never drawn (soft hyphen, joiners, marks of direction) become a space
    const espaco = this.glifoDe(0x20)
    codigos.forEach((c, i) => {
      if (!ignoravel(c[0])) return
      glifos[i] = espaco
      if (!this.textoDoGlifo.has(espaco)) this.textoDoGlifo.set(espaco, [0x20])
    })
    return glifos
  }

  private aplicar(consulta: Consulta, glifos: number[], codigos: number[][], p: number): boolean {
    const l = this.l
    for (const s of consulta.subtabelas) {
      if (consulta.tipo === 1) {
        const i = this.cobertura(s + l.u16(s + 2))(glifos[p])
        if (i < 0) continue
        glifos[p] = l.u16(s) === 1 ? (glifos[p] + l.i16(s + 4)) & 0xffff : l.u16(s + 6 + i * 2)
        return true
      }
      if (consulta.tipo === 4) {
        const i = this.cobertura(s + l.u16(s + 2))(glifos[p])
        if (i < 0) continue
        const conjunto = s + l.u16(s + 6 + i * 2)
        for (let k = 0; k < l.u16(conjunto); k++) {
          const lig = conjunto + l.u16(conjunto + 2 + k * 2)
          const componentes = l.u16(lig + 2)
          let igual = p + componentes <= glifos.length
          for (let j = 1; igual && j < componentes; j++) igual = glifos[p + j] === l.u16(lig + 4 + (j - 1) * 2)
          if (!igual) continue
          glifos.splice(p, componentes, l.u16(lig))
          codigos.splice(p, componentes, codigos.slice(p, p + componentes).flat())
          return true
        }
        continue
      }
      // chained context by coverage; the backtrack coverages are matched from the farthest
      // glyph forward, as the layout engine these documents were made with does
      const { atras, entrada, adiante, registros } = this.registrosEncadeados(s)
      const casa = (inicio: number, cs: Cobertura[]) => inicio >= 0 && cs.every((c, k) => inicio + k < glifos.length && c(glifos[inicio + k]) >= 0)
      if (!(casa(p - atras.length, atras) && casa(p, entrada) && casa(p + entrada.length, adiante))) continue
      for (const [posicao, indice] of registros) {
        if (p + posicao < glifos.length) this.aplicar(this.consultas.get(indice)!, glifos, codigos, p + posicao)
      }
      return true
    }
    return false
  }
}
