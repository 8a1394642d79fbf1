// What the price check shows of a product: the table shown and the others, the note as
// plain text (never markup), the displayed code, margin and markup, and whether the
// terminal shows stock. Pure rules over values.
import { lerBooleano } from '../../shell/textos'
import { comparar, lerValor, maiorQueZero } from '../../venda/contas'
import { markupPercentual, margemPercentual } from '../../shell/decimais'

export interface TabelaDaConsulta {
  id: number
  descricao?: string | null
  valor?: string | number | null
  acima_de?: string | number | null
  valor_acima?: string | number | null
}

export function tabelaDaConsulta<T extends { id: number }>(tabelas: readonly T[] | null | undefined, tabelaId: number | null | undefined): T | null {
  if (!tabelas || tabelas.length === 0) return null
  return tabelas.find((t) => t.id === tabelaId) ?? tabelas[0]
}

export function outrasTabelas<T extends { id: number }>(tabelas: readonly T[] | null | undefined, tabelaId: number | null | undefined): T[] {
  return (tabelas ?? []).filter((t) => t.id !== tabelaId)
}

export function temPrecoAcimaDe(t: { acima_de?: unknown; valor_acima?: unknown }): boolean {
  const acima = lerValor(t.acima_de)
  const valor = lerValor(t.valor_acima)
  return acima !== null && maiorQueZero(acima) && valor !== null && comparar(valor, '0') > 0
}

const ENTIDADES: [RegExp, string][] = [
  [/&nbsp;/gi, ' '],
  [/&amp;/gi, '&'],
  [/&lt;/gi, '<'],
  [/&gt;/gi, '>'],
  [/&quot;/gi, '"'],
  [/&#39;/gi, "'"],
]

/** A note written as HTML, read as plain text; null when nothing is left. */
export function textoDeHtml(obs: string | null | undefined): string | null {
  if (obs === null || obs === undefined || obs === '') return null
  let t = String(obs)
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/(p|div|li|h[1-6]|tr)\s*>/gi, '\n')
    .replace(/<li(\s[^>]*)?>/gi, '• ')
    .replace(/<[^>]*>/g, '')
  for (const [padrao, valor] of ENTIDADES) t = t.replace(padrao, valor)
  t = t
    .replace(/\n{3,}/g, '\n\n')
    .split('\n')
    .map((l) => l.trim())
    .join('\n')
    .trim()
  return t === '' ? null : t
}

export function codigoExibido(id: number | string | null | undefined): string {
  return id === null || id === undefined || id === '' ? '' : String(id).padStart(6, '0')
}

export function juntarGrade(partes: readonly (string | null | undefined)[]): string {
  return partes.map((p) => (p ?? '').trim()).filter((p) => p !== '').join(' · ')
}

export function codigoCurtoComZero(codigo: string): boolean {
  return codigo.length <= 7 && codigo.startsWith('0')
}

export const margemSobrePreco = (preco: string | null | undefined, custo: string | null | undefined): string | null =>
  margemPercentual(preco ?? '', custo ?? '')
export const markupSobreCusto = (preco: string | null | undefined, custo: string | null | undefined): string | null =>
  markupPercentual(preco ?? '', custo ?? '')

export const exibeSaldo = (pdv: { exibir_saldo?: unknown } | null | undefined): boolean => lerBooleano(pdv?.exibir_saldo, true)
