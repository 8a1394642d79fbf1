// The counter grid's rules without the screen: where the cursor goes, what a key does
// in a cell, which cells may change, the stock and other-sales badges, and the price a
// typed discount gives.
import { comparar, dividir, multiplicar, somar, subtrair } from '../contas'
import type { LinhaVenda } from '../modeloVenda'

export type CampoDaGrade = 'codigo' | 'quantidade' | 'desconto' | 'valorFinal'

export interface CursorDaGrade {
  /** 1-based line; the number of lines + 1 is the new-line row. */
  linha: number
  campo: CampoDaGrade
}

export type Editavel = (linha: number) => boolean

export const cursorDaLinhaNova = (n: number): CursorDaGrade => ({ linha: n + 1, campo: 'codigo' })
export const naLinhaNova = (c: CursorDaGrade, n: number): boolean => c.linha > n

export function cursorDoNovoItem(n: number, qtdEditavel: Editavel): CursorDaGrade {
  return qtdEditavel(n) ? { linha: n, campo: 'quantidade' } : cursorDaLinhaNova(n)
}

export function proximaCelula(c: CursorDaGrade, n: number, qtdEditavel: Editavel, precoEditavel: Editavel): CursorDaGrade {
  if (naLinhaNova(c, n)) return c
  if (c.campo === 'quantidade' && precoEditavel(c.linha)) return { linha: c.linha, campo: 'desconto' }
  if (c.campo === 'desconto') return { linha: c.linha, campo: 'valorFinal' }
  for (let l = c.linha + 1; l <= n; l++) if (qtdEditavel(l)) return { linha: l, campo: 'quantidade' }
  return cursorDaLinhaNova(n)
}

export function moverNaVertical(c: CursorDaGrade, passo: 1 | -1, n: number, qtdEditavel: Editavel, precoEditavel: Editavel): CursorDaGrade {
  let l = c.linha
  for (;;) {
    l += passo
    if (l < 1) return c
    if (l > n) return cursorDaLinhaNova(n)
    if (qtdEditavel(l)) break
  }
  let campo: CampoDaGrade = c.campo === 'codigo' ? 'quantidade' : c.campo
  if ((campo === 'desconto' || campo === 'valorFinal') && !precoEditavel(l)) campo = 'quantidade'
  return { linha: l, campo }
}

export type AcaoDaTecla = 'cancelarEdicao' | 'remover' | 'linhaNova' | 'editar' | null

export function acaoDaTecla(modo: 'edicao' | 'selecao', e: { key: string; ctrlKey?: boolean; altKey?: boolean; metaKey?: boolean }, caretNoFim = true): AcaoDaTecla {
  if (modo === 'edicao') return e.key === 'Escape' ? 'cancelarEdicao' : null
  if (e.key === 'Delete' || e.key === 'Backspace') return 'remover'
  if (e.key === 'Escape') return 'linhaNova'
  if (e.key === 'F2') return caretNoFim ? 'editar' : null
  if (!e.ctrlKey && !e.altKey && !e.metaKey && /^[0-9.,-]$/.test(e.key)) return 'editar'
  return null
}

export const acaoDoEscNoCodigo = (texto: string): 'limpar' | 'sair' => (texto !== '' ? 'limpar' : 'sair')

// Which cells of a line may change.

export const ehComponenteDeKit = (l: LinhaVenda): boolean => !!l.hash_kit || !!l.dados?.kit
export const quantidadeEditavel = (l: LinhaVenda): boolean => !ehComponenteDeKit(l)
export function precoEditavel(l: LinhaVenda): boolean {
  const origem = l.dados?.descontoAplicado?.origem
  return !origem || origem === 'ctrl+a'
}

// Discount column.

/** (original − current) × 100 ÷ original, two places; "0.00" without an original price. */
export function percentualDaLinha(l: Pick<LinhaVenda, 'valor_unitario' | 'valor_final'>): string {
  if (comparar(l.valor_unitario, '0') <= 0) return '0.00'
  return dividir(multiplicar(subtrair(l.valor_unitario, l.valor_final), '100'), l.valor_unitario, 2) ?? '0.00'
}

/** The unit price a typed percentage gives, to 7 places; null for anything outside 0 to 99.99. */
export function precoDoPercentual(original: string, texto: string): string | null {
  const limpo = texto.trim().replace(',', '.')
  if (!/^\d+(\.\d+)?$/.test(limpo)) return null
  if (comparar(limpo, '0') < 0 || comparar(limpo, '100') >= 0) return null
  return dividir(multiplicar(original, subtrair('100', limpo)), '100', 7)
}

// Stock and the other open sales.

export const chaveDoSaldo = (armazem: number | null | undefined, produto: number, grade: number | null | undefined): string => `${armazem ?? 0}:${produto}:${grade ?? 0}`

export type SituacaoDoEstoque = 'ok' | 'pouco' | 'sem'

export function situacaoDoEstoque(saldo: string, quantidadeNaVenda: string): SituacaoDoEstoque {
  if (comparar(saldo, '0') <= 0) return 'sem'
  return comparar(saldo, quantidadeNaVenda) >= 0 ? 'ok' : 'pouco'
}

export interface PedidosEmOutrasAbas {
  abas: { rotulo: string; quantidade: string }[]
  quantidade: string
}

interface AbaDasQuantidades {
  numero: number
  rotulo: string
  itens: readonly Pick<LinhaVenda, 'produto_id' | 'grade_id' | 'quantidade'>[]
}

const chaveDoProduto = (produto: number, grade: number | null | undefined) => `${produto}:${grade ?? 0}`

/** For each product and grid of the active sale, what the other open sales ask of it, per tab label. */
export function pedidosEmOutrasAbas(abas: readonly AbaDasQuantidades[], ativa: number): Map<string, PedidosEmOutrasAbas> {
  const daAtiva = abas.find((a) => a.numero === ativa)
  const mapa = new Map<string, PedidosEmOutrasAbas>()
  if (!daAtiva) return mapa
  const procurados = new Set(daAtiva.itens.map((l) => chaveDoProduto(l.produto_id, l.grade_id)))
  for (const aba of abas) {
    if (aba.numero === ativa) continue
    for (const l of aba.itens) {
      const k = chaveDoProduto(l.produto_id, l.grade_id)
      if (!procurados.has(k)) continue
      const p = mapa.get(k) ?? { abas: [], quantidade: '0' }
      const mesma = p.abas.find((x) => x.rotulo === aba.rotulo)
      if (mesma) mesma.quantidade = somar(mesma.quantidade, l.quantidade)
      else p.abas.push({ rotulo: aba.rotulo, quantidade: somar(l.quantidade) })
      p.quantidade = somar(p.quantidade, l.quantidade)
      mapa.set(k, p)
    }
  }
  return mapa
}

export const chaveDePedidos = chaveDoProduto

/** The quantity of one product and grid over the whole sale. */
export function quantidadeNaVenda(itens: readonly Pick<LinhaVenda, 'produto_id' | 'grade_id' | 'quantidade'>[], produto: number, grade: number | null | undefined): string {
  return somar(...itens.filter((l) => l.produto_id === produto && (l.grade_id ?? 0) === (grade ?? 0)).map((l) => l.quantidade))
}
