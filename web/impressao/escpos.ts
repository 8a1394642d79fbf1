// The ESC/POS encoder: one receipt document in, the bytes of one whole print job out
// (all copies, feeds and cuts included). Pure: it reads no settings and sends nothing;
// the printer service hands it the settings and passes the bytes on.

import { dialetoDe, type Alinhamento, type Dialeto } from './dialetos'
import type { BlocoCupom, DocumentoImpressao } from './documento'
import { faixaParaBytes } from './faixa'
import { codificarTexto, type PaginaCodigo } from './mapaCaracteres'

export { codificarTexto }

/** The printer settings a job is built for. */
export interface ConfigImpressora {
  /** Queue or port name; empty = no thermal printer. */
  impressora: string
  modelo: string
  colunas: number
  paginaCodigo: string
  /** Line feeds after each copy. */
  pular: number
  cortarPapel: boolean
}

export interface OpcoesImpressao {
  vias?: number
  /** Overrides `cortarPapel` for this job. */
  cortar?: boolean
}

/** Where the encoder reports what it had to leave out of a job. */
export type AvisoEncoder = (mensagem: string) => void

const avisoPadrao: AvisoEncoder = (mensagem) => console.warn('impressao: ' + mensagem)

const LF = 10
const QR_TAMANHO = 4
const QR_NIVEL = 1

function tamanho(texto: string): number {
  return Array.from(texto).length
}

function cortarTexto(texto: string, n: number): string {
  return Array.from(texto).slice(0, Math.max(0, n)).join('')
}

/** Word wrap; every paragraph (split at "\n") gives at least one line. */
export function quebrarTexto(texto: string, largura: number): string[] {
  if (largura <= 0) return [texto]
  const linhas: string[] = []
  for (const paragrafo of texto.split('\n')) {
    const inicio = linhas.length
    let atual = ''
    for (const palavra of paragrafo.split(/\s+/).filter((p) => p !== '')) {
      const letras = Array.from(palavra)
      if (letras.length > largura) {
        if (atual !== '') linhas.push(atual)
        atual = ''
        for (let i = 0; i < letras.length; i += largura) linhas.push(letras.slice(i, i + largura).join(''))
      } else if (atual === '') {
        atual = palavra
      } else if (tamanho(atual) + 1 + letras.length <= largura) {
        atual += ' ' + palavra
      } else {
        linhas.push(atual)
        atual = palavra
      }
    }
    // A paragraph that ended on the pieces of a cut word has no line left open; an
    // empty line here would print as a stray blank line under it.
    if (atual !== '' || linhas.length === inicio) linhas.push(atual)
  }
  return linhas
}

/** Label at the left and value at the right of one line, at least one space between them. */
export function alinharPar(rotulo: string, valor: string, largura: number): string {
  const espacos = largura - tamanho(rotulo) - tamanho(valor)
  if (espacos > 0) return rotulo + ' '.repeat(espacos) + valor
  return cortarTexto(rotulo, largura - tamanho(valor) - 1) + ' ' + valor
}

interface PaginaDoTrabalho {
  /** The number sent with ESC t; null = none sent. */
  numero: number | null
  /** The table the text bytes come from. */
  pagina: PaginaCodigo
}

// A page named in the settings is used where the dialect knows it; anything else falls
// back to 850. The text is encoded with the table of the page actually selected, so a
// printer switched to 860 or 1252 prints the same letters as one on 850.
function paginaDoTrabalho(dialeto: Dialeto, paginaCodigo: string | null | undefined): PaginaDoTrabalho {
  const chave = (paginaCodigo ?? '').trim().toUpperCase()
  const paginas = dialeto.paginas as Record<string, number | undefined>
  if (Object.prototype.hasOwnProperty.call(paginas, chave) && paginas[chave] !== undefined) {
    return { numero: paginas[chave]!, pagina: chave as PaginaCodigo }
  }
  return { numero: dialeto.paginas.CP850 ?? null, pagina: 'CP850' }
}

// The reason CODE128 set B cannot carry the data, or null when it can.
function problemaCodigoBarras(dados: string, dialeto: Dialeto): string | null {
  for (const c of dados) {
    const codigo = c.codePointAt(0)!
    if (codigo < 32 || codigo > 126) return `"${dados}" tem caractere fora do conjunto B do CODE128`
  }
  if (dialeto.limiteCodigoBarras !== null && dados.length > dialeto.limiteCodigoBarras) {
    return `${dados.length} caracteres, o máximo é ${dialeto.limiteCodigoBarras}`
  }
  return null
}

class Saida {
  readonly bytes: number[] = []
  constructor(private readonly pagina: PaginaCodigo) {}
  add(b: ArrayLike<number>): void {
    for (let i = 0; i < b.length; i++) this.bytes.push(b[i])
  }
  texto(t: string): void {
    this.add(codificarTexto(t, this.pagina))
  }
  emitir(linha: string): void {
    this.texto(linha)
    this.bytes.push(LF)
  }
}

function escreverBloco(
  saida: Saida,
  bloco: BlocoCupom,
  dialeto: Dialeto,
  colunas: number,
  aviso: AvisoEncoder,
): void {
  const metade = Math.floor(colunas / 2)
  switch (bloco.tipo) {
    case 'texto': {
      const alinhamento: Alinhamento =
        bloco.alinhamento && dialeto.alinhar[bloco.alinhamento] ? bloco.alinhamento : 'esquerda'
      saida.add(dialeto.alinhar[alinhamento])
      const negrito = Boolean(bloco.destaque)
      if (negrito) saida.add(dialeto.negrito(true))
      const limite = dialeto.dobraLargura ? metade : colunas
      const duplo = bloco.destaque === true && tamanho(bloco.texto) <= limite
      if (duplo) saida.add(dialeto.tamanhoDuplo(true))
      for (const l of quebrarTexto(bloco.texto, duplo ? limite : colunas)) saida.emitir(l)
      if (duplo) saida.add(dialeto.tamanhoDuplo(false))
      if (negrito) saida.add(dialeto.negrito(false))
      if (alinhamento !== 'esquerda') saida.add(dialeto.alinhar.esquerda)
      return
    }
    case 'linha':
      saida.emitir(bloco.texto)
      return
    case 'par': {
      const grande = bloco.destaque === 'grande'
      const negrito = bloco.destaque === true || grande
      if (negrito) saida.add(dialeto.negrito(true))
      if (grande) saida.add(dialeto.tamanhoDuplo(true))
      saida.emitir(alinharPar(bloco.rotulo, bloco.valor, grande && dialeto.dobraLargura ? metade : colunas))
      if (grande) saida.add(dialeto.tamanhoDuplo(false))
      if (negrito) saida.add(dialeto.negrito(false))
      return
    }
    case 'faixa':
      saida.add(faixaParaBytes(bloco.texto, colunas))
      return
    case 'separador':
      saida.emitir((bloco.caractere ?? '-').repeat(Math.max(0, colunas)))
      return
    case 'espaco': {
      const n = Math.floor(bloco.linhas ?? 1)
      for (let i = 0; i < n; i++) saida.add([LF])
      return
    }
    case 'item': {
      saida.add(dialeto.negrito(true))
      for (const l of quebrarTexto(`${bloco.codigo} - ${bloco.descricao}`, colunas)) saida.emitir(l)
      saida.add(dialeto.negrito(false))
      const linha = alinharPar('  ' + bloco.detalhe, bloco.total, colunas)
      saida.texto(cortarTexto(linha, tamanho(linha) - tamanho(bloco.total)))
      saida.add(dialeto.negrito(true))
      saida.emitir(bloco.total)
      saida.add(dialeto.negrito(false))
      return
    }
    case 'gaveta':
      saida.add(dialeto.gaveta)
      return
    case 'qrcode':
      saida.add(dialeto.alinhar.centro)
      saida.add(dialeto.qrCode(codificarTexto(bloco.dados), QR_TAMANHO, QR_NIVEL))
      saida.add([LF])
      saida.add(dialeto.alinhar.esquerda)
      return
    case 'codigoBarras': {
      // The length travels in one byte and the printer reads set B only; anything else
      // would make it swallow the bytes that follow, so the barcode is left out instead.
      const problema = problemaCodigoBarras(bloco.dados, dialeto)
      if (problema !== null) {
        aviso('código de barras omitido: ' + problema)
        return
      }
      saida.add(dialeto.alinhar.centro)
      saida.add(dialeto.codigoBarras(codificarTexto(bloco.dados)))
      saida.add([LF])
      saida.add(dialeto.alinhar.esquerda)
      return
    }
  }
}

/** The bytes of one block, for the printer the settings describe. */
export function blocoParaBytes(
  bloco: BlocoCupom,
  config: ConfigImpressora,
  aviso: AvisoEncoder = avisoPadrao,
): Uint8Array {
  const dialeto = dialetoDe(config.modelo)
  const saida = new Saida(paginaDoTrabalho(dialeto, config.paginaCodigo).pagina)
  escreverBloco(saida, bloco, dialeto, config.colunas, aviso)
  return Uint8Array.from(saida.bytes)
}

/** The whole job: initialise and code page once, then every copy with its feeds and cut. */
export function montarTrabalhoEscPos(
  documento: DocumentoImpressao,
  config: ConfigImpressora,
  opcoes: OpcoesImpressao = {},
  aviso: AvisoEncoder = avisoPadrao,
): Uint8Array {
  const dialeto = dialetoDe(config.modelo)
  const { numero, pagina } = paginaDoTrabalho(dialeto, config.paginaCodigo)
  const saida = new Saida(pagina)
  saida.add([27, 64])
  if (numero !== null) saida.add([27, 116, numero])
  const vias = Math.max(1, Math.floor(Number(opcoes.vias ?? 1)) || 1)
  const cortar = opcoes.cortar ?? config.cortarPapel
  for (let via = 0; via < vias; via++) {
    // A barcode left out is reported once, not once per copy.
    const avisoDaVia: AvisoEncoder = via === 0 ? aviso : () => {}
    for (const b of documento.blocos) escreverBloco(saida, b, dialeto, config.colunas, avisoDaVia)
    for (let i = 0; i < Math.floor(config.pular); i++) saida.add([LF])
    if (cortar) saida.add(dialeto.cortar)
  }
  return Uint8Array.from(saida.bytes)
}
