// The list screen's layout: the filter bar with its actions, the advanced panel, the
// grid (or what the screen draws instead) and the footer with the record count and the
// "Por vez" choice. Filters ask for a fetch: a text 1 s after the last key (Enter at
// once), a choice at once, "Aplicar" at once; the owner decides whether a fetch is due.
import {
  Eraser,
  Eye,
  FileDown,
  FileText,
  History,
  Loader2,
  MoreHorizontal,
  Pencil,
  Plus,
  RefreshCw,
  RotateCcw,
  Settings2,
  SlidersHorizontal,
  Trash2,
  Video,
  X,
} from 'lucide-react'
import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react'
import { useTraducao } from '../i18n'
import {
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Input,
  Kbd,
  Label,
  MultiSelect,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
  juntarClasses,
} from '../ui'
import { filtroDesabilitado } from './regrasLista'
import type { AcaoExtra, FiltroLista, MarcaFiltroAtivo, ValoresFiltro } from './tipos'

export interface LayoutListaProps {
  title: ReactNode
  /** The grid, already built by the owner. */
  children?: ReactNode
  rowCount?: number
  loading?: boolean
  filters: FiltroLista[]
  filterValues: ValoresFiltro
  onFilterChange: (key: string, value: string) => void
  onApplyFilters: () => void
  onRefresh?: () => void
  onClearFilters?: () => void
  onNew?: () => void
  onEdit?: () => void
  onView?: () => void
  onInactivate?: () => void
  inactivateLabel?: string
  inactivateIcon?: ReactNode
  inactivateIsReactivate?: boolean
  onTutorial?: () => void
  onGridConfig?: () => void
  onAudit?: () => void
  onExportExcel?: () => void
  onExportPdf?: () => void
  onClose?: () => void
  hasSelection?: boolean
  editDisabled?: boolean
  inactivateDisabled?: boolean
  hideNew?: boolean
  hideEdit?: boolean
  hideInactivate?: boolean
  hideOptions?: boolean
  hideColumnConfig?: boolean
  hideActions?: boolean
  showViewButton?: boolean
  extraActions?: AcaoExtra[]
  actionButtonsExtra?: ReactNode
  headerExtra?: ReactNode
  filtersExtra?: ReactNode
  filtersExtraFullWidth?: boolean
  advancedExtra?: ReactNode
  activeFilterTags?: MarcaFiltroAtivo[]
  primaryFiltersBelow?: ReactNode
  footerExtra?: ReactNode
  footerExtraRight?: ReactNode
  hideFooterCount?: boolean
  hideExcel?: boolean
  excelOnly?: boolean
  pageScroll?: boolean
  hideGrid?: boolean
  contentAboveGrid?: ReactNode
  lengthFilterKey?: string
  focusFilterKey?: string
  advancedOpen?: boolean
  onAdvancedOpenChange?: (aberto: boolean) => void
}

function CampoFiltro({ f, valor, desabilitado, aoMudar, aoPedir, focar }: { f: FiltroLista; valor: string; desabilitado: boolean; aoMudar: (v: string) => void; aoPedir: () => void; focar: boolean }) {
  const { t } = useTraducao()
  const espera = useRef<ReturnType<typeof setTimeout> | null>(null)
  useEffect(() => () => {
    if (espera.current) clearTimeout(espera.current)
  }, [])
  const largura = f.fullWidth ? undefined : typeof f.width === 'number' ? `${f.width}px` : f.width
  const estilo = { width: largura, minWidth: largura ? undefined : 160 }
  const classe = juntarClasses('grid gap-1', f.grow && 'flex-1', f.fullWidth && 'col-span-full w-full')
  if (f.type === 'custom')
    return (
      <div className={classe} style={estilo}>
        <Label className="text-xs text-muted-foreground">{f.label}</Label>
        {f.render?.({ value: valor, onChange: aoMudar, disabled: desabilitado })}
      </div>
    )
  if (f.type === 'select')
    return (
      <div className={classe} style={estilo}>
        <Label className="text-xs text-muted-foreground">{f.label}</Label>
        <Select
          value={valor}
          disabled={desabilitado}
          onValueChange={(v) => {
            aoMudar(v)
            aoPedir()
          }}
        >
          <SelectTrigger className="h-8" data-filtro={f.key}>
            <SelectValue placeholder={f.placeholder ?? t('common.select')} />
          </SelectTrigger>
          <SelectContent>
            {(f.options ?? []).map((o) => (
              <SelectItem key={o.value} value={o.value}>
                {o.label}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
    )
  if (f.type === 'multiselect')
    return (
      <div className={classe} style={estilo} data-filtro={f.key}>
        <MultiSelect
          label={f.label}
          labelAbove
          options={f.options ?? []}
          selected={valor ? valor.split(',').filter(Boolean) : []}
          disabled={desabilitado}
          onChange={(vs) => {
            aoMudar(vs.join(','))
            aoPedir()
          }}
        />
      </div>
    )
  return (
    <div className={classe} style={estilo}>
      <Label className="text-xs text-muted-foreground" htmlFor={`filtro-${f.key}`}>
        {f.label}
      </Label>
      <Input
        id={`filtro-${f.key}`}
        className="h-8"
        data-filtro={f.key}
        data-foco-inicial={focar ? '' : undefined}
        value={valor}
        placeholder={f.placeholder}
        disabled={desabilitado}
        onChange={(e) => {
          aoMudar(e.target.value)
          if (espera.current) clearTimeout(espera.current)
          espera.current = setTimeout(aoPedir, 1000)
        }}
        onKeyDown={(e: KeyboardEvent<HTMLInputElement>) => {
          if (e.key === 'Enter') {
            e.preventDefault()
            if (espera.current) clearTimeout(espera.current)
            aoPedir()
          }
        }}
      />
    </div>
  )
}

function BotaoAcao({ dica, tecla, children, ...props }: { dica: string; tecla?: string; children: ReactNode } & React.ComponentProps<typeof Button>) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button size="sm" variant="outline" aria-label={dica} {...props}>
          {children}
        </Button>
      </TooltipTrigger>
      <TooltipContent>{tecla ? `${dica} (${tecla})` : dica}</TooltipContent>
    </Tooltip>
  )
}

export function LayoutLista(p: LayoutListaProps) {
  const { t } = useTraducao()
  const chaveLength = p.lengthFilterKey ?? 'length'
  const chaveFoco = p.focusFilterKey ?? 'descricao'
  const [avancadoInterno, setAvancadoInterno] = useState(false)
  const avancado = p.advancedOpen ?? avancadoInterno
  const setAvancado = (a: boolean) => (p.onAdvancedOpenChange ? p.onAdvancedOpenChange(a) : setAvancadoInterno(a))
  const raiz = useRef<HTMLDivElement>(null)

  const visiveis = p.filters.filter((f) => f.key !== chaveLength)
  const primarios = visiveis.filter((f) => f.primary)
  const avancados = visiveis.filter((f) => !f.primary)
  const filtroLength = p.filters.find((f) => f.key === chaveLength)

  // the primary text filter takes the focus once the layout is shown
  useEffect(() => {
    const id = setTimeout(() => {
      const el = raiz.current?.querySelector<HTMLInputElement>(`input[data-filtro="${CSS.escape(chaveFoco)}"]`)
      if (el && !el.disabled) el.focus()
    }, 100)
    return () => clearTimeout(id)
  }, [chaveFoco])

  const campo = (f: FiltroLista, focar = false) => (
    <CampoFiltro
      key={f.key}
      f={f}
      valor={p.filterValues[f.key] ?? ''}
      desabilitado={filtroDesabilitado(f, p.filterValues, p.filters)}
      aoMudar={(v) => p.onFilterChange(f.key, v)}
      aoPedir={p.onApplyFilters}
      focar={focar}
    />
  )

  const opcoes = !p.hideOptions && !p.excelOnly
  const itensOpcoes: ReactNode[] = []
  if (opcoes) {
    if (!p.hideExcel && p.onExportExcel)
      itensOpcoes.push(
        <DropdownMenuItem key="excel" onSelect={p.onExportExcel}>
          <FileDown /> {t('lista.exportarExcel')}
        </DropdownMenuItem>,
      )
    if (p.onExportPdf)
      itensOpcoes.push(
        <DropdownMenuItem key="pdf" onSelect={p.onExportPdf}>
          <FileText /> {t('common.listPdf')}
        </DropdownMenuItem>,
      )
    for (const a of p.extraActions ?? [])
      itensOpcoes.push(
        <DropdownMenuItem key={`x-${a.label}`} onSelect={a.onClick} disabled={a.disabled} className={a.className}>
          {a.icon} {a.label}
        </DropdownMenuItem>,
      )
    if (p.onAudit)
      itensOpcoes.push(
        <DropdownMenuItem key="audit" onSelect={p.onAudit} disabled={!p.hasSelection}>
          <History /> {t('lista.auditoria')}
        </DropdownMenuItem>,
      )
    if (!p.hideColumnConfig && p.onGridConfig) {
      if (itensOpcoes.length) itensOpcoes.push(<DropdownMenuSeparator key="sep" />)
      itensOpcoes.push(
        <DropdownMenuItem key="grid" onSelect={p.onGridConfig}>
          <Settings2 /> {t('lista.configGrade')}
        </DropdownMenuItem>,
      )
    }
  }

  return (
    <div ref={raiz} className={juntarClasses('flex min-h-0 flex-1 flex-col gap-2', !p.pageScroll && 'h-full')} data-layout-lista>
      <div className="flex flex-wrap items-end gap-2" data-keep-selection>
        <div className="flex min-w-0 flex-1 flex-wrap items-end gap-2">
          {primarios.map((f) => campo(f, f.key === chaveFoco))}
          {p.filtersExtra && <div className={juntarClasses(p.filtersExtraFullWidth && 'w-full')}>{p.filtersExtra}</div>}
        </div>
        {!p.hideActions && (
          <div className="flex flex-wrap items-center gap-1">
            {p.headerExtra}
            {p.onClearFilters && (
              <BotaoAcao dica={t('lista.limparFiltros')} onClick={p.onClearFilters} data-acao="limpar">
                <Eraser />
              </BotaoAcao>
            )}
            {avancados.length > 0 && (
              <BotaoAcao dica={t('lista.filtrosAvancados')} onClick={() => setAvancado(!avancado)} data-acao="avancados" variant={avancado ? 'secondary' : 'outline'}>
                <SlidersHorizontal />
              </BotaoAcao>
            )}
            {p.actionButtonsExtra}
            {p.onRefresh && !avancado && (
              <BotaoAcao dica={t('common.refresh')} onClick={p.onRefresh} data-acao="atualizar">
                <RefreshCw className={juntarClasses(p.loading && 'animate-spin')} />
              </BotaoAcao>
            )}
            {p.onTutorial && (
              <BotaoAcao dica={t('lista.tutorial')} onClick={p.onTutorial} data-acao="tutorial">
                <Video />
              </BotaoAcao>
            )}
            {p.showViewButton && p.onView && (
              <BotaoAcao dica={t('common.view')} onClick={p.onView} disabled={!p.hasSelection} data-acao="visualizar">
                <Eye />
              </BotaoAcao>
            )}
            {!p.hideNew && p.onNew && (
              <BotaoAcao dica={t('common.new')} tecla="F5" onClick={p.onNew} variant="default" data-acao="novo">
                <Plus /> {t('common.new')} <Kbd variant="on-primary">F5</Kbd>
              </BotaoAcao>
            )}
            {!p.hideEdit && p.onEdit && (
              <BotaoAcao dica={t('lista.editar')} onClick={p.onEdit} disabled={!p.hasSelection || p.editDisabled} data-acao="editar">
                <Pencil />
              </BotaoAcao>
            )}
            {!p.hideInactivate && p.onInactivate && (
              <BotaoAcao
                dica={p.inactivateLabel ?? t('common.inactivate')}
                onClick={p.onInactivate}
                disabled={!p.hasSelection || p.inactivateDisabled}
                data-acao="inativar"
              >
                {p.inactivateIcon ?? (p.inactivateIsReactivate ? <RotateCcw /> : <Trash2 />)}
                <span className="text-xs">{p.inactivateLabel ?? t('common.inactivate')}</span>
              </BotaoAcao>
            )}
            {opcoes && itensOpcoes.length > 0 && (
              <DropdownMenu>
                <DropdownMenuTrigger asChild>
                  <Button size="sm" variant="outline" data-acao="opcoes">
                    <MoreHorizontal /> {t('lista.opcoes')}
                  </Button>
                </DropdownMenuTrigger>
                <DropdownMenuContent align="end">{itensOpcoes}</DropdownMenuContent>
              </DropdownMenu>
            )}
            {p.excelOnly && !p.hideExcel && p.onExportExcel && (
              <BotaoAcao dica={t('lista.exportarExcel')} onClick={p.onExportExcel} data-acao="excel">
                <FileDown />
              </BotaoAcao>
            )}
            {p.excelOnly && p.onExportPdf && (
              <BotaoAcao dica={t('common.listPdf')} onClick={p.onExportPdf} data-acao="pdf">
                <FileText />
              </BotaoAcao>
            )}
            {p.onClose && (
              <BotaoAcao dica={t('common.close')} onClick={p.onClose} variant="ghost" data-acao="fechar">
                <X />
              </BotaoAcao>
            )}
          </div>
        )}
      </div>
      {p.primaryFiltersBelow}
      <div
        hidden={!avancado}
        className="rounded-md border bg-muted/40 p-3"
        data-keep-selection
        data-painel-avancado
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.stopPropagation()
            setAvancado(false)
          }
        }}
      >
        <div className="flex flex-wrap items-end gap-2">
          {avancados.map((f) => campo(f))}
          {p.advancedExtra}
        </div>
        <div className="mt-2 flex justify-end">
          <Button
            size="sm"
            onClick={() => {
              setAvancado(false)
              p.onApplyFilters()
            }}
            data-acao="aplicar"
          >
            {t('lista.aplicar')}
          </Button>
        </div>
      </div>
      {(p.activeFilterTags?.length ?? 0) > 0 && (
        <div className="flex flex-wrap gap-1" data-keep-selection>
          {p.activeFilterTags!.map((m) => (
            <span key={m.key} className="inline-flex items-center gap-1 rounded-full border bg-secondary px-2 py-0.5 text-xs">
              {m.label}: {m.value}
              <button type="button" aria-label={t('common.remove')} onClick={m.onRemove} className="opacity-70 hover:opacity-100">
                <X className="size-3" />
              </button>
            </span>
          ))}
        </div>
      )}
      {p.contentAboveGrid}
      {!p.hideGrid && <div className={juntarClasses('min-h-0 flex-1', p.pageScroll && 'min-h-[28rem]')}>{p.children}</div>}
      <div className="flex flex-wrap items-center gap-3 text-xs text-muted-foreground" data-rodape-lista>
        {!p.hideFooterCount && (
          <span data-testid="contagem">
            {t('lista.registros')}: {p.rowCount ?? 0}
          </span>
        )}
        {p.loading && (
          <span className="inline-flex items-center gap-1">
            <Loader2 className="size-3 animate-spin" /> {t('lista.carregando')}
          </span>
        )}
        {p.footerExtra}
        <span className="ml-auto" />
        {p.footerExtraRight}
        {filtroLength && (
          <span className="inline-flex items-center gap-1">
            {t('lista.porVez')}:
            <Select
              value={p.filterValues[chaveLength] ?? ''}
              onValueChange={(v) => {
                p.onFilterChange(chaveLength, v)
                p.onApplyFilters()
              }}
            >
              <SelectTrigger className="h-7 w-24 text-xs" data-filtro={chaveLength}>
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {(filtroLength.options ?? []).map((o) => (
                  <SelectItem key={o.value} value={o.value}>
                    {o.label}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </span>
        )}
      </div>
    </div>
  )
}
