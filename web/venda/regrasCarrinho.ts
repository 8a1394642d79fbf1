// Cart rules: price-origin names, line limits and quantity rules, the quantity syntax of
// the scanner line, internal product codes, terminal layout flags, tab operations and the
// exact totals of a sale. Pure functions over values.

import { t } from '../shell/i18n'
import { lerBooleano } from '../shell/textos'
import { casasSignificativas, comparar, lerValor, somar } from './contas'
import type { AbaVenda, CabecalhoVenda, LinhaVenda, OrigemPreco } from './modeloVenda'
import { somasDasLinhas, type SomasGuardadas } from './somasDaVenda'

export const maximoDeItens = 950
export const quantidadeMaxima = '999999'
export const casasDaQuantidade = 4
export const casasDoUnitario = 7
export const casasDoDinheiro = 2

const chavesDeOrigem: Record<OrigemPreco, string> = {
  'ctrl+a': 'ctrlA',
  promocional: 'promocional',
  quantidade: 'quantidade',
  clube: 'clube',
  promocao: 'promocao',
  atacarejo: 'atacarejo',
}

/** The name of a price origin in the interface language. */
export const rotuloDeOrigem = (origem: OrigemPreco): string => t('checkout.origem.' + chavesDeOrigem[origem])

/** The names of the price origins, each read in the interface language when asked for. */
export const rotulosDeOrigem = Object.defineProperties(
  {},
  Object.fromEntries((Object.keys(chavesDeOrigem) as OrigemPreco[]).map((o) => [o, { enumerable: true, get: () => rotuloDeOrigem(o) }])),
) as Readonly<Record<OrigemPreco, string>>

// Read at the moment of the refusal, so they follow the language switch.
export const mensagens = {
  get casas() {
    return t('checkout.quantidade.casas')
  },
  get invalida() {
    return t('checkout.quantidade.invalida')
  },
  fracao: (unidade: string | null | undefined) => t('checkout.quantidade.fracao', { unidade: (unidade ?? '').trim() || t('checkout.quantidade.estaUnidade') }),
  get limite() {
    return t('checkout.quantidade.limite', { maximo: maximoDeItens })
  },
  quantidadeInvalida: (codigo: string) => t('checkout.quantidadeInvalida', { codigo }),
  itemForaDaVenda: (sequencia: number) => t('checkout.itemForaDaVenda', { sequencia }),
}

/** Rules 1 and 2: places, then a finite value above 0 and at most 999999. */
function checarNumero(quantidade: unknown): string | null {
  const q = lerValor(quantidade)
  if (q !== null && casasSignificativas(q) > casasDaQuantidade) return mensagens.casas
  if (q === null || comparar(q, '0') <= 0 || comparar(q, quantidadeMaxima) > 0) return mensagens.invalida
  return null
}

/** The rules for a quantity change (1 to 3). */
export function validarQuantidadeDaLinha(quantidade: unknown, unidade?: { fracionavel?: boolean; unidade?: string | null } | null): string | null {
  const erro = checarNumero(quantidade)
  if (erro) return erro
  if (unidade?.fracionavel === false && casasSignificativas(lerValor(quantidade)!) > 0) return mensagens.fracao(unidade.unidade)
  return null
}

/** The rules for a new line (1 to 4), the first failure answered. */
export function validarQuantidade(
  venda: { itens: readonly unknown[] } | null | undefined,
  quantidade: unknown,
  unidade?: { fracionavel?: boolean; unidade?: string | null } | null,
): string | null {
  const erro = validarQuantidadeDaLinha(quantidade, unidade)
  if (erro) return erro
  if ((venda?.itens.length ?? 0) >= maximoDeItens) return mensagens.limite
  return null
}

const multiplicador = /^(\d+(?:[.,]\d+)?)\s*[*xX]\s*(.*)$/s

/** The multiplier part of a scanner text: {quantidade, resto} when the text has one. */
export function lerMultiplicador(texto: string): { quantidade: string; resto: string } | null {
  const m = multiplicador.exec(texto.trim())
  if (!m) return null
  return { quantidade: m[1].replace(',', '.'), resto: m[2].trim() }
}

/** Scanner text → {codigo, quantidade}; null when the multiplier is not a valid quantity. */
export function interpretarCodigo(texto: string): { codigo: string; quantidade: string } | null {
  const t = texto.trim()
  const m = lerMultiplicador(t)
  if (!m || m.resto === '') return { codigo: t, quantidade: '1' }
  if (checarNumero(m.quantidade)) return null
  return { codigo: m.resto, quantidade: m.quantidade }
}

/** An 8-digit label starting with 8 (product id) or 9 (variation id), digits 2 to 7 the id. */
export function codigoInterno(codigo: string): { tipo: 'produto' | 'grade'; id: number } | null {
  const c = codigo.trim()
  if (!/^[89]\d{7}$/.test(c)) return null
  const id = Number(c.slice(1, 7))
  if (id === 0) return null
  return { tipo: c[0] === '8' ? 'produto' : 'grade', id }
}

export function podeSerId(codigo: string): boolean {
  return /^[1-9]\d{0,6}$/.test(codigo.trim())
}

export function motivoForaDaVenda(produto: { ativo?: unknown; permitido_venda?: unknown }): 'inativo' | 'naoVende' | null {
  if (Number(produto.ativo) !== 1) return 'inativo'
  if (Number(produto.permitido_venda) !== 1) return 'naoVende'
  return null
}

export function layoutDoTerminal(pdv: { layout?: unknown } | null | undefined): 'pdv' | 'balcao' | null {
  const l = typeof pdv?.layout === 'string' ? pdv.layout.trim().toLowerCase() : ''
  return l === 'pdv' || l === 'balcao' ? l : null
}

export const podeTrocarTabela = (pdv: { update_table_sell?: unknown } | null | undefined): boolean => lerBooleano(pdv?.update_table_sell, false)
export const exibeSaldo = (pdv: { exibir_saldo?: unknown } | null | undefined): boolean => lerBooleano(pdv?.exibir_saldo, true)

// Tab operations.

export const algumaComItens = (abas: readonly { itens: readonly unknown[] }[]): boolean => abas.some((a) => a.itens.length > 0)
export const primeiraAba = (abas: readonly { numero: number }[]): number => abas[0]?.numero ?? 0

export function abaAposFechar(abas: readonly { numero: number }[], fechada: number, ativa: number): number {
  const restantes = abas.filter((a) => a.numero !== fechada)
  if (ativa !== fechada && restantes.some((a) => a.numero === ativa)) return ativa
  return restantes[restantes.length - 1]?.numero ?? 0
}

export function abaSeguinte(abas: readonly { numero: number }[], ativa: number): number | null {
  if (abas.length < 2) return null
  const i = abas.findIndex((a) => a.numero === ativa)
  return abas[(i + 1) % abas.length].numero
}

export function criarAba(numero: number, dados: Omit<AbaVenda, 'numero' | 'itens' | 'iniciadaEm'>, agora: Date = new Date()): AbaVenda {
  return { ...dados, numero, itens: [], iniciadaEm: agora.toISOString() }
}

export function mesclarCabecalho(aba: AbaVenda, mudanca: Partial<CabecalhoVenda>, novoRotulo?: string): AbaVenda {
  return { ...aba, cabecalho: { ...aba.cabecalho, ...mudanca }, rotulo: novoRotulo ?? aba.rotulo }
}

export interface TotaisDaVenda {
  total: string
  totalDesconto: string
  totalBruto: string
  totalItens: string
  diversidade: number
  totalFrete: string
  totalIcmsSt: string
}

const somasDosTotais: SomasGuardadas = new WeakMap()
const termosDosTotais = (x: LinhaVenda) => [x.total, x.sub_desconto, x.quantidade, x.sub_frete, x.vl_icms_st]

export function totaisDaVenda(aba: { itens: readonly LinhaVenda[] }): TotaisDaVenda {
  const [total, totalDesconto, totalItens, totalFrete, totalIcmsSt] = somasDasLinhas(aba.itens, 5, termosDosTotais, somasDosTotais)
  return {
    total,
    totalDesconto,
    totalBruto: somar(total, totalDesconto),
    totalItens,
    diversidade: new Set(aba.itens.map((x) => x.produto_id)).size,
    totalFrete,
    totalIcmsSt,
  }
}

export function somaDoProduto(linhas: readonly { produto_id: number; quantidade: string }[], produtoId: number): string {
  return somar(...linhas.filter((l) => l.produto_id === produtoId).map((l) => l.quantidade))
}
