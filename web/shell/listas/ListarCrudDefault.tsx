// The generic list screen. A screen gives its columns, filters, service and request
// body; this holds the rest: the saved column layout, the fetch (only the newest
// request's answer or error is applied; a filter change that asks the same thing sends
// nothing), selection and keys, inactivation with a reason, the audit, the grid
// configuration, CSV export and the tutorial video.
import type { ColumnState, GridApi } from 'ag-grid-community'
import { format } from 'date-fns'
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type MutableRefObject, type ReactNode } from 'react'
import { preferenciasGrid, type PreferenciaGrid } from '../../dados/preferenciasGrid'
import { useTraducao } from '../i18n'
import { DateRangeFilter, intervaloDoPreset, overlayAberto, overlayAcimaDe, toast, type PresetPeriodo } from '../ui'
import { DialogoAuditoria } from './DialogoAuditoria'
import { DialogoConfigGrade, type ColunaConfig } from './DialogoConfigGrade'
import { DialogoMotivo } from './DialogoMotivo'
import { GradeLista } from './GradeLista'
import { LayoutLista } from './LayoutLista'
import {
  aplicarOrdem,
  assinaturaPrimarios,
  ativasDoLayout,
  colunasIniciais,
  idDaColuna,
  linhasDaResposta,
  ordemDoLayout,
  rotuloDaColuna,
  textoCanonico,
  textoDaFalha,
  tipoInativacao,
  valoresIniciais,
} from './regrasLista'
import type { AcaoExtra, ColunaLista, FiltroLista, Linha, MarcaFiltroAtivo, Periodo, ServicoLista, ValoresFiltro } from './tipos'
import { VideoPlayerDialog } from './VideoPlayerDialog'

type NoOuFuncao<T> = ReactNode | ((p: { selectedRow: T | null }) => ReactNode)

export interface ListarCrudDefaultProps<T extends Linha = Linha> {
  titleKey: string
  allColumns: ColunaLista<T>[]
  filters: FiltroLista[]
  dados: ServicoLista<T>
  gridName?: string
  buildBody: (valores: ValoresFiltro, criacao: Periodo, atualizacao: Periodo) => unknown
  initialFilterValues?: ValoresFiltro
  showDateFilters?: boolean
  hideDateUpdateFilter?: boolean
  initialCriacaoPreset?: PresetPeriodo
  youtubeUrl?: string
  videoCode?: string | number
  renderEditor?: (p: { editId: string; onClose: () => void; onSaved: () => void }) => ReactNode
  descriptionField?: string
  hideActions?: boolean
  hideNew?: boolean
  hideEdit?: boolean
  hideInactivate?: boolean
  hideOptions?: boolean
  hideColumnConfig?: boolean
  showViewButton?: boolean
  excelOnly?: boolean
  onNewInTab?: () => void
  onViewInTab?: (row: T) => void
  onReactivate?: (row: T) => void
  customDeleteHandler?: (row: T) => void
  customDeleteIcon?: ReactNode
  customDeleteLabel?: string
  onExportPdf?: () => void
  onRowDoubleClickOverride?: (row: T) => void
  onRowEnter?: (row: T) => void
  extraActions?: AcaoExtra[]
  disableInactivateRow?: (row: T) => boolean
  disableEditRow?: (row: T) => boolean
  inactivateForceEnabled?: boolean
  hideCanReactivateHint?: boolean
  inactivateExtraWarning?: ReactNode
  transformData?: (rows: T[], resposta: unknown) => T[]
  onDataLoaded?: (rows: T[]) => void
  dadosIniciais?: T[]
  skipInitialFetch?: boolean
  refetchRef?: MutableRefObject<(() => void) | null>
  rowSelection?: 'single' | 'multiple'
  rowMultiSelectWithClick?: boolean
  onSelectedRowChange?: (row: T | null, rows: T[]) => void
  getRowId?: (row: T) => string
  gridApiRef?: MutableRefObject<GridApi<T> | null>
  showPinnedFooter?: boolean
  customPinnedBottomRowData?: T[]
  footerCountField?: string
  headerExtra?: NoOuFuncao<T>
  actionButtonsExtra?: NoOuFuncao<T>
  filtersExtra?: ReactNode
  filtersExtraFullWidth?: boolean
  activeFilterTagsExtra?: MarcaFiltroAtivo[]
  primaryFiltersBelow?: ReactNode
  primaryExtraSignature?: string
  footerExtra?: ReactNode
  footerExtraRight?: ReactNode
  focusFilterKey?: string
  onResetFilters?: () => void
  aoFechar?: () => void
  renderListOverride?: (p: { rows: T[]; loading: boolean }) => ReactNode
}

const faixa = (p: Periodo) => (p && p.dataInicio && p.dataFinal ? `${format(p.dataInicio, 'dd/MM/yy')} - ${format(p.dataFinal, 'dd/MM/yy')}` : null)
const periodoDoPreset = (preset: PresetPeriodo): Periodo => {
  const i = intervaloDoPreset(preset)
  return i.dataInicio || i.dataFinal ? i : null
}

export function ListarCrudDefault<T extends Linha = Linha>(p: ListarCrudDefaultProps<T>) {
  const { t } = useTraducao()
  const titulo = t(`${p.titleKey}.title`)
  const props = useRef(p)
  props.current = p
  const presetInicial = p.initialCriacaoPreset ?? 'none'

  // --- filters, kept in refs as well so a fetch reads what was just set
  const [valores, setValoresEstado] = useState<ValoresFiltro>(() => valoresIniciais(p.filters, p.initialFilterValues))
  const valoresRef = useRef(valores)
  const [criacao, setCriacaoEstado] = useState<Periodo>(() => periodoDoPreset(presetInicial))
  const [atualizacao, setAtualizacaoEstado] = useState<Periodo>(null)
  const criacaoRef = useRef(criacao)
  const atualizacaoRef = useRef(atualizacao)
  const [presets, setPresets] = useState<{ criacao: PresetPeriodo; atualizacao: PresetPeriodo; chave: number }>({ criacao: presetInicial, atualizacao: 'none', chave: 0 })
  const setValores = (v: ValoresFiltro) => {
    valoresRef.current = v
    setValoresEstado(v)
  }
  const setCriacao = (v: Periodo) => {
    criacaoRef.current = v
    setCriacaoEstado(v)
  }
  const setAtualizacao = (v: Periodo) => {
    atualizacaoRef.current = v
    setAtualizacaoEstado(v)
  }

  // --- rows and fetch
  const [linhas, setLinhas] = useState<T[]>(p.dadosIniciais ?? [])
  const [carregando, setCarregando] = useState(false)
  const numero = useRef(0)
  const ultimoPedido = useRef<string | null>(null)
  const apiRef = useRef<GridApi<T> | null>(null)

  const carregar = useCallback(async () => {
    const n = ++numero.current
    setCarregando(true)
    const pp = props.current
    try {
      const corpo = pp.buildBody(valoresRef.current, criacaoRef.current, atualizacaoRef.current)
      ultimoPedido.current = textoCanonico(corpo)
      const resposta = await pp.dados.listar(corpo)
      if (n !== numero.current) return
      const brutas = linhasDaResposta(resposta) as T[]
      const rows = pp.transformData ? pp.transformData(brutas, resposta) : brutas
      setLinhas(rows)
      pp.onDataLoaded?.(rows)
      setTimeout(() => apiRef.current?.refreshCells({ force: true }), 50)
    } catch (e) {
      if (n !== numero.current) return
      toast.error(textoDaFalha(e, t('common.error')))
    } finally {
      if (n === numero.current) setCarregando(false)
    }
  }, [t])

  /** A fetch asked by the filters: nothing when it would ask what the last request asked. */
  const pedirCarga = useCallback(() => {
    const corpo = props.current.buildBody(valoresRef.current, criacaoRef.current, atualizacaoRef.current)
    if (textoCanonico(corpo) === ultimoPedido.current) return
    void carregar()
  }, [carregar])

  useEffect(() => {
    if (p.refetchRef) p.refetchRef.current = () => void carregar()
  })

  // --- the stored layout, then the first fetch
  const [prefs, setPrefs] = useState<PreferenciaGrid | null | undefined>(p.gridName ? undefined : null)
  useEffect(() => {
    let vale = true
    if (p.gridName)
      void preferenciasGrid.obter(p.gridName).then((r) => {
        if (vale) setPrefs(r)
      })
    if (!p.skipInitialFetch) void carregar()
    return () => {
      vale = false
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per list
  }, [])
  const colunas = useMemo(() => (prefs === undefined ? null : colunasIniciais(p.allColumns, prefs)), [prefs, p.allColumns])

  // --- the watcher over the primary filters
  const contadorBody = useRef(0)
  const bodyAnterior = useRef(p.buildBody)
  if (bodyAnterior.current !== p.buildBody) {
    bodyAnterior.current = p.buildBody
    if (p.filters.some((f) => f.primary && f.type === 'custom')) contadorBody.current++
  }
  const assinatura = assinaturaPrimarios(p.filters, valores, p.primaryExtraSignature ?? '', contadorBody.current)
  const primeiraAssinatura = useRef<string | null>(null)
  useEffect(() => {
    if (primeiraAssinatura.current === null) {
      primeiraAssinatura.current = assinatura
      return
    }
    const id = setTimeout(pedirCarga, 500)
    return () => clearTimeout(id)
  }, [assinatura, pedirCarga])

  // --- selection
  const [selecionadas, setSelecionadas] = useState<T[]>([])
  const selecionada = selecionadas[0] ?? null
  const aoSelecionar = (rows: T[]) => {
    setSelecionadas(rows)
    props.current.onSelectedRowChange?.(rows[0] ?? null, rows)
  }

  // --- editor and opening
  const [editando, setEditando] = useState<string | null>(null)
  const novo = () => {
    if (p.hideNew) return
    if (p.onNewInTab) p.onNewInTab()
    else if (p.renderEditor) setEditando('new')
  }
  const editar = (row: T | null) => {
    if (!row) return
    if (p.onViewInTab) p.onViewInTab(row)
    else if (p.renderEditor) setEditando(String(row.id ?? ''))
  }
  const abrir = (row: T) => {
    if (p.onRowEnter) return p.onRowEnter(row)
    if (p.onRowDoubleClickOverride) return p.onRowDoubleClickOverride(row)
    if (p.disableEditRow?.(row)) return
    editar(row)
  }

  // --- keys: F5 new, Esc closes the advanced panel first, ArrowDown from a filter into the grid
  const [avancado, setAvancado] = useState(false)
  const novoRef = useRef(novo)
  novoRef.current = novo
  const raizRef = useRef<HTMLDivElement>(null)
  useLayoutEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key === 'F5' && !e.ctrlKey && !e.altKey) {
        e.preventDefault()
        // a list may itself sit in a dialog: only a layer above the grid takes F5 from it
        const raiz = raizRef.current
        if (raiz && !overlayAcimaDe(raiz)) novoRef.current()
      }
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [])
  useLayoutEffect(() => {
    if (!avancado) return
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && !overlayAberto()) {
        e.preventDefault()
        e.stopPropagation()
        setAvancado(false)
      }
    }
    window.addEventListener('keydown', aoTeclar, true)
    return () => window.removeEventListener('keydown', aoTeclar, true)
  }, [avancado])
  const aoTeclarNaLista = (e: React.KeyboardEvent) => {
    if (e.key !== 'ArrowDown' || e.altKey || e.ctrlKey) return
    const alvo = e.target as HTMLElement
    if (!(alvo instanceof HTMLInputElement) || !alvo.hasAttribute('data-filtro')) return
    if (alvo.getAttribute('role') === 'combobox' || alvo.getAttribute('aria-expanded') === 'true') return
    const api = apiRef.current
    const primeira = api?.getAllDisplayedColumns()[0]
    if (!api || !primeira || api.getDisplayedRowCount() === 0) return
    e.preventDefault()
    api.ensureIndexVisible(0)
    api.setFocusedCell(0, primeira)
    if ((p.rowSelection ?? 'single') === 'single') api.getDisplayedRowAtIndex(0)?.setSelected(true, true)
  }

  // --- column layout
  const ultimoEstado = useRef<ColumnState[] | null>(null)
  const primeiroEvento = useRef(true)
  const alterado = useRef(false)
  const escolhidas = useRef<Record<string, boolean> | null>(null)
  const aoMudarColunas = (estado: ColumnState[]) => {
    ultimoEstado.current = estado
    if (primeiroEvento.current) primeiroEvento.current = false
    else alterado.current = true
  }
  useEffect(
    () => () => {
      const pp = props.current
      if (!pp.gridName || !alterado.current || !ultimoEstado.current) return
      void preferenciasGrid.salvar(pp.gridName, {
        ativas: ativasDoLayout(pp.allColumns, ultimoEstado.current, escolhidas.current),
        ordem: ordemDoLayout(ultimoEstado.current),
      })
    },
    [],
  )
  const [config, setConfig] = useState<ColunaConfig[] | null>(null)
  const abrirConfig = () => {
    const api = apiRef.current
    if (!api) return
    const porId = new Map(p.allColumns.map((c) => [idDaColuna(c), c]))
    setConfig(
      api
        .getColumnState()
        .filter((s) => porId.has(s.colId))
        .map((s) => ({ id: s.colId, rotulo: rotuloDaColuna(porId.get(s.colId)!), visivel: !s.hide })),
    )
  }
  const salvarConfig = (lista: ColunaConfig[]) => {
    const api = apiRef.current
    if (!api) return
    try {
      const visivel = new Map(lista.map((c) => [c.id, c.visivel]))
      const estado = aplicarOrdem(api.getColumnState(), lista.map((c) => c.id)).map((s) => (visivel.has(s.colId) ? { ...s, hide: !visivel.get(s.colId) } : s))
      api.applyColumnState({ state: estado, applyOrder: true })
      escolhidas.current = Object.fromEntries(lista.map((c) => [c.rotulo, c.visivel]))
      ultimoEstado.current = api.getColumnState()
      alterado.current = true
      primeiroEvento.current = false
      toast.success(t('configGrade.salva'))
      setConfig(null)
    } catch (e) {
      toast.error(textoDaFalha(e, t('common.error')))
    }
  }

  // --- inactivation
  const tipo = tipoInativacao(valores)
  const rotuloInativar = p.customDeleteHandler ? (p.customDeleteLabel ?? t('common.remove')) : tipo === 'reativar' ? t('common.reactivate') : t('common.inactivate')
  const [inativando, setInativando] = useState<T | null>(null)
  const [enviandoMotivo, setEnviandoMotivo] = useState(false)
  const pedirInativacao = () => {
    if (!selecionada) return
    if (p.customDeleteHandler) return p.customDeleteHandler(selecionada)
    if (tipo === 'reativar' && p.onReactivate) return p.onReactivate(selecionada)
    if (p.dados.inativar) setInativando(selecionada)
  }
  const confirmarInativacao = async (motivo: string) => {
    const row = inativando
    if (!row || !p.dados.inativar) return
    setEnviandoMotivo(true)
    try {
      await p.dados.inativar(row.id as string | number, motivo)
      toast.success(tipo === 'reativar' ? t('lista.reativado') : t('lista.inativado'))
      setInativando(null)
      void carregar()
    } catch (e) {
      toast.error(textoDaFalha(e, t('lista.erroAo', { acao: rotuloInativar.toLocaleLowerCase() })))
    } finally {
      setEnviandoMotivo(false)
    }
  }
  const descricaoInativacao = inativando && (
    <div className="grid gap-2 text-sm">
      <p>
        {tipo === 'reativar' ? t('lista.perguntaReativar') : t('lista.perguntaInativar')} <b>{String(inativando[p.descriptionField ?? 'descricao'] ?? '')}</b>?
        {tipo === 'reativar' ? t('lista.voltaAtivo') : p.hideCanReactivateHint ? t('lista.semReativar') : t('lista.podeReativar')}
      </p>
      {tipo === 'inativar' && p.inactivateExtraWarning}
    </div>
  )

  // --- audit, video, filters
  const [auditando, setAuditando] = useState<T | null>(null)
  const [videoAberto, setVideoAberto] = useState(false)
  const tutorial = p.youtubeUrl
    ? () => window.open(p.youtubeUrl, '_blank', 'noopener')
    : p.videoCode !== undefined && p.videoCode !== null
      ? () => setVideoAberto(true)
      : undefined

  const limparFiltros = () => {
    setValores(valoresIniciais(p.filters, p.initialFilterValues))
    setCriacao(periodoDoPreset(presetInicial))
    setAtualizacao(null)
    setPresets((x) => ({ criacao: presetInicial, atualizacao: 'none', chave: x.chave + 1 }))
    p.onResetFilters?.()
    void carregar()
  }
  const marcas: MarcaFiltroAtivo[] = []
  const fc = faixa(criacao)
  if (fc)
    marcas.push({
      key: 'dt-criacao',
      label: t('lista.dtCriacao'),
      value: fc,
      onRemove: () => {
        setCriacao(null)
        setPresets((x) => ({ ...x, criacao: 'none', chave: x.chave + 1 }))
        void carregar()
      },
    })
  const fa = faixa(atualizacao)
  if (fa)
    marcas.push({
      key: 'dt-atualizacao',
      label: t('lista.dtAtualizacao'),
      value: fa,
      onRemove: () => {
        setAtualizacao(null)
        setPresets((x) => ({ ...x, atualizacao: 'none', chave: x.chave + 1 }))
        void carregar()
      },
    })
  marcas.push(...(p.activeFilterTagsExtra ?? []))

  const filtrosDeData = p.showDateFilters !== false && (
    <div key={presets.chave} className="flex flex-wrap gap-2">
      <DateRangeFilter label={t('lista.dtCriacao')} includeNone defaultPreset={presets.criacao} onChange={(i) => setCriacao(i.dataInicio || i.dataFinal ? i : null)} />
      {!p.hideDateUpdateFilter && (
        <DateRangeFilter label={t('lista.dtAtualizacao')} includeNone defaultPreset={presets.atualizacao} onChange={(i) => setAtualizacao(i.dataInicio || i.dataFinal ? i : null)} />
      )}
    </div>
  )

  const linhasFixas = p.showPinnedFooter
    ? (p.customPinnedBottomRowData ?? [{ [p.footerCountField ?? 'descricao']: `${t('lista.registros')}: ${linhas.length}` } as unknown as T])
    : undefined
  const extra = (x: NoOuFuncao<T>) => (typeof x === 'function' ? x({ selectedRow: selecionada }) : x)
  const apiExterna = p.gridApiRef

  return (
    <div ref={raizRef} className="flex h-full min-h-0 flex-col" onKeyDown={aoTeclarNaLista}>
      <LayoutLista
        title={titulo}
        rowCount={linhas.length}
        loading={carregando}
        filters={p.filters}
        filterValues={valores}
        onFilterChange={(k, v) => setValores({ ...valoresRef.current, [k]: v })}
        onApplyFilters={pedirCarga}
        onRefresh={() => void carregar()}
        onClearFilters={limparFiltros}
        onNew={p.onNewInTab || p.renderEditor ? novo : undefined}
        onEdit={p.onViewInTab || p.renderEditor ? () => editar(selecionada) : undefined}
        editDisabled={!!selecionada && !!p.disableEditRow?.(selecionada)}
        onView={() => selecionada && (p.onViewInTab ? p.onViewInTab(selecionada) : editar(selecionada))}
        onInactivate={p.dados.inativar || p.customDeleteHandler || p.onReactivate ? pedirInativacao : undefined}
        inactivateLabel={rotuloInativar}
        inactivateIcon={p.customDeleteIcon}
        inactivateIsReactivate={tipo === 'reativar'}
        inactivateDisabled={!p.inactivateForceEnabled && !!selecionada && !!p.disableInactivateRow?.(selecionada)}
        onTutorial={tutorial}
        onGridConfig={abrirConfig}
        onAudit={p.dados.auditoria ? () => selecionada && setAuditando(selecionada) : undefined}
        onExportExcel={() => apiRef.current?.exportDataAsCsv({ fileName: `${titulo}.csv` })}
        onExportPdf={p.onExportPdf}
        onClose={p.aoFechar}
        hasSelection={!!selecionada}
        hideNew={p.hideNew}
        hideEdit={p.hideEdit}
        hideInactivate={p.hideInactivate}
        hideOptions={p.hideOptions}
        hideColumnConfig={p.hideColumnConfig}
        hideActions={p.hideActions}
        showViewButton={p.showViewButton}
        excelOnly={p.excelOnly}
        extraActions={p.extraActions}
        headerExtra={extra(p.headerExtra)}
        actionButtonsExtra={extra(p.actionButtonsExtra)}
        filtersExtra={p.filtersExtra}
        filtersExtraFullWidth={p.filtersExtraFullWidth}
        advancedExtra={filtrosDeData}
        activeFilterTags={marcas}
        primaryFiltersBelow={p.primaryFiltersBelow}
        footerExtra={p.footerExtra}
        footerExtraRight={p.footerExtraRight}
        hideFooterCount={!!p.showPinnedFooter}
        focusFilterKey={p.focusFilterKey}
        advancedOpen={avancado}
        onAdvancedOpenChange={setAvancado}
      >
        {p.renderListOverride
          ? p.renderListOverride({ rows: linhas, loading: carregando })
          : colunas && (
              <GradeLista<T>
                colunas={colunas}
                linhas={linhas}
                carregando={carregando}
                selecao={p.rowSelection ?? 'single'}
                selecaoMultiplaComClique={p.rowMultiSelectWithClick}
                getRowId={p.getRowId}
                linhasFixasRodape={linhasFixas}
                ajustarAoIniciar={!prefs || prefs.ordem.length === 0}
                apiRef={apiRef}
                aoSelecionar={aoSelecionar}
                aoAbrir={abrir}
                aoMudarColunas={aoMudarColunas}
                aoPronta={(api) => {
                  if (apiExterna) apiExterna.current = api
                }}
              />
            )}
      </LayoutLista>

      <DialogoMotivo
        open={!!inativando}
        onClose={() => setInativando(null)}
        title={inativando ? `${rotuloInativar} ${titulo} #${String(inativando.id ?? '')}` : ''}
        description={descricaoInativacao}
        confirmLabel={rotuloInativar}
        loading={enviandoMotivo}
        onConfirm={confirmarInativacao}
      />
      {p.dados.auditoria && (
        <DialogoAuditoria
          aberto={!!auditando}
          aoFechar={() => setAuditando(null)}
          titulo={`${t('auditoria.titulo')} — ${titulo} #${String(auditando?.id ?? '')}`}
          carregar={() => p.dados.auditoria!(auditando!.id as string | number)}
        />
      )}
      <DialogoConfigGrade aberto={!!config} colunas={config ?? []} aoFechar={() => setConfig(null)} aoSalvar={salvarConfig} />
      {videoAberto && p.videoCode !== undefined && <VideoPlayerDialog videoId={p.videoCode} onClose={() => setVideoAberto(false)} />}
      {editando !== null &&
        p.renderEditor?.({
          editId: editando,
          onClose: () => setEditando(null),
          onSaved: () => {
            setEditando(null)
            void carregar()
          },
        })}
    </div>
  )
}
