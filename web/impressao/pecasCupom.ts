// The pieces every receipt model shares: the store header, the title band with the
// no-fiscal-value notice, the observation, the signature line, the item count, the
// maker footer and the print stamp. Each answers blocks to spread into a document.

import { bloco, rotulosCupom, type BlocoCupom, type Carimbo, type DadosLoja, type DocumentoImpressao } from './documento'
import { formatarDataHora } from '../shell/datas'
import { mascararDocumento, mascararTelefone } from '../shell/documentos'
import { linhasEndereco, nomeNaLargura, textoOuNulo } from './textosCupom'

/** The maker's web address on the footer, fixed at build time. */
export const ENDERECO_FABRICANTE = 'WWW.ZELVOR.COM.BR'

export function cabecalhoEmpresa(loja: DadosLoja, largura: number): BlocoCupom[] {
  const blocos: BlocoCupom[] = [bloco.texto(nomeNaLargura(loja, largura), { alinhamento: 'centro', destaque: true })]
  const documento = textoOuNulo(loja.documento)
  if (documento !== null) blocos.push(bloco.texto('CNPJ: ' + mascararDocumento(documento), { alinhamento: 'centro' }))
  for (const linha of linhasEndereco(loja.endereco, largura)) blocos.push(bloco.texto(linha, { alinhamento: 'centro' }))
  const telefone = textoOuNulo(loja.telefone)
  if (telefone !== null) blocos.push(bloco.texto('Fone: ' + mascararTelefone(telefone), { alinhamento: 'centro' }))
  return blocos
}

export interface OpcoesFaixaTitulo {
  subtitulo?: string | null
  semAvisoFiscal?: boolean
}

export function faixaTitulo(titulo: string, opcoes: OpcoesFaixaTitulo = {}): BlocoCupom[] {
  const blocos: BlocoCupom[] = [bloco.separador('═'), bloco.titulo(titulo)]
  if (opcoes.subtitulo) blocos.push(bloco.texto(opcoes.subtitulo, { alinhamento: 'centro' }))
  if (opcoes.semAvisoFiscal !== true) blocos.push(bloco.texto('DOCUMENTO SEM VALOR FISCAL', { alinhamento: 'centro' }))
  blocos.push(bloco.separador('═'))
  return blocos
}

/** The observation under its heading; nothing at all when it holds only blanks. */
export function blocoObservacao(texto: string | null | undefined): BlocoCupom[] {
  const linhas = (texto ?? '')
    .split('\n')
    .map((l) => (l.endsWith('\r') ? l.slice(0, -1) : l))
    .filter((l) => l.trim() !== '')
  if (linhas.length === 0) return []
  return [
    bloco.separador('─'),
    bloco.texto(rotulosCupom.observacao, { alinhamento: 'centro' }),
    ...linhas.map((l) => bloco.texto(l)),
  ]
}

export function linhaAssinatura(rotulo: string, colunas: number): BlocoCupom[] {
  const n = Math.min(32, Math.max(16, colunas - 8))
  return [bloco.espaco(2), bloco.texto('_'.repeat(n), { alinhamento: 'centro' }), bloco.texto(rotulo, { alinhamento: 'centro' })]
}

export function linhaQuantidadeItens(quantidade: string, total: string): BlocoCupom[] {
  return [bloco.separador('─'), bloco.par(`Nº Itens: ${quantidade}`, total, true)]
}

export function rodapeFabricante(): BlocoCupom[] {
  return [
    bloco.texto('ZELVOR RIRIDIRU', { alinhamento: 'centro' }),
    bloco.texto(ENDERECO_FABRICANTE, { alinhamento: 'centro' }),
  ]
}

export function textoCarimbo(carimbo: Carimbo): string {
  let texto = 'Impresso em ' + formatarDataHora(carimbo.em)
  const por = textoOuNulo(carimbo.por)
  if (por !== null) texto += ' por ' + por
  const terminal = textoOuNulo(carimbo.terminal)
  if (terminal !== null) texto += ' · Terminal ' + terminal
  return texto
}

/** The document with the stamp as its last block; a drawer-only document stays as it is. */
export function comCarimbo(documento: DocumentoImpressao, carimbo: Carimbo): DocumentoImpressao {
  if (documento.blocos.every((b) => b.tipo === 'gaveta')) return documento
  return {
    titulo: documento.titulo,
    blocos: [...documento.blocos, bloco.texto(textoCarimbo(carimbo), { alinhamento: 'centro' })],
  }
}
