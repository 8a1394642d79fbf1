// Fitting names and addresses into the paper width, and reading the store that a
// receipt prints from the record it comes with. Widths are counted in characters.

import { textoOuNulo } from '../shell/textos'
import { conectivosNome, type DadosLoja } from './documento'

function letras(texto: string): string[] {
  return Array.from(texto)
}

function colapsar(texto: string): string {
  return texto.trim().replace(/\s+/g, ' ')
}

function cortar(texto: string, largura: number): string {
  return letras(texto).slice(0, Math.max(0, largura)).join('')
}

function ehConectivo(palavra: string): boolean {
  return conectivosNome.includes(palavra.toUpperCase())
}

export { textoOuNulo }

/** The store name for the header: the name, else a trade name that fits, else the name cut. */
export function nomeNaLargura(loja: DadosLoja, largura: number): string {
  const nome = (loja.nome ?? '').trim()
  if (letras(nome).length <= largura) return nome
  const fantasia = (loja.fantasia ?? '').trim()
  if (fantasia !== '' && letras(fantasia).length <= largura) return fantasia
  return cortar(nome, largura)
}

/** One line, or two with the city and state on the second when the address is too long. */
export function linhasEndereco(endereco: string | null | undefined, largura: number): string[] {
  const texto = colapsar(endereco ?? '')
  if (texto === '') return []
  if (letras(texto).length <= largura) return [texto]
  const corte = texto.lastIndexOf(' - ')
  if (corte <= 0) return [texto]
  return [texto.slice(0, corte).trim(), texto.slice(corte + 3).trim()]
}

/** A person's name fitted to the width: connectives out, middle names to initials, then cut. */
export function abreviarNome(nome: string | null | undefined, largura: number): string {
  const inteiro = colapsar(nome ?? '')
  const cabe = (t: string) => letras(t).length <= largura
  if (cabe(inteiro)) return inteiro
  const palavras = inteiro
    .split(' ')
    .filter((p, i, todas) => i === 0 || i === todas.length - 1 || !ehConectivo(p))
  let atual = palavras.join(' ')
  if (cabe(atual)) return atual
  for (let i = 1; i < palavras.length - 1; i++) {
    palavras[i] = letras(palavras[i])[0] + '.'
    atual = palavras.join(' ')
    if (cabe(atual)) return atual
  }
  return cortar(atual, largura).trimEnd()
}

/** First and last word, connectives dropped. */
export function nomeCurto(nome: string | null | undefined): string {
  const palavras = (nome ?? '').split(/\s+/).filter((p) => p !== '' && !ehConectivo(p))
  if (palavras.length <= 1) return palavras[0] ?? ''
  return palavras[0] + ' ' + palavras[palavras.length - 1]
}

/** "<code>-<name>", the name fitted to what the code leaves of the width. */
export function nomeComCodigo(codigo: unknown, nome: string | null | undefined, largura: number): string {
  const texto = textoOuNulo(codigo)
  const prefixo = texto === null ? '' : texto + '-'
  return prefixo + abreviarNome(nome, Math.max(0, largura - letras(prefixo).length))
}

/** The name followed by the non-empty extras in parentheses: "CAMISA (M / AZUL)". */
export function nomeComExtras(nome: string | null | undefined, ...extras: unknown[]): string {
  const base = (nome ?? '').trim()
  const juntos = extras
    .map(textoOuNulo)
    .filter((e): e is string => e !== null)
    .join(' / ')
  return juntos === '' ? base : `${base} (${juntos})`
}

function comoRegistro(valor: unknown): Record<string, unknown> {
  return valor !== null && typeof valor === 'object' ? (valor as Record<string, unknown>) : {}
}

/** The store that issued a record read back from the server (its `empresa` member). */
export function empresaDoRegistro(registro: unknown): DadosLoja {
  const e = comoRegistro(comoRegistro(registro).empresa)
  const numero = textoOuNulo(e.numero)
  const cidade = textoOuNulo(e.cidade)
  const uf = textoOuNulo(e.uf)
  let endereco = textoOuNulo(e.endereco) ?? ''
  if (numero !== null) endereco += ', ' + numero
  if (cidade !== null) endereco += ' - ' + cidade + (uf !== null ? '/' + uf : '')
  return {
    nome: textoOuNulo(e.empresa) ?? textoOuNulo(e.nomeresumido) ?? '',
    fantasia: textoOuNulo(e.fantasia) ?? textoOuNulo(e.nomeresumido),
    documento: textoOuNulo(e.cnpj),
    endereco: textoOuNulo(endereco),
    telefone: textoOuNulo(e.telefone),
  }
}

/** The record of the local company store as the store a receipt prints. */
export function empresaLocal(registro: unknown): DadosLoja {
  const e = comoRegistro(registro)
  return {
    nome: textoOuNulo(e.nome) ?? textoOuNulo(e.unidade) ?? '',
    fantasia: textoOuNulo(e.unidade),
    documento: textoOuNulo(e.cnpj),
    endereco: textoOuNulo(e.endereco),
    telefone: textoOuNulo(e.telefone),
  }
}

/**
 * The store a receipt of a record prints: the one that issued it when the record
 * names it, else this terminal's store.
 */
export function lojaDoRegistro(registro: unknown, empresaLocalAtual: unknown): DadosLoja {
  const doRegistro = empresaDoRegistro(registro)
  return doRegistro.nome !== '' ? doRegistro : empresaLocal(empresaLocalAtual)
}
