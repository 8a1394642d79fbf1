// The A4 sale document (DAV or quote) as a PDF built here from the same print record the
// thermal receipt reads. A copy is measured first; one that fits half a sheet prints
// twice on one page, a longer one gets a page per copy with the table heading repeated
// on every page its rows reach. Layout is in PDF points from the page's top-left corner.

import fontkit from '@pdf-lib/fontkit'
import { PDFDocument, rgb, type PDFFont, type PDFImage, type PDFPage } from 'pdf-lib'
import { formatarDataHora } from '../../shell/datas'
import { dividirDecimais, multiplicarDecimais, subtrairDecimais } from '../../shell/decimais'
import { formatarNumero } from '../../shell/numeros'
import { textoOuNulo } from '../../shell/textos'
import { comparar, lerValor, maiorQueZero, valorOuZero } from '../../venda/contas'
import { descricaoComReferencia } from '../../venda/modeloVenda'
import type { Carimbo, DadosLoja, FormatadoresCupom } from '../documento'
import { textoCarimbo } from '../pecasCupom'
import { nomeComExtras } from '../textosCupom'
import {
  clienteDaVenda,
  codigoDaVenda,
  ehDav,
  ehOrcamento,
  formasDaVenda,
  lerDadosItem,
  pagamentosDaVenda,
  parcelasDaVenda,
  promocaoDoItem,
  textoPromocao,
  validadeOrcamento,
  type ItemCupom,
  type VendaCupom,
} from '../cupons/venda'

// ——— geometry

const largura = 595.28
const altura = 841.89
const mm = 72 / 25.4
const margem = 8 * mm
const util = largura - 2 * margem
const L = margem
const R = L + util

export const paginaA4 = {
  largura,
  altura,
  mm,
  margem,
  util,
  esquerda: L,
  direita: R,
  /** The tallest copy that still prints twice on one sheet. */
  meiaFolha: altura / 2 - 2 * margem,
} as const

export type Cor = readonly [number, number, number]

export const coresDavA4 = {
  texto: [0.1, 0.12, 0.16],
  suave: [0.42, 0.45, 0.5],
  faixa: [0.13, 0.16, 0.22],
  claro: [0.94, 0.95, 0.96],
  borda: [0.82, 0.84, 0.87],
  branco: [1, 1, 1],
} as const satisfies Record<string, Cor>

export interface Estilo {
  tamanho?: number
  negrito?: boolean
  cor?: Cor
  alinhar?: 'direita' | 'centro' | 'esquerda'
}

const reticencias = '…'

// Width of a text at size 1 per font: measuring through the font's layout is the slow
// part of a long document, and the same words come back line after line.
const larguras = new WeakMap<PDFFont, Map<string, number>>()

function larguraUnitaria(fonte: PDFFont, texto: string): number {
  let tabela = larguras.get(fonte)
  if (!tabela) {
    tabela = new Map()
    larguras.set(fonte, tabela)
  }
  let w = tabela.get(texto)
  if (w === undefined) {
    w = fonte.widthOfTextAtSize(texto, 1)
    tabela.set(texto, w)
  }
  return w
}

/** The drawing state of one copy: the two fonts and the page drawn on, or none while measuring. */
export class PincelPdf {
  constructor(
    readonly regular: PDFFont,
    readonly negrito: PDFFont,
    public pagina: PDFPage | null = null,
  ) {}

  /** The same fonts and no page: drawing does nothing, measuring works. */
  medindo(): PincelPdf {
    return new PincelPdf(this.regular, this.negrito, null)
  }

  private fonte(estilo: Estilo): PDFFont {
    return estilo.negrito ? this.negrito : this.regular
  }

  largura(texto: string, estilo: Estilo = {}): number {
    return larguraUnitaria(this.fonte(estilo), texto) * (estilo.tamanho ?? 9)
  }

  entrelinha(estilo: Estilo = {}): number {
    return (estilo.tamanho ?? 9) * 1.3
  }

  cortar(texto: string, larguraMax: number, estilo: Estilo = {}): string {
    if (this.largura(texto, estilo) <= larguraMax) return texto
    const letras = Array.from(texto)
    while (letras.length > 1) {
      letras.pop()
      if (this.largura(letras.join('') + reticencias, estilo) <= larguraMax) break
    }
    return letras.join('') + reticencias
  }

  quebrar(texto: string, larguraMax: number, estilo: Estilo = {}): string[] {
    const linhas: string[] = []
    // A line's width is the sum of its words and spaces (the font has no ligature or
    // kerning across a blank), so each word is measured once.
    const espaco = this.largura(' ', estilo)
    for (const paragrafo of texto.split('\n')) {
      let atual = ''
      let larguraAtual = 0
      for (const palavra of paragrafo.split(/\s+/).filter((p) => p !== '')) {
        const w = this.largura(palavra, estilo)
        const junto = atual === '' ? w : larguraAtual + espaco + w
        if (junto <= larguraMax) {
          atual = atual === '' ? palavra : atual + ' ' + palavra
          larguraAtual = junto
          continue
        }
        if (atual !== '') linhas.push(atual)
        atual = this.cortar(palavra, larguraMax, estilo)
        larguraAtual = this.largura(atual, estilo)
      }
      linhas.push(atual)
    }
    return linhas
  }

  texto(texto: string, x: number, y: number, estilo: Estilo = {}): void {
    if (!this.pagina || texto === '') return
    const tamanho = estilo.tamanho ?? 9
    const w = this.largura(texto, estilo)
    const x0 = estilo.alinhar === 'direita' ? x - w : estilo.alinhar === 'centro' ? x - w / 2 : x
    this.pagina.drawText(texto, { x: x0, y: altura - y - tamanho, size: tamanho, font: this.fonte(estilo), color: rgb(...(estilo.cor ?? coresDavA4.texto)) })
  }

  retangulo(x: number, y: number, w: number, h: number, cor: Cor): void {
    this.pagina?.drawRectangle({ x, y: altura - y - h, width: w, height: h, color: rgb(...cor) })
  }

  linha(x1: number, y: number, x2: number, cor: Cor = coresDavA4.borda, tracejada = false): void {
    this.pagina?.drawLine({
      start: { x: x1, y: altura - y },
      end: { x: x2, y: altura - y },
      thickness: 0.6,
      color: rgb(...cor),
      ...(tracejada ? { dashArray: [4, 3] } : {}),
    })
  }

  imagem(imagem: PDFImage, x: number, y: number, larguraMax: number, alturaMax: number): void {
    if (!this.pagina) return
    const escala = Math.min(larguraMax / imagem.width, alturaMax / imagem.height)
    const w = imagem.width * escala
    const h = imagem.height * escala
    this.pagina.drawImage(imagem, { x, y: altura - y - h, width: w, height: h })
  }
}

// ——— item table

export const colunasDavA4 = { codigo: 40, qtde: 38, un: 24, semDesconto: 62, aliquota: 40, unitario: 62, subtotal: 66 } as const
const larguraDescricao = util - Object.values(colunasDavA4).reduce((a, b) => a + b, 0)

const cabecalhos: { texto: string; x: number; alinhar: Estilo['alinhar'] }[] = [
  { texto: 'CÓDIGO', x: L + 4, alinhar: 'esquerda' },
  { texto: 'QTDE', x: L + 78, alinhar: 'direita' },
  { texto: 'UN', x: L + 84, alinhar: 'esquerda' },
  { texto: 'DESCRIÇÃO', x: L + 108, alinhar: 'esquerda' },
  { texto: 'S/DESCONTO', x: R - 172, alinhar: 'direita' },
  { texto: 'ALIQ %', x: R - 132, alinhar: 'direita' },
  { texto: 'V. UNITÁRIO', x: R - 70, alinhar: 'direita' },
  { texto: 'SUBTOTAL', x: R - 4, alinhar: 'direita' },
]

function cabecalhoTabela(p: PincelPdf, y: number): number {
  p.retangulo(L, y, util, 12, coresDavA4.faixa)
  for (const c of cabecalhos) p.texto(c.texto, c.x, y + 3, { tamanho: 6.5, negrito: true, cor: coresDavA4.branco, alinhar: c.alinhar })
  return y + 14
}

/** The discount from the unit value to the final one, in percent, exactly on the decimal texts. */
export function aliquotaDesconto(item: Pick<ItemCupom, 'valor_unitario' | 'valor_final'>): string {
  const unitario = valorOuZero(item.valor_unitario)
  const final = lerValor(item.valor_final) ?? unitario
  if (!maiorQueZero(unitario) || comparar(final, unitario) >= 0) return formatarNumero('0', 2)
  const razao = dividirDecimais(subtrairDecimais(unitario, final), unitario, 10) ?? '0'
  return formatarNumero(multiplicarDecimais(razao, '100'), 2)
}

function descricaoDoItem(item: ItemCupom): string {
  const dados = lerDadosItem(item.dados)
  const base = nomeComExtras(descricaoComReferencia((textoOuNulo(item.descricao) ?? ''), dados), item.grade_tam_desc, item.grade_cor_desc)
  const promocao = promocaoDoItem(item.dados)
  return promocao ? `${base} · ${textoPromocao(promocao)}` : base
}

// ——— totals

export interface LinhaTotalA4 {
  rotulo: string
  valor: string
  destaque?: boolean
  forte?: boolean
}

export function totaisDavA4(venda: VendaCupom, formatador: (v: unknown) => string): LinhaTotalA4[] {
  const v = (x: unknown) => formatador(valorOuZero(x))
  const linhas: LinhaTotalA4[] = [
    { rotulo: 'Total S/Desconto', valor: v(venda.total_produtos) },
    { rotulo: 'Total Desconto', valor: v(venda.total_desconto) },
    { rotulo: 'ICMS ST', valor: v(venda.total_icms_st) },
    { rotulo: 'Frete', valor: v(venda.total_frete) },
    { rotulo: 'Outros', valor: v(venda.total_acrescimo) },
  ]
  if (ehOrcamento(venda)) {
    linhas.push({ rotulo: 'TOTAL DO ORÇAMENTO', valor: v(venda.total_nota), destaque: true })
    return linhas
  }
  const aPagar = subtrairDecimais(valorOuZero(venda.total_nota), valorOuZero(venda.total_entrada))
  linhas.push(
    { rotulo: 'TOTAL NOTA', valor: v(venda.total_nota), destaque: true },
    { rotulo: 'Total Entrada', valor: v(venda.total_entrada) },
    { rotulo: 'Total a Pagar', valor: v(maiorQueZero(aPagar) ? aPagar : '0'), forte: true },
  )
  return linhas
}

/** "<series><separator><number>"; nothing for a series without a number; else the number. */
export function numeroComSerie(numero: unknown, serie: unknown, separador = '/'): string {
  const n = textoOuNulo(numero) ?? ''
  const s = textoOuNulo(serie) ?? ''
  if (s !== '' && n !== '') return s + separador + n
  if (s !== '') return ''
  return n
}

// ——— one copy

export interface DadosDavA4 {
  venda: VendaCupom
  logo?: { bytes: Uint8Array; tipo: 'png' | 'jpg' } | null
  loja: DadosLoja
  formato: FormatadoresCupom
  carimbo?: Carimbo | null
}

export interface QuebraDePagina {
  /** The lowest y a row may reach. */
  limite: number
  /** Adds a page and answers the y to continue from. */
  novaPagina(): number
}

export interface OpcoesVia {
  logo?: PDFImage | null
  rotulo?: string | null
  pe?: number | null
  quebra?: QuebraDePagina | null
}

const Q = util / 4
const colunaEsquerda = util - 200 - 14
const alturaPe = 7 * 1.3 + 4

function campo(p: PincelPdf, rotulo: string, valor: string, x: number, y: number, larguraCampo: number): void {
  p.texto(rotulo.toUpperCase(), x, y, { tamanho: 6, cor: coresDavA4.suave })
  p.texto(p.cortar(valor, larguraCampo - 6, { tamanho: 8.5 }), x, y + 7, { tamanho: 8.5 })
}

function secaoInferior(p: PincelPdf, dados: DadosDavA4, topo: number): number {
  const { venda, formato } = dados
  const titulo = (t: string, y: number) => {
    p.texto(t, L, y, { tamanho: 7, negrito: true, cor: coresDavA4.suave })
    return y + 7 * 1.3
  }
  let y = titulo(ehOrcamento(venda) ? 'FORMA DE PAGAMENTO PROPOSTA' : 'CONDIÇÃO', topo)
  const formas = formasDaVenda(venda, pagamentosDaVenda(venda, formato.moeda), formato.moedaDestaque)
  if (formas.length === 0) {
    p.texto('—', L, y, { tamanho: 8.5 })
    y += 8.5 * 1.3
  }
  for (const f of formas) {
    const estilo: Estilo = { tamanho: 8.5, negrito: f.destaque === true }
    p.texto(p.cortar(f.rotulo, colunaEsquerda - 80, estilo), L, y, estilo)
    p.texto(f.valor, L + colunaEsquerda, y, { ...estilo, alinhar: 'direita' })
    y += 8.5 * 1.3
  }
  y += 3
  const parcelas = parcelasDaVenda(venda, formato.moeda)
  if (parcelas.length > 0) {
    y = titulo('PARCELAS', y)
    const meia = colunaEsquerda / 2
    for (let i = 0; i < parcelas.length; i += 2) {
      for (const [j, x] of [[i, L], [i + 1, L + meia]] as const) {
        const parcela = parcelas[j]
        if (!parcela) continue
        p.texto(parcela.rotulo, x, y, { tamanho: 8 })
        p.texto(parcela.valor, x + meia - 8, y, { tamanho: 8, alinhar: 'direita' })
      }
      y += 8 * 1.3
    }
    y += 3
  }
  const observacao = textoOuNulo(venda.dados_adicionais)
  if (observacao !== null) {
    y = titulo('OBSERVAÇÃO', y)
    for (const linha of p.quebrar(venda.dados_adicionais ?? '', colunaEsquerda, { tamanho: 8 })) {
      p.texto(linha, L, y, { tamanho: 8 })
      y += 8 * 1.3
    }
  }
  let yt = topo
  for (const t of totaisDavA4(venda, formato.moedaDestaque)) {
    if (t.destaque) {
      yt += 1
      p.retangulo(R - 200, yt - 1, 200, 14, coresDavA4.faixa)
      p.texto(t.rotulo, R - 194, yt + 2, { tamanho: 8.5, negrito: true, cor: coresDavA4.branco })
      p.texto(t.valor, R - 6, yt + 2, { tamanho: 9.5, negrito: true, cor: coresDavA4.branco, alinhar: 'direita' })
      yt += 16
    } else {
      p.texto(t.rotulo, R - 194, yt, { tamanho: 7.5, negrito: t.forte === true, cor: coresDavA4.suave })
      p.texto(t.valor, R - 6, yt, { tamanho: 7.5, negrito: t.forte === true, alinhar: 'direita' })
      yt += 7.5 * 1.3
    }
  }
  return Math.max(y, yt) - topo
}

function acimaDeZero(v: unknown): boolean {
  return maiorQueZero(textoOuNulo(v) ?? 0)
}

/** Draws one copy from `yInicial`; answers the y where it ends. */
export function viaDavA4(p: PincelPdf, dados: DadosDavA4, yInicial: number, opcoes: OpcoesVia = {}): number {
  const { venda, loja, formato } = dados
  const orcamento = ehOrcamento(venda)
  let y = yInicial

  // header band
  p.retangulo(L, y, util, 44, coresDavA4.claro)
  const comLogo = opcoes.logo ? 44 : 0
  if (opcoes.logo) p.imagem(opcoes.logo, L + 6, y + 4, 36, 36)
  const xLoja = L + 8 + comLogo
  const larguraLoja = util - 150 - comLogo
  let yl = y + 5
  p.texto(p.cortar(loja.nome ?? '', larguraLoja, { tamanho: 11, negrito: true }), xLoja, yl, { tamanho: 11, negrito: true })
  yl += 11 * 1.3
  const linhasLoja = [textoOuNulo(loja.documento), [textoOuNulo(loja.endereco), textoOuNulo(loja.telefone)].filter((x) => x !== null).join(' · ')]
  for (const linha of linhasLoja) {
    if (!linha) continue
    p.texto(p.cortar(linha, larguraLoja, { tamanho: 7.5 }), xLoja, yl, { tamanho: 7.5, cor: coresDavA4.suave })
    yl += 7.5 * 1.3
  }
  if (orcamento) p.texto('ORÇAMENTO', R - 8, y + 2, { tamanho: 9, negrito: true, alinhar: 'direita' })
  else p.texto('DAV', R - 8, y + 4, { tamanho: 7, negrito: true, cor: coresDavA4.suave, alinhar: 'direita' })
  p.texto(numeroComSerie(venda.documento, textoOuNulo(venda.n_serie), ' / '), R - 8, y + 12, { tamanho: 14, negrito: true, alinhar: 'direita' })
  if (opcoes.rotulo) p.texto(opcoes.rotulo, R - 8, y + 31, { tamanho: 7, negrito: true, cor: coresDavA4.suave, alinhar: 'direita' })
  y += 48

  // field rows
  campo(p, 'Data', formatarDataHora(venda.data_emissao ?? null), L, y, Q)
  campo(p, 'Vendedor', textoOuNulo(venda.n_vendedor) ?? '—', L + Q, y, 2 * Q)
  if (orcamento) campo(p, 'Válido até', validadeOrcamento(venda) || '—', L + 3 * Q, y, Q)
  else campo(p, 'Prazo', textoOuNulo(venda.n_prazo) ?? '—', L + 3 * Q, y, Q)
  y += 19
  const cliente = clienteDaVenda(venda)
  const nomeCliente = cliente.nome === '' ? '—' : cliente.codigo !== null ? `${cliente.codigo} - ${cliente.nome}` : cliente.nome
  campo(p, 'Cliente', nomeCliente, L, y, 2 * Q)
  campo(p, 'CPF/CNPJ', cliente.documento ?? '—', L + 2 * Q, y, Q)
  campo(p, 'Telefone', cliente.telefone ?? '—', L + 3 * Q, y, Q)
  y += 19
  if (cliente.endereco !== null) {
    campo(p, 'Endereço', cliente.endereco, L, y, util)
    y += 19
  }

  // item table
  y = cabecalhoTabela(p, y)
  const estiloItem: Estilo = { tamanho: 7.5 }
  for (const item of Array.isArray(venda.itens) ? venda.itens : []) {
    const linhas = p.quebrar(descricaoDoItem(item), larguraDescricao, estiloItem)
    const alturaLinha = linhas.length * 7.5 * 1.3 + 2
    if (opcoes.quebra && y + alturaLinha > opcoes.quebra.limite) y = cabecalhoTabela(p, opcoes.quebra.novaPagina())
    const final = lerValor(item.valor_final) ?? item.valor_unitario
    p.texto(textoOuNulo(item.produto_id) ?? '', L + 4, y, estiloItem)
    p.texto(formato.quantidade(item.quantidade), L + 78, y, { ...estiloItem, alinhar: 'direita' })
    p.texto(textoOuNulo(item.medida_descricao) ?? textoOuNulo(item.un) ?? '', L + 84, y, estiloItem)
    linhas.forEach((l, i) => p.texto(l, L + 108, y + i * 7.5 * 1.3, estiloItem))
    p.texto(formato.unitario(item.valor_unitario), R - 172, y, { ...estiloItem, alinhar: 'direita' })
    p.texto(aliquotaDesconto(item), R - 132, y, { ...estiloItem, alinhar: 'direita' })
    p.texto(formato.unitario(final), R - 70, y, { ...estiloItem, alinhar: 'direita' })
    p.texto(formato.moeda(item.vl_produtos), R - 4, y, { ...estiloItem, negrito: true, alinhar: 'direita' })
    y += alturaLinha
    p.linha(L, y - 1.5, R, coresDavA4.borda)
  }
  y += 4

  // bottom section, moved whole to the foot (or to a new page when it does not fit)
  const precisa = secaoInferior(p.medindo(), dados, y) + 8 + alturaPe
  if (opcoes.quebra && y + precisa > opcoes.quebra.limite) y = opcoes.quebra.novaPagina()
  if (opcoes.pe !== null && opcoes.pe !== undefined) y = Math.max(y, opcoes.pe - precisa)
  p.linha(L, y, R, coresDavA4.suave)
  y += 5
  y += secaoInferior(p, dados, y) + 4
  p.linha(L, y, R, coresDavA4.borda)
  y += 3
  if (ehDav(venda) && acimaDeZero(venda.serie_id) && acimaDeZero(venda.documento)) {
    p.texto(`Código da venda: ${codigoDaVenda(venda.serie_id, venda.documento)}`, L, y, { tamanho: 7, cor: coresDavA4.suave })
  }
  if (dados.carimbo) p.texto(textoCarimbo(dados.carimbo), R, y, { tamanho: 7, cor: coresDavA4.suave, alinhar: 'direita' })
  return y + alturaPe - 3
}

// ——— sheets

export type ModoFolhaDav = 'duasNaFolha' | 'umaPorFolha'

export function modoFolhaDav(alturaDaVia: number): ModoFolhaDav {
  return alturaDaVia <= paginaA4.meiaFolha ? 'duasNaFolha' : 'umaPorFolha'
}

export interface FontesPdf {
  regular: Uint8Array
  negrito: Uint8Array
}

type Fontkit = Parameters<PDFDocument['registerFontkit']>[0]
type FonteAnalisada = ReturnType<Fontkit['create']>

// Most of a short document's time went into fontkit: parsing each font file again, the
// OpenType layout warming up for every new font object, and laying out the same texts
// (the headings, the totals' labels) once more per document. A font file is parsed once
// while the application runs and its layouts are kept, bounded, for the next documents.
const analisadas = new WeakMap<Uint8Array, FonteAnalisada>()
const LAYOUTS_GUARDADOS = 20_000

function analisar(bytes: Uint8Array, nome?: string): FonteAnalisada {
  let fonte = analisadas.get(bytes)
  if (fonte && nome === undefined) return fonte
  fonte = fontkit.create(bytes, nome)
  const layout = fonte.layout.bind(fonte)
  const guardados = new Map<string, ReturnType<FonteAnalisada['layout']>>()
  fonte.layout = (texto, recursos) => {
    if (recursos !== undefined) return layout(texto, recursos)
    let feito = guardados.get(texto)
    if (!feito) {
      if (guardados.size >= LAYOUTS_GUARDADOS) guardados.clear()
      feito = layout(texto)
      guardados.set(texto, feito)
    }
    return feito
  }
  if (nome === undefined) analisadas.set(bytes, fonte)
  return fonte
}

const fontkitGuardado: Fontkit = { create: analisar }

// The embedded font files and their character maps are the same in every document:
// each is deflated once, and a later document takes the compressed bytes as they are.
const fontesComprimidas = new WeakMap<Uint8Array, Uint8Array>()
const mapasComprimidos = new WeakMap<Uint8Array, Map<string, Uint8Array>>()

function comprimirUmaVez(documento: PDFDocument, fontes: FontesPdf): void {
  const contexto = documento.context
  const comprimir = contexto.flateStream.bind(contexto)
  let mapas = mapasComprimidos.get(fontes.regular)
  if (!mapas) {
    mapas = new Map()
    mapasComprimidos.set(fontes.regular, mapas)
  }
  contexto.flateStream = (conteudo, dicionario = {}) => {
    const ehFonte = conteudo === fontes.regular || conteudo === fontes.negrito
    // Only long texts are character maps; a short one is not worth keeping.
    const ehMapa = typeof conteudo === 'string' && conteudo.length > 4096
    if (!ehFonte && !ehMapa) return comprimir(conteudo, dicionario)
    const guardado = ehFonte ? fontesComprimidas.get(conteudo as Uint8Array) : mapas.get(conteudo as string)
    if (guardado) return contexto.stream(guardado, { ...dicionario, Filter: 'FlateDecode' })
    const fluxo = comprimir(conteudo, dicionario)
    if (ehFonte) fontesComprimidas.set(conteudo as Uint8Array, fluxo.getContents())
    else {
      if (mapas.size >= 8) mapas.clear()
      mapas.set(conteudo as string, fluxo.getContents())
    }
    return fluxo
  }
}

/**
 * A new document with both fonts embedded whole. Subset embedding through fontkit
 * writes glyph outlines that poppler and MuPDF draw blank (text extraction still reads
 * them), so a subset document would print empty boxes; `subconjunto` exists for the
 * test that shows it.
 */
export async function criarDocumentoPdf(fontes: FontesPdf, opcoes: { subconjunto?: boolean } = {}): Promise<{ documento: PDFDocument; regular: PDFFont; negrito: PDFFont }> {
  const documento = await PDFDocument.create()
  const subset = opcoes.subconjunto === true
  // A subset is cut from the layouts of this document alone: it keeps fontkit's own objects.
  documento.registerFontkit(subset ? fontkit : fontkitGuardado)
  if (!subset) comprimirUmaVez(documento, fontes)
  const [regular, negrito] = await Promise.all([
    documento.embedFont(fontes.regular, { subset }),
    documento.embedFont(fontes.negrito, { subset }),
  ])
  return { documento, regular, negrito }
}

export async function gerarDavA4(
  dados: DadosDavA4,
  fontes: FontesPdf,
  { segundaVia }: { segundaVia: boolean },
  opcoesPdf: { subconjunto?: boolean } = {},
): Promise<{ pdf: Uint8Array; modo: ModoFolhaDav }> {
  const { documento, regular, negrito } = await criarDocumentoPdf(fontes, opcoesPdf)
  let logo: PDFImage | null = null
  if (dados.logo) {
    try {
      logo = dados.logo.tipo === 'png' ? await documento.embedPng(dados.logo.bytes) : await documento.embedJpg(dados.logo.bytes)
    } catch {
      logo = null
    }
  }
  const medida = new PincelPdf(regular, negrito)
  const modo = modoFolhaDav(viaDavA4(medida, dados, 0, { logo, rotulo: '1ª VIA' }))
  const pincel = new PincelPdf(regular, negrito)
  const novaPagina = () => {
    pincel.pagina = documento.addPage([largura, altura])
    return margem
  }
  if (modo === 'duasNaFolha') {
    novaPagina()
    viaDavA4(pincel, dados, margem, { logo, rotulo: '1ª VIA — CLIENTE', pe: altura / 2 - margem })
    pincel.linha(margem, altura / 2, largura - margem, coresDavA4.suave, true)
    viaDavA4(pincel, dados, altura / 2 + margem, { logo, rotulo: '2ª VIA — LOJA', pe: altura - margem })
  } else {
    const rotulos = segundaVia ? ['1ª VIA — CLIENTE', '2ª VIA — LOJA'] : [null]
    for (const rotulo of rotulos) {
      viaDavA4(pincel, dados, novaPagina(), { logo, rotulo, pe: altura - margem, quebra: { limite: altura - margem, novaPagina } })
    }
  }
  return { pdf: await documento.save(), modo }
}
