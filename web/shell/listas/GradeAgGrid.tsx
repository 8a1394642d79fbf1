// The list's grid: AG Grid community with the alpine theme under our `ag-theme-erp`
// class, the grid's own texts in the interface language, the framework's column types,
// alternating and inactive rows, single selection that follows the arrow keys, Enter and
// double click to open a row, the whole text of a cut cell on hover and focus, and the
// column events the saved layout is made from.
// Loaded with the first list that opens (see GradeLista).
import { AG_GRID_LOCALE_BR, AG_GRID_LOCALE_ES } from '@ag-grid-community/locale'
import {
  CellStyleModule,
  ClientSideRowModelModule,
  ColumnApiModule,
  ColumnAutoSizeModule,
  CsvExportModule,
  DateFilterModule,
  LocaleModule,
  ModuleRegistry,
  NumberFilterModule,
  PinnedRowModule,
  RenderApiModule,
  RowApiModule,
  RowSelectionModule,
  RowStyleModule,
  ScrollApiModule,
  TextFilterModule,
  type CellKeyDownEvent,
  type ColDef,
  type ColumnState,
  type GridApi,
  type GridReadyEvent,
  type RowClassParams,
  type ValueFormatterParams,
} from 'ag-grid-community'
import 'ag-grid-community/styles/ag-grid.css'
import 'ag-grid-community/styles/ag-theme-alpine.css'
import { AgGridReact } from 'ag-grid-react'
import { Check, X } from 'lucide-react'
import { useEffect, useLayoutEffect, useMemo, useRef, type MutableRefObject } from 'react'
import { idiomaAtivo, useTraducao } from '../i18n'
import { formatarDecimalFlexivel } from '../numeros'
import { useCurrency } from '../useCurrency'
import { DicaDaCelula } from './DicaDaCelula'
import './grade.css'
import { ehVerdadeiro } from './regrasLista'
import type { GradeListaProps, Linha } from './tipos'

// Only the grid's parts the lists use (sorting, moving and resizing columns, pinned columns
// and the loading overlay come with the core): the whole community set ships twice the code.
// A grid option or call whose part is missing does nothing and prints an error on the
// console, which the browser cases fail on.
ModuleRegistry.registerModules([
  ClientSideRowModelModule,
  TextFilterModule,
  NumberFilterModule,
  DateFilterModule,
  PinnedRowModule,
  RowSelectionModule,
  CellStyleModule,
  RowStyleModule,
  LocaleModule,
  CsvExportModule,
  ColumnApiModule,
  ColumnAutoSizeModule,
  RowApiModule,
  ScrollApiModule,
  RenderApiModule,
])

/** The grid's own texts in the interface language (English is the grid's default). */
export function textoDaGrade(idioma: string): Record<string, string> | undefined {
  if (idioma === 'es') return AG_GRID_LOCALE_ES
  if (idioma === 'pt-BR') return AG_GRID_LOCALE_BR
  return undefined
}

function Booleano({ value }: { value: unknown }) {
  return (
    <span className="flex h-full items-center justify-center">
      {ehVerdadeiro(value) ? <Check className="size-4 text-emerald-600" aria-label="true" /> : <X className="size-4 text-destructive" aria-label="false" />}
    </span>
  )
}

const escaparHtml = (texto: string) => texto.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`)

// One object for the life of the page: a new default column on a render makes the grid
// rebuild its columns from their definitions, undoing what was done to them since.
const padraoDasColunas: ColDef = { sortable: true, resizable: true, filter: true, suppressHeaderMenuButton: true }

const seletorInterativo = 'button, a, input, select, textarea, [role="button"], [role="combobox"]'

export function GradeAgGrid<T extends Linha = Linha>(p: GradeListaProps<T>) {
  const { t, i18n } = useTraducao()
  const moeda = useCurrency()
  const idioma = i18n.language ?? idiomaAtivo()
  const props = useRef(p)
  props.current = p

  const tiposDeColuna = useMemo<Record<string, ColDef<T>>>(() => {
    const ouTraco = (f: (v: unknown) => string) => (e: ValueFormatterParams<T>) => {
      const v = e.value
      if (v === null || v === undefined || v === '') return '—'
      const texto = f(v)
      return texto ? texto : '—'
    }
    const numero = (f: (v: never) => string) => ouTraco((v) => (Number.isFinite(Number(v)) ? f(v as never) : ''))
    return {
      currencyColumn: { cellClass: 'ag-right-aligned-cell', headerClass: 'ag-right-aligned-header', filter: 'agNumberColumnFilter', valueFormatter: numero(moeda.formatCurrency) },
      unitPriceColumn: { cellClass: 'ag-right-aligned-cell', headerClass: 'ag-right-aligned-header', filter: 'agNumberColumnFilter', valueFormatter: numero(moeda.formatCurrencyUnit) },
      quantityColumn: { cellClass: 'ag-right-aligned-cell', headerClass: 'ag-right-aligned-header', filter: 'agNumberColumnFilter', valueFormatter: numero(moeda.formatQuantidade) },
      percentColumn: { cellClass: 'ag-right-aligned-cell', headerClass: 'ag-right-aligned-header', filter: 'agNumberColumnFilter', valueFormatter: numero((v) => formatarDecimalFlexivel(v, 0, 2) + '%') },
    }
  }, [moeda])

  const colDefs = useMemo<ColDef<T>[]>(
    () =>
      p.colunas.map((c) => {
        const { configLabel: _r, defaultVisible: _d, boolean: booleano, ...def } = c
        const ehBool = (booleano || c.cellDataType === 'boolean') && !c.cellRenderer
        return ehBool ? { ...def, cellRenderer: Booleano, cellClass: 'text-center', cellDataType: false } : def
      }),
    [p.colunas],
  )

  const haFlex = p.colunas.some((c) => !!c.flex)

  // a mouse press outside the grid clears the selection, unless it lands on a floating
  // layer or on something marked to keep it (the action bar)
  const raiz = useRef<HTMLDivElement>(null)
  useEffect(() => {
    const aoPressionar = (e: MouseEvent) => {
      const alvo = e.target as Element | null
      if (!alvo || raiz.current?.contains(alvo)) return
      if (alvo.closest('[data-keep-selection], [data-radix-popper-content-wrapper], [role="dialog"], [role="alertdialog"], [role="menu"], [role="listbox"]')) return
      props.current.apiRef.current?.deselectAll()
    }
    document.addEventListener('mousedown', aoPressionar)
    return () => document.removeEventListener('mousedown', aoPressionar)
  }, [])

  const primeiraMudanca = useRef<ReturnType<typeof setTimeout> | null>(null)
  // The grid hands its events over a timer; a key or click that closes the screen may run
  // before it, and the grid is destroyed with the operator's last sort, move or resize
  // still unsent. What the operator did to the headers since the last report is therefore
  // known here too, and reported when the grid goes if the grid's events did not.
  const gradeViva = useRef<GridApi<T> | null>(null)
  const relatado = useRef<string | null>(null)
  const mexeuNoCabecalho = useRef(false)
  const relatar = (api: GridApi<T>, origem?: string) => {
    const estado = api.getColumnState()
    relatado.current = JSON.stringify(estado)
    mexeuNoCabecalho.current = false
    props.current.aoMudarColunas(estado, origem)
  }
  useEffect(() => {
    const el = raiz.current
    if (!el) return
    const marcar = (e: Event) => {
      if ((e.target as Element | null)?.closest?.('.ag-header')) mexeuNoCabecalho.current = true
    }
    el.addEventListener('pointerdown', marcar, true)
    el.addEventListener('keydown', marcar, true)
    return () => {
      el.removeEventListener('pointerdown', marcar, true)
      el.removeEventListener('keydown', marcar, true)
    }
  }, [])
  // A layout effect's cleanup runs before the grid below is taken down.
  useLayoutEffect(
    () => () => {
      const api = gradeViva.current
      if (!api || api.isDestroyed() || !mexeuNoCabecalho.current) return
      const estado = api.getColumnState()
      if (JSON.stringify(estado) !== relatado.current) props.current.aoMudarColunas(estado, 'uiHeader')
    },
    [],
  )

  // the width the columns were laid out for: a size event at the same width (the grid's
  // own first measure) must not squeeze a restored layout
  const larguraAjustada = useRef<number | null>(null)
  const aoPronta = (e: GridReadyEvent<T>) => {
    p.apiRef.current = e.api
    gradeViva.current = e.api
    larguraAjustada.current = p.ajustarAoIniciar ? null : (raiz.current?.clientWidth ?? null)
    if (p.ajustarAoIniciar && !haFlex) e.api.sizeColumnsToFit()
    primeiraMudanca.current = setTimeout(() => relatar(e.api), 100)
    p.aoPronta?.(e.api)
  }
  useEffect(
    () => () => {
      if (primeiraMudanca.current) clearTimeout(primeiraMudanca.current)
    },
    [],
  )
  const evento = (api: GridApi<T>, origem: string) => {
    if (primeiraMudanca.current) {
      clearTimeout(primeiraMudanca.current)
      primeiraMudanca.current = null
    }
    relatar(api, origem)
  }

  const abrirSePodendo = (linha: T | undefined, fixa: boolean) => {
    if (linha && !fixa) props.current.aoAbrir(linha)
  }

  return (
    <div ref={raiz} className="ag-theme-alpine ag-theme-erp size-full min-h-40" data-grade-lista>
      <AgGridReact<T>
        key={idioma}
        theme="legacy"
        localeText={textoDaGrade(idioma)}
        rowData={p.linhas}
        columnDefs={colDefs}
        columnTypes={tiposDeColuna}
        defaultColDef={padraoDasColunas}
        headerHeight={p.colunas.some((c) => c.autoHeaderHeight) ? undefined : 36}
        rowHeight={34}
        animateRows={false}
        loading={p.carregando}
        overlayLoadingTemplate={`<span class="ag-overlay-loading-center">${t('lista.carregando')}</span>`}
        overlayNoRowsTemplate={`<span>${escaparHtml(p.textoVazio ?? t('lista.nenhumRegistro'))}</span>`}
        pinnedBottomRowData={p.linhasFixasRodape}
        getRowId={p.getRowId ? (e) => p.getRowId!(e.data) : (e) => String((e.data as Linha).id ?? '')}
        getRowClass={(e: RowClassParams<T>) => {
          if (e.node.rowPinned) return 'linha-fixa'
          const classes = [(e.node.rowIndex ?? 0) % 2 === 0 ? 'linha-par' : 'linha-impar']
          const ativo = (e.data as Linha | undefined)?.ativo
          if (ativo === false || ativo === 'false' || ativo === 0) classes.push('linha-inativa')
          return classes.join(' ')
        }}
        rowSelection={
          p.selecao === 'multiple'
            ? { mode: 'multiRow', checkboxes: false, headerCheckbox: false, enableClickSelection: true, enableSelectionWithoutKeys: !!p.selecaoMultiplaComClique }
            : { mode: 'singleRow', checkboxes: false, enableClickSelection: true }
        }
        onGridReady={aoPronta}
        onSelectionChanged={(e) => p.aoSelecionar(e.api.getSelectedRows())}
        onCellFocused={(e) => {
          if (p.selecao !== 'single' || e.rowIndex === null || e.rowIndex === undefined || e.rowPinned) return
          const node = e.api.getDisplayedRowAtIndex(e.rowIndex)
          if (node && !node.isSelected()) node.setSelected(true, true)
        }}
        onCellKeyDown={(e: CellKeyDownEvent<T>) => {
          const k = e.event as KeyboardEvent | undefined
          if (!k || k.key !== 'Enter' || k.ctrlKey || k.altKey) return
          const alvo = k.target as Element | null
          if (alvo?.closest(seletorInterativo) && !alvo.classList.contains('ag-cell')) return
          k.preventDefault()
          abrirSePodendo(e.data, !!e.node.rowPinned)
        }}
        onRowDoubleClicked={(e) => abrirSePodendo(e.data, !!e.node.rowPinned)}
        onSortChanged={(e) => evento(e.api, e.source)}
        onColumnResized={(e) => {
          if (e.finished) evento(e.api, e.source)
        }}
        onColumnMoved={(e) => {
          if (e.finished) evento(e.api, e.source)
        }}
        // The columns move while a header is dragged; the drop itself may then find nothing
        // left to move and send no finished move, so the end of the drag reports the layout.
        onDragStopped={(e) => evento(e.api, 'uiColumnDragged')}
        onGridSizeChanged={(e) => {
          const largura = raiz.current?.clientWidth ?? e.clientWidth
          if (haFlex || largura <= 0 || largura === larguraAjustada.current) return
          larguraAjustada.current = largura
          e.api.sizeColumnsToFit()
        }}
      />
      <DicaDaCelula raiz={raiz} />
    </div>
  )
}
