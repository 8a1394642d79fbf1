// The shapes a list screen hands to the framework: its columns, its filters, its service.
import type { ColDef, ColumnState, GridApi } from 'ag-grid-community'
import type { MutableRefObject, ReactNode } from 'react'
import type { IntervaloDatas } from '../ui'

export type Linha = Record<string, unknown> & { id?: unknown }

/** A grid column plus the framework's own members. */
export interface ColunaLista<T = Linha> extends ColDef<T> {
  /** Name in the configuration dialog and key in the saved preferences; unique per list. */
  configLabel?: string
  /** Shown when the operator has no preference. */
  defaultVisible?: boolean
  /** Drawn as a check or a cross. */
  boolean?: boolean
}

export type TipoFiltro = 'text' | 'select' | 'multiselect' | 'custom'

export interface OpcaoFiltro {
  value: string
  label: string
}

export interface FiltroLista {
  key: string
  label: string
  type: TipoFiltro
  primary?: boolean
  options?: OpcaoFiltro[]
  defaultValue?: string
  placeholder?: string
  width?: number | string
  disabled?: boolean
  grow?: boolean
  fullWidth?: boolean
  render?: (p: { value: string; onChange: (v: string) => void; disabled: boolean }) => ReactNode
}

export type ValoresFiltro = Record<string, string>

export interface EntradaAuditoria {
  id?: unknown
  acao?: string
  usuario?: string
  n_usuario?: string
  motivo?: string | null
  data_request?: string
  itens?: { campo: string; de: unknown; para: unknown }[]
  obs?: string | null
}

/** The list's service, usually built by `criarCrudService`. */
export interface ServicoLista<T = Linha> {
  listar(corpo: unknown): Promise<T[] | unknown>
  inativar?: (id: string | number, motivo: string) => Promise<void>
  auditoria?: (id: string | number) => Promise<EntradaAuditoria[]>
}

export type Periodo = IntervaloDatas | null

export interface AcaoExtra {
  label: string
  icon?: ReactNode
  onClick: () => void
  disabled?: boolean
  variant?: 'default' | 'destructive' | 'outline' | 'secondary' | 'ghost'
  className?: string
}

export interface MarcaFiltroAtivo {
  key: string
  label: string
  value: string
  onRemove: () => void
}

/** What the list's grid is given by the screen that shows it. */
export interface GradeListaProps<T extends Linha = Linha> {
  colunas: ColunaLista<T>[]
  linhas: T[]
  carregando: boolean
  selecao: 'single' | 'multiple'
  selecaoMultiplaComClique?: boolean
  getRowId?: (linha: T) => string
  linhasFixasRodape?: T[]
  /** What an empty grid says, instead of the list's own text. */
  textoVazio?: string
  /** Fit the columns to the width when the grid starts (not over a restored layout). */
  ajustarAoIniciar: boolean
  apiRef: MutableRefObject<GridApi<T> | null>
  aoSelecionar: (linhas: T[]) => void
  aoAbrir: (linha: T) => void
  /** Each sort, finished resize or move (with the event's source), and the grid's first layout (no source). */
  aoMudarColunas: (estado: ColumnState[], origem?: string) => void
  aoPronta?: (api: GridApi<T>) => void
}
