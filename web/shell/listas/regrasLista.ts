// The list framework's rules that need no screen: the starting filter values, the
// canonical text of a request body, the primary-filter signature, which columns show and
// in what order, the inactivation wording and the audit tag colours.
import type { ColumnState } from 'ag-grid-community'
import { normalizarColuna, type ColunaNormalizada, type PreferenciaGrid } from '../../dados/preferenciasGrid'
import type { ColunaLista, FiltroLista, ValoresFiltro } from './tipos'

// eslint-disable-next-line @typescript-eslint/no-explicit-any -- the rules read only the framework's own members
type Coluna = ColunaLista<any>

export const valoresPadrao: ValoresFiltro = { ativo: 'true', length: '75' }

/** {ativo "true", length "75"} laid over the filters' defaults, then the screen's own. */
export function valoresIniciais(filtros: readonly FiltroLista[], iniciais?: ValoresFiltro): ValoresFiltro {
  const saida: ValoresFiltro = {}
  for (const f of filtros) if (f.defaultValue !== undefined) saida[f.key] = f.defaultValue
  return { ...saida, ...(iniciais ?? valoresPadrao) }
}

function ordenado(v: unknown): unknown {
  if (Array.isArray(v)) return v.map(ordenado)
  if (v && typeof v === 'object' && !(v instanceof Date)) {
    const saida: Record<string, unknown> = {}
    for (const k of Object.keys(v).sort()) saida[k] = ordenado((v as Record<string, unknown>)[k])
    return saida
  }
  return v
}

/** JSON with the keys sorted at every depth: two bodies asking the same thing read equal. */
export function textoCanonico(corpo: unknown): string {
  return JSON.stringify(ordenado(corpo)) ?? ''
}

export function assinaturaPrimarios(filtros: readonly FiltroLista[], valores: ValoresFiltro, extra = '', contador = 0): string {
  const partes = filtros.filter((f) => f.primary).map((f) => `${f.key}=${String(valores[f.key] ?? '').trim()}`)
  return `${partes.join('&')}|${extra}|${contador}`
}

/** With an `id` filter filled in, every other filter waits until it is emptied. */
export function filtroDesabilitado(filtro: FiltroLista, valores: ValoresFiltro, filtros: readonly FiltroLista[]): boolean {
  if (filtro.disabled) return true
  if (filtro.key === 'id') return false
  return filtros.some((f) => f.key === 'id') && String(valores.id ?? '').trim() !== ''
}

export function idDaColuna(c: Coluna): string {
  return String(c.colId ?? c.field ?? '')
}

export function rotuloDaColuna(c: Coluna): string {
  return c.configLabel ?? String(c.headerName ?? idDaColuna(c))
}

/**
 * The screen's columns as the grid starts them: the stored order first (unknown columns
 * ignored), then the rest in the screen's order; each hidden unless the visibility map,
 * or without one the column's `defaultVisible`, shows it; widths and sorting restored.
 */
export function colunasIniciais<T extends Coluna>(colunas: readonly T[], prefs: PreferenciaGrid | null): T[] {
  const ativas = prefs && Object.keys(prefs.ativas).length ? prefs.ativas : null
  const ordem = prefs?.ordem ?? []
  const porId = new Map(colunas.map((c) => [idDaColuna(c), c]))
  const vistas = new Set<string>()
  const saida: T[] = []
  const mostrar = (c: T) => {
    const rotulo = rotuloDaColuna(c)
    const visivel = ativas && rotulo in ativas ? ativas[rotulo] : c.defaultVisible !== false
    return visivel
  }
  for (const estado of ordem) {
    const c = porId.get(estado.colId)
    if (!c || vistas.has(estado.colId)) continue
    vistas.add(estado.colId)
    saida.push({
      ...c,
      hide: !mostrar(c),
      ...(estado.width && !c.flex ? { width: estado.width } : {}),
      ...(estado.sort !== undefined ? { sort: estado.sort, sortIndex: estado.sortIndex } : {}),
      ...(estado.pinned !== undefined && estado.pinned !== null ? { pinned: estado.pinned } : {}),
    })
  }
  for (const c of colunas) {
    const id = idDaColuna(c)
    if (vistas.has(id)) continue
    saida.push({ ...c, hide: !mostrar(c) })
  }
  return saida
}

/**
 * The visibility map stored with the layout: the configuration's switches, else each
 * column's shown state in the grid, else its default.
 */
export function ativasDoLayout(colunas: readonly Coluna[], estado: readonly ColumnState[], escolhidas: Record<string, boolean> | null): Record<string, boolean> {
  const saida: Record<string, boolean> = {}
  const porId = new Map(estado.map((s) => [s.colId, s]))
  for (const c of colunas) {
    const rotulo = rotuloDaColuna(c)
    if (escolhidas && rotulo in escolhidas) saida[rotulo] = escolhidas[rotulo]
    else {
      const s = porId.get(idDaColuna(c))
      saida[rotulo] = s ? !s.hide : c.defaultVisible !== false
    }
  }
  return saida
}

export function ordemDoLayout(estado: readonly ColumnState[]): ColunaNormalizada[] {
  return estado.map((s) => normalizarColuna(s as Parameters<typeof normalizarColuna>[0]))
}

/** The configuration's new order: the listed columns first, the others after, in their place. */
export function aplicarOrdem(estado: readonly ColumnState[], listadas: readonly string[]): ColumnState[] {
  const porId = new Map(estado.map((s) => [s.colId, s]))
  const primeiro = listadas.filter((id) => porId.has(id)).map((id) => porId.get(id)!)
  const resto = estado.filter((s) => !listadas.includes(s.colId))
  return [...primeiro, ...resto]
}

export type TipoInativacao = 'inativar' | 'reativar'

/** Inactive records are on show when the `ativo` filter reads "false". */
export function tipoInativacao(valores: ValoresFiltro): TipoInativacao {
  return valores.ativo === 'false' ? 'reativar' : 'inativar'
}

export type CorAuditoria = 'verde' | 'azul' | 'vermelho' | 'ambar'

export function corDaAcao(acao: string | null | undefined): CorAuditoria {
  const a = String(acao ?? '').trim().toLowerCase()
  if (a.startsWith('inseriu') || a.startsWith('reativou')) return 'verde'
  if (a.startsWith('editou')) return 'azul'
  if (a.startsWith('cancelou') || a.startsWith('excluiu') || a.startsWith('inativou')) return 'vermelho'
  return 'ambar'
}

export function valorDeAuditoria(v: unknown): string {
  if (v === null || v === undefined || v === '') return '—'
  if (typeof v === 'object') return JSON.stringify(v)
  return String(v)
}

/** True, "true", 1 and "1" are a check; anything else a cross. */
export function ehVerdadeiro(v: unknown): boolean {
  return v === true || v === 'true' || v === 1 || v === '1'
}

/** The list's rows out of whatever the service answered. */
export function linhasDaResposta(r: unknown): Record<string, unknown>[] {
  if (Array.isArray(r)) return r as Record<string, unknown>[]
  if (r && typeof r === 'object') {
    const o = r as Record<string, unknown>
    for (const k of ['itens', 'data', 'rows']) if (Array.isArray(o[k])) return o[k] as Record<string, unknown>[]
  }
  return []
}

export function textoDaFalha(e: unknown, padrao: string): string {
  const msg = e instanceof Error ? e.message : typeof e === 'string' ? e : ''
  return msg.trim() ? msg : padrao
}
