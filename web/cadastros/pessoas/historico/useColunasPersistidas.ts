// One grid's column layout kept per operator on the back office: read when the grid is
// created, changed by the operator's own sorts, moves and resizes or by the column
// configuration, and written once when the screen that owns it closes — only when the
// operator changed something, never for what the grid did by itself.
import type { ColumnState, GridApi } from 'ag-grid-community'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { preferenciasGrid, type PreferenciaGrid } from '../../../dados/preferenciasGrid'
import { aplicarOrdem, ativasDoLayout, colunasIniciais, idDaColuna, ordemDoLayout, rotuloDaColuna } from '../../../shell/listas/regrasLista'
import type { ColunaConfig } from '../../../shell/listas/DialogoConfigGrade'
import type { ColunaLista } from '../../../shell/listas/tipos'
import { t } from '../../../shell/i18n'
import { toast } from '../../../shell/ui'
import { useAtual } from '../../../shell/useAtual'

/** A layout change made by a person: the grid's events from its UI, a menu or the tool panel. */
export function origemDoUsuario(origem: string | null | undefined): boolean {
  const o = String(origem ?? '')
  return o.startsWith('ui') || /menu|toolpanel/i.test(o)
}

/** What is written when the screen closes: every column's visibility and the grid's state. */
export function preferenciaParaSalvar<T>(definicoes: readonly ColunaLista<T>[], estado: readonly ColumnState[], escolhidas: Record<string, boolean> | null): PreferenciaGrid {
  return { ativas: ativasDoLayout(definicoes, estado, escolhidas), ordem: ordemDoLayout(estado) }
}

export interface ColunasPersistidas<T> {
  /** The columns as the grid starts them; null while the saved layout is being read. */
  columns: ColunaLista<T>[] | null
  /** True when a saved order exists (the grid then keeps its widths instead of fitting). */
  temOrdemSalva: boolean
  onGridReady(api: GridApi<T>): void
  handleColumnChanged(estado: ColumnState[], origem?: string): void
  configOpen: boolean
  setConfigOpen(aberto: boolean): void
  openConfig(): void
  saving: boolean
  orderedConfigColumns: ColunaConfig[]
  configAtivas: Record<string, boolean>
  handleSave(lista: ColunaConfig[]): void
}

export function useColunasPersistidas<T>(gridName: string, definicoes: readonly ColunaLista<T>[], mensagemSalva = t('activities.configSaved')): ColunasPersistidas<T> {
  const [prefs, setPrefs] = useState<PreferenciaGrid | null>(null)
  const [configOpen, setConfigOpen] = useState(false)
  const api = useRef<GridApi<T> | null>(null)
  const estado = useRef<ColumnState[] | null>(null)
  const escolhidas = useRef<Record<string, boolean> | null>(null)
  const mudou = useRef(false)
  const defs = useAtual(definicoes)

  useEffect(() => {
    let vivo = true
    void preferenciasGrid.obter(gridName).then((p) => vivo && setPrefs(p))
    return () => {
      vivo = false
    }
  }, [gridName])

  // Closing the screen writes what the operator changed, once.
  useEffect(
    () => () => {
      if (!mudou.current || !estado.current) return
      mudou.current = false
      void preferenciasGrid.salvar(gridName, preferenciaParaSalvar(defs.current, estado.current, escolhidas.current))
    },
    [gridName, defs],
  )

  // The grid starts from the saved layout. New definitions (the headers in another language)
  // start from the layout the grid has now, so the operator's moves, widths, sorts and hidden
  // columns stay across the switch.
  const columns = useMemo(() => {
    if (!prefs) return null
    const agora = estado.current ? preferenciaParaSalvar(definicoes, estado.current, escolhidas.current) : prefs
    return colunasIniciais(definicoes, agora)
  }, [prefs, definicoes])

  const onGridReady = useCallback((a: GridApi<T>) => {
    api.current = a
  }, [])

  const handleColumnChanged = useCallback((novo: ColumnState[], origem?: string) => {
    estado.current = novo
    if (origemDoUsuario(origem)) mudou.current = true
  }, [])

  const visivelAgora = (c: ColunaLista<T>): boolean => {
    const rotulo = rotuloDaColuna(c)
    if (escolhidas.current && rotulo in escolhidas.current) return escolhidas.current[rotulo]
    const s = estado.current?.find((x) => x.colId === idDaColuna(c))
    if (s) return !s.hide
    if (prefs && rotulo in prefs.ativas) return prefs.ativas[rotulo]
    return c.defaultVisible !== false
  }

  // The dialog lists the columns in the grid's current order, else the saved one.
  const ordem = estado.current?.map((s) => s.colId) ?? prefs?.ordem.map((s) => s.colId) ?? []
  const posicao = (c: ColunaLista<T>) => {
    const i = ordem.indexOf(idDaColuna(c))
    return i < 0 ? ordem.length + definicoes.indexOf(c) : i
  }
  const orderedConfigColumns: ColunaConfig[] = [...definicoes]
    .sort((a, b) => posicao(a) - posicao(b))
    .map((c) => ({ id: idDaColuna(c), rotulo: rotuloDaColuna(c), visivel: visivelAgora(c) }))
  const configAtivas = Object.fromEntries(orderedConfigColumns.map((c) => [c.rotulo, c.visivel]))

  const handleSave = useCallback(
    (lista: ColunaConfig[]) => {
      const a = api.current
      const visivel = new Map(lista.map((c) => [c.id, c.visivel]))
      if (a) {
        const novo = aplicarOrdem(a.getColumnState(), lista.map((c) => c.id)).map((s) => (visivel.has(s.colId) ? { ...s, hide: !visivel.get(s.colId) } : s))
        a.applyColumnState({ state: novo, applyOrder: true })
        estado.current = a.getColumnState()
      }
      escolhidas.current = Object.fromEntries(lista.map((c) => [c.rotulo, c.visivel]))
      mudou.current = true
      setConfigOpen(false)
      toast.success(mensagemSalva)
    },
    [mensagemSalva],
  )

  return {
    columns,
    temOrdemSalva: (prefs?.ordem.length ?? 0) > 0,
    onGridReady,
    handleColumnChanged,
    configOpen,
    setConfigOpen,
    openConfig: () => setConfigOpen(true),
    saving: false,
    orderedConfigColumns,
    configAtivas,
    handleSave,
  }
}
