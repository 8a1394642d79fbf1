// The pure rules of a return: the shapes the back office answers, the return term, the
// matching of a scanned code to the sale's lines, how a scanned quantity spreads over
// them, the typed quantity of a line, and the labels the list and detail show.
import { somarDecimais, multiplicarDecimais, subtrairDecimais, arredondarDecimal } from '../../shell/decimais'
import { codigoInterno, interpretarCodigo, podeSerId } from '../regrasCarrinho'
import type { ValeCredito } from '../vales/regrasVale'

type Num = number | string | null | undefined

export interface ItemDevolvivel {
  venda_item_id: number
  produto_id: number
  descricao?: string | null
  grade?: string | null
  n_marca?: string | null
  referencia?: string | null
  url_view?: string | null
  quantidade: Num
  ja_devolvido?: Num
  disponivel: Num
  valor_vendido: Num
  gtin?: string | null
  gtin_grade?: string | null
  codigo_grade?: string | null
  grade_id?: number | null
}

export interface VendaDevolvivel {
  venda_id: number
  codigo?: string | null
  documento?: Num
  data_emissao?: string | null
  total_nota?: Num
  cliente_id?: number | null
  cli_nome?: string | null
  vend_nome?: string | null
  n_empresa_venda?: string | null
  itens: ItemDevolvivel[]
}

export interface VendaDeVarias {
  venda_id: number
  codigo?: string | null
  data_emissao?: string | null
  documento?: Num
  total_nota?: Num
  cliente_id?: number | null
  cli_nome?: string | null
  n_empresa_venda?: string | null
}

export type RespostaItensDaVenda = VendaDevolvivel | { multiplas: true; vendas: VendaDeVarias[] }

export const ehVarias = (r: RespostaItensDaVenda | null | undefined): r is { multiplas: true; vendas: VendaDeVarias[] } =>
  !!r && (r as { multiplas?: unknown }).multiplas === true

export interface VendaEncontrada {
  venda_id: number
  codigo?: string | null
  data_emissao?: string | null
  documento?: string | null
  total_nota?: Num
  vendedor_nome?: string | null
  cliente_id?: number | null
  cliente_nome?: string | null
  n_unidade?: string | null
}

/** One of several sales of a code, in the form of a search result. */
export const comoEncontrada = (v: VendaDeVarias): VendaEncontrada => ({
  venda_id: v.venda_id,
  codigo: v.codigo ?? null,
  data_emissao: v.data_emissao ?? null,
  documento: v.documento === null || v.documento === undefined ? null : String(v.documento),
  total_nota: v.total_nota,
  vendedor_nome: null,
  cliente_id: v.cliente_id ?? null,
  cliente_nome: v.cli_nome ?? null,
  n_unidade: v.n_empresa_venda ?? null,
})

export interface ItemDevolucao {
  id?: Num
  produto_id?: Num
  descricao?: string | null
  referencia?: string | null
  grade_tam?: string | null
  grade_cor?: string | null
  n_marca?: string | null
  quantidade?: Num
  n_unidade?: string | null
  valor_unitario?: Num
  valor_final?: Num
  sub_desconto?: Num
  sub_total?: Num
}

export interface Devolucao {
  id: number
  data_emissao?: string | null
  venda_id?: number | null
  tipo_documento?: string | null
  serie_venda?: Num
  n_documento_venda?: Num
  empresa_venda_id?: Num
  empresa_devolucao_id?: Num
  n_unidade_venda?: string | null
  empresa?: { nome?: string | null; nomeresumido?: string | null; [outro: string]: unknown } | null
  cliente_id?: Num
  n_cliente?: string | null
  cpf_cnpj?: string | null
  vendedor_id?: Num
  n_vendedor?: string | null
  n_operador?: string | null
  total_venda?: Num
  total_devolucao?: Num
  itens?: ItemDevolucao[] | null
  vale?: ValeCredito | null
  [outro: string]: unknown
}

export interface DevolucaoLista {
  id: number
  data_emissao?: string | null
  n_cliente?: string | null
  n_documento_venda?: Num
  serie_venda?: Num
  venda_id?: Num
  credito_id?: Num
  vale_valor?: Num
  n_vendedor?: string | null
  n_operador?: string | null
  n_empresa_venda?: string | null
  n_empresa_devolucao?: string | null
  ativo?: unknown
  vale_gerado?: unknown
  message?: string | null
  total_devolucao?: Num
  [outro: string]: unknown
}

// ——— dates

const diaDe = (v: string | Date): { a: number; m: number; d: number } | null => {
  if (v instanceof Date) return Number.isNaN(v.getTime()) ? null : { a: v.getFullYear(), m: v.getMonth() + 1, d: v.getDate() }
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(v.trim())
  return m ? { a: Number(m[1]), m: Number(m[2]), d: Number(m[3]) } : null
}
const emDias = (p: { a: number; m: number; d: number }) => Math.round(Date.UTC(p.a, p.m - 1, p.d) / 86400000)
const deDias = (n: number) => new Date(n * 86400000).toISOString().slice(0, 10)

/** The calendar day of a date or date-time (its written day, never shifted), as YYYY-MM-DD. */
export function diaDaData(v: string | Date | null | undefined): string | null {
  if (v === null || v === undefined || v === '') return null
  const p = diaDe(v)
  return p ? deDias(emDias(p)) : null
}

/** Calendar days from `de` to `ate`; null when either is not a date. */
export function diasEntreDias(de: string | Date | null | undefined, ate: string | Date | null | undefined): number | null {
  const a = de ? diaDe(de) : null
  const b = ate ? diaDe(ate) : null
  return a && b ? emDias(b) - emDias(a) : null
}

export function somarDiasAoDia(dia: string, n: number): string {
  const p = diaDe(dia)!
  return deDias(emDias(p) + n)
}

/** The calendar day `dias` days before `data`; null when `dias` is not a positive number. */
export function dataMenosDias(dias: unknown, data: string | Date): string | null {
  const n = Number(dias)
  if (dias === null || dias === '' || !Number.isFinite(n) || n <= 0) return null
  const dia = diaDaData(data)
  return dia ? somarDiasAoDia(dia, -Math.trunc(n)) : null
}

export interface PrazoDevolucao {
  diasDesdeVenda: number
  diasMaximo: number
  /** Sale day + term, YYYY-MM-DD. */
  limite: string
  restantes: number
  vencido: boolean
}

/** The term check of a sale on the reference day; none without a date or a positive term. */
export function prazoDevolucao(dataVenda: string | null | undefined, diasMaximo: number | null | undefined, referencia: string | Date): PrazoDevolucao | null {
  if (!dataVenda || diasMaximo === null || diasMaximo === undefined || !(diasMaximo > 0)) return null
  const dia = diaDaData(dataVenda)
  const desde = diasEntreDias(dataVenda, referencia)
  if (!dia || desde === null) return null
  const restantes = diasMaximo - desde
  return { diasDesdeVenda: desde, diasMaximo, limite: somarDiasAoDia(dia, diasMaximo), restantes, vencido: restantes < 0 }
}

// ——— codes

/** The codes a line answers to: its GTIN, the grade's GTIN and the grade code. */
export function codigosDoItem(item: Pick<ItemDevolvivel, 'gtin' | 'gtin_grade' | 'codigo_grade'>): string[] {
  return [item.gtin, item.gtin_grade, item.codigo_grade].map((c) => (c ?? '').trim()).filter((c) => c !== '')
}

/** The lines a scanned code selects: by their codes, else an internal label, else a product number. */
export function itensPorCodigo<T extends ItemDevolvivel>(itens: readonly T[], codigo: string): T[] {
  const c = codigo.trim()
  if (!c) return []
  const pelosCodigos = itens.filter((i) => codigosDoItem(i).includes(c))
  if (pelosCodigos.length) return pelosCodigos
  const interno = codigoInterno(c)
  if (interno) {
    const achados = itens.filter((i) => (interno.tipo === 'produto' ? Number(i.produto_id) === interno.id : Number(i.grade_id) === interno.id))
    if (achados.length) return achados
  }
  if (podeSerId(c)) return itens.filter((i) => Number(i.produto_id) === Number(c))
  return []
}

/** A scanner text as quantity and code ("10*123", "2x789…"; no multiplier is 1); null for an invalid quantity. */
export function leituraComMultiplicador(texto: string): { quantidade: number; codigo: string } | null {
  const r = interpretarCodigo(texto)
  return r ? { quantidade: Number(r.quantidade), codigo: r.codigo } : null
}

/** The `codigo` of the listed sale whose id is the (all digits) text; null otherwise. */
export function codigoDaVenda(lista: readonly { venda_id: number; codigo?: string | null }[], texto: string): string | null {
  const c = texto.trim()
  if (!/^\d+$/.test(c)) return null
  const v = lista.find((x) => Number(x.venda_id) === Number(c))
  return v ? (v.codigo ?? null) : null
}

// ——— quantities

const comoDecimal = (v: Num): string => {
  const n = Number(v)
  return v === null || v === undefined || v === '' || !Number.isFinite(n) ? '0' : String(v)
}
const menor = (a: string, b: string) => (Number(a) <= Number(b) ? a : b)
const positivo = (v: string) => Number(v) > 0

export type Escolhas = Record<number, string>

/** What a line still takes: its available quantity minus what is already chosen. */
export function livreDoItem(item: ItemDevolvivel, escolhas: Escolhas): string {
  const livre = subtrairDecimais(comoDecimal(item.disponivel), escolhas[item.venda_item_id] ?? '0')
  return positivo(livre) ? livre : '0'
}

/**
 * A scanned quantity spread over the matching lines in their order, each taking up to
 * what it still has free. Answers the new choices and how much found no room.
 */
export function distribuirQuantidade(itens: readonly ItemDevolvivel[], escolhas: Escolhas, quantidade: number | string): { escolhas: Escolhas; colocada: string; sobra: string } {
  let resta = comoDecimal(typeof quantidade === 'number' ? String(quantidade) : quantidade)
  const novas: Escolhas = { ...escolhas }
  const colocadas: string[] = []
  for (const item of itens) {
    if (!positivo(resta)) break
    const livre = livreDoItem(item, novas)
    if (!positivo(livre)) continue
    const parte = menor(livre, resta)
    novas[item.venda_item_id] = somarDecimais([novas[item.venda_item_id] ?? '0', parte])
    colocadas.push(parte)
    resta = subtrairDecimais(resta, parte)
  }
  return { escolhas: novas, colocada: somarDecimais(colocadas.length ? colocadas : ['0']), sobra: positivo(resta) ? resta : '0' }
}

/** A quantity typed in a line's field: digits only, kept within 0 and what is available. */
export function quantidadeDigitada(texto: string, disponivel: Num): string {
  const digitos = texto.replace(/\D/g, '').replace(/^0+(?=\d)/, '')
  if (digitos === '') return '0'
  const max = comoDecimal(disponivel)
  if (!positivo(max)) return '0'
  return Number(digitos) > Number(max) ? max : digitos
}

/** A line's quantity moved by one step, kept within 0 and what is available. */
export function passoDaQuantidade(atual: string, disponivel: Num, passo: 1 | -1): string {
  const max = comoDecimal(disponivel)
  const nova = passo > 0 ? somarDecimais([atual || '0', '1']) : subtrairDecimais(atual || '0', '1')
  if (Number(nova) < 0) return '0'
  return Number(nova) > Number(max) ? (positivo(max) ? max : '0') : nova
}

/** The value and the pieces chosen: Σ quantity × unit value paid. */
export function totaisADevolver(itens: readonly ItemDevolvivel[], escolhas: Escolhas): { valor: string; pecas: string } {
  const escolhidos = itens.filter((i) => positivo(escolhas[i.venda_item_id] ?? '0'))
  const valor = arredondarDecimal(somarDecimais(escolhidos.map((i) => multiplicarDecimais(escolhas[i.venda_item_id], comoDecimal(i.valor_vendido)))), 2)
  const pecas = somarDecimais(escolhidos.length ? escolhidos.map((i) => escolhas[i.venda_item_id]) : ['0'])
  return { valor, pecas }
}

// ——— labels

/** A sale's document as the list and the detail write it. */
export function rotuloDocumentoVenda(numero: Num, serie: Num, noDetalhe = false): string {
  const n = numero === null || numero === undefined ? '' : String(numero).trim()
  if (n === '' || n === '0') return '—'
  const s = serie === null || serie === undefined ? '' : String(serie).trim()
  if (s !== '' && Number(s) > 0) return s.padStart(3, '0') + n.padStart(5, '0')
  return noDetalhe ? `#${n}` : n
}

export const abreviaturasUnidade: Readonly<Record<string, string>> = {
  UNIDADE: 'UN',
  CAIXA: 'CX',
  PECA: 'PC',
  PEÇA: 'PC',
  PACOTE: 'PCT',
  METRO: 'M',
  QUILO: 'KG',
  QUILOGRAMA: 'KG',
  GRAMA: 'G',
  LITRO: 'L',
  DUZIA: 'DZ',
  DÚZIA: 'DZ',
}

export function abreviarUnidade(unidade: string | null | undefined): string {
  const u = (unidade ?? '').trim().toLocaleUpperCase('pt-BR')
  return abreviaturasUnidade[u] ?? u
}
