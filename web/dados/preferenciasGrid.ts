// Which columns each list shows and how each column was left (order, width, pinning,
// sorting, grouping), per grid and per signed-in operator. Kept by the back office and
// cached here for the life of the page; the cache is emptied at logout so the next
// operator reads their own. A failed read is never cached, so it is retried the next
// time the grid opens; a write goes to the cache first and is not awaited by anyone.
import { definirPassosDaSessao } from '../seguranca/abrirSessao'
import { catalogoApi } from './catalogoApi'
import { clienteErp } from './clienteErp'
import type { RespostaApi } from './respostaApi'

/** A column's state as stored: only these members, each with its default. */
export interface ColunaNormalizada {
  colId: string
  width: number
  hide: boolean
  pinned: 'left' | 'right' | boolean | null
  sort: 'asc' | 'desc' | null
  sortIndex: number | null
  aggFunc: string | null
  rowGroup: boolean
  rowGroupIndex: number | null
  pivot: boolean
  pivotIndex: number | null
  flex: number | null
}

export interface PreferenciaGrid {
  /** Column label → shown. */
  ativas: Record<string, boolean>
  ordem: ColunaNormalizada[]
}

interface ItensDaPreferencia {
  itens?: [{ ativas?: Record<string, boolean> }?, { ordem?: ColunaNormalizada[] }?]
}

export type BuscaPreferencia = (gridName: string) => Promise<RespostaApi<ItensDaPreferencia | null>>

const ou = <T>(v: T | null | undefined, padrao: T): T => (v === null || v === undefined ? padrao : v)

export function normalizarColuna(estado: Partial<Record<keyof ColunaNormalizada, unknown>> & { colId: string }): ColunaNormalizada {
  return {
    colId: estado.colId,
    width: ou(estado.width as number, 150),
    hide: ou(estado.hide as boolean, false),
    pinned: ou(estado.pinned as ColunaNormalizada['pinned'], null),
    sort: ou(estado.sort as ColunaNormalizada['sort'], null),
    sortIndex: ou(estado.sortIndex as number, null),
    aggFunc: typeof estado.aggFunc === 'string' ? estado.aggFunc : null,
    rowGroup: ou(estado.rowGroup as boolean, false),
    rowGroupIndex: ou(estado.rowGroupIndex as number, null),
    pivot: ou(estado.pivot as boolean, false),
    pivotIndex: ou(estado.pivotIndex as number, null),
    flex: ou(estado.flex as number, null),
  }
}

const vazia = (): PreferenciaGrid => ({ ativas: {}, ordem: [] })

const buscarNoServidor: BuscaPreferencia = (gridName) =>
  clienteErp.get<ItensDaPreferencia | null>(catalogoApi.RELATIONSHIP.USER_PREFERENCE_CONFIG, { headers: { Gridname: gridName } })

const cache = new Map<string, PreferenciaGrid>()

function ehObjeto(v: unknown): v is Record<string, unknown> {
  return !!v && typeof v === 'object' && !Array.isArray(v)
}

export const preferenciasGrid = {
  async obter(gridName: string, buscar: BuscaPreferencia = buscarNoServidor): Promise<PreferenciaGrid> {
    if (!gridName) return vazia()
    const guardada = cache.get(gridName)
    if (guardada) return guardada
    const r = await buscar(gridName)
    if (r.error) return vazia()
    const itens = ehObjeto(r.data) && Array.isArray(r.data.itens) ? r.data.itens : []
    const ativas = ehObjeto(itens[0]) && ehObjeto(itens[0].ativas) ? (itens[0].ativas as Record<string, boolean>) : {}
    const ordem = ehObjeto(itens[1]) && Array.isArray(itens[1].ordem) ? (itens[1].ordem as ColunaNormalizada[]) : []
    const prefs = { ativas, ordem }
    cache.set(gridName, prefs)
    return prefs
  },

  async salvar(gridName: string, prefs: PreferenciaGrid): Promise<void> {
    if (!gridName) return
    cache.set(gridName, prefs)
    await clienteErp.post(catalogoApi.RELATIONSHIP.USER_PREFERENCE_CONFIG, {
      gridName,
      config: { itens: [{ ativas: prefs.ativas }, { ordem: prefs.ordem }] },
    })
  },

  limpar(): void {
    cache.clear()
  },
}

// The next operator reads their own layouts: logout forgets the cache.
definirPassosDaSessao({ limparPreferenciasDeGrade: () => preferenciasGrid.limpar() })
