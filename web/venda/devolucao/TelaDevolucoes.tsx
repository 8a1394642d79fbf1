// The company's returns (/devolucao, F2 at home): the list framework over the returns
// service, with the issue range, the stores, printing per row and the list as PDF. It
// keeps its filters and rows while the operator visits a return or enters a new one.
import { useNavigate } from '@tanstack/react-router'
import { Eye, Undo2 } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { empresaAtual, SeletorEmpresa, useOpcoesEmpresa } from '../../cadastros/pessoas/campos'
import { textoDoErro } from '../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../impressao/servico'
import { somarDecimais } from '../../shell/decimais'
import { useTraducao } from '../../shell/i18n'
import { ListarCrudDefault, type ServicoLista, type ValoresFiltro } from '../../shell/listas'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { Button, DateRangeFilter, toast, type IntervaloDatas, type PresetPeriodo } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import { colunasDevolucoes, corpoDaListaDevolucoes, filtrosDevolucoes, filtrosIniciaisDevolucoes, type LinhaDevolucao } from './colunasDevolucoes'
import { devolucaoService } from './devolucaoService'
import { DialogoNovaDevolucao } from './DialogoNovaDevolucao'
import { chaveListaDevolucoes, estadoDaLista } from './estadoDaLista'
import { useImpressaoDevolucao } from './useImpressaoDevolucao'

export function TelaDevolucoes() {
  const { t } = useTraducao()
  return (
    <AppScreen title={t('devolucao.lista.titulo')} subtitle={t('devolucao.lista.subtitulo')} icon={<Undo2 className="size-5" />}>
      <ListaDeDevolucoes />
    </AppScreen>
  )
}

/** What the list keeps while the operator is on a return or a new one. */
export interface EstadoListaDevolucoes {
  valores: ValoresFiltro
  linhas: LinhaDevolucao[]
  preset: PresetPeriodo
  periodo: { inicio: string | null; fim: string | null }
}

const comoData = (v: string | null) => (v ? new Date(v) : null)

function ListaDeDevolucoes() {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const moeda = useCurrency()
  const datas = useDataEmpresa()
  const { imprimirPorId } = useImpressaoDevolucao()
  const [retomado] = useState(() => estadoDaLista.retomar<EstadoListaDevolucoes>(chaveListaDevolucoes))
  // A return and its detail replace their page with the list, so going back in the
  // history would land on the list again: leaving the list goes home.
  useSaidaDaTela(() => void navegar({ to: '/' }))
  const [preset, setPreset] = useState<PresetPeriodo>(retomado?.preset ?? 'esta_semana')
  const periodo = useRef<IntervaloDatas | null>(retomado ? { dataInicio: comoData(retomado.periodo.inicio), dataFinal: comoData(retomado.periodo.fim) } : null)
  const valores = useRef<ValoresFiltro>(retomado?.valores ?? filtrosIniciaisDevolucoes)
  const linhas = useRef<LinhaDevolucao[]>(retomado?.linhas ?? [])
  const [rodape, setRodape] = useState<LinhaDevolucao[]>(retomado?.linhas ?? [])
  const recarregar = useRef<(() => void) | null>(null)
  const [novaAberta, setNovaAberta] = useState(false)
  const [pdf, setPdf] = useState<{ url: string; titulo: string } | null>(null)
  const dia = useRef(datas.diaIso)
  dia.current = datas.diaIso

  const corpo = useCallback((v: ValoresFiltro) => {
    valores.current = v
    return corpoDaListaDevolucoes(v, periodo.current, (d) => dia.current(d))
  }, [])

  // The first load waits for the return stores to be known (the current store is chosen
  // by the picker on its own); a kept state is shown as it was, without asking again.
  const opcoes = useOpcoesEmpresa()
  // A state kept when a new return was started holds no rows: it starts from its filters and loads.
  const carregou = useRef(!!retomado && retomado.linhas.length > 0)
  const tentarPrimeira = useCallback(() => {
    if (carregou.current || opcoes === null) return
    const atual = empresaAtual()
    const esperaAtual = atual !== null && opcoes.some((o) => o.id === atual) && !(valores.current.empresa_devolucao ?? '')
    if (esperaAtual) return
    carregou.current = true
    recarregar.current?.()
  }, [opcoes])
  useEffect(() => {
    const id = setTimeout(tentarPrimeira, 0)
    return () => clearTimeout(id)
  }, [tentarPrimeira])

  const mudarPeriodo = useRef<ReturnType<typeof setTimeout> | null>(null)
  useEffect(() => () => void (mudarPeriodo.current && clearTimeout(mudarPeriodo.current)), [])
  const aoMudarPeriodo = (i: IntervaloDatas) => {
    const chave = (p: IntervaloDatas | null) => (p ? `${p.dataInicio ? dia.current(p.dataInicio) : ''}/${p.dataFinal ? dia.current(p.dataFinal) : ''}` : '')
    const antes = chave(periodo.current)
    periodo.current = i.dataInicio || i.dataFinal ? i : null
    // The filter reports its range when drawn: the same days ask for nothing.
    if (antes === chave(periodo.current)) return
    if (!carregou.current) return
    if (mudarPeriodo.current) clearTimeout(mudarPeriodo.current)
    mudarPeriodo.current = setTimeout(() => recarregar.current?.(), 400)
  }

  function guardar(comLinhas: boolean) {
    const p = periodo.current
    estadoDaLista.guardar(chaveListaDevolucoes, {
      valores: valores.current,
      linhas: comLinhas ? linhas.current : [],
      preset,
      periodo: { inicio: p?.dataInicio?.toISOString() ?? null, fim: p?.dataFinal?.toISOString() ?? null },
    } satisfies EstadoListaDevolucoes)
  }

  const abrir = useCallback(
    (l: LinhaDevolucao) => {
      guardar(true)
      void navegar({ to: '/devolucao/$id', params: { id: String(l.id) } })
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps -- reads refs and the preset at the time
    [navegar, preset],
  )

  const imprimir = useCallback(
    async (id: number, formato: FormatoImpressao) => {
      if (formato === 'termica') return imprimirPorId(id)
      try {
        setPdf({ url: await devolucaoService.pdf(id, formato), titulo: t('devolucao.lista.pdfTitulo') })
      } catch (e) {
        toast.error(textoDoErro(e, t('devolucao.erroComprovante')))
      }
    },
    [imprimirPorId, t],
  )

  const exportarPdf = async () => {
    try {
      setPdf({ url: await devolucaoService.pdfDaListagem(corpo(valores.current)), titulo: t('devolucao.lista.pdfTitulo') })
    } catch (e) {
      toast.error(textoDoErro(e, t('devolucao.lista.erroPdf')))
    }
  }

  const colunas = useMemo(
    () =>
      colunasDevolucoes(t, {
        dataHora: (v) => (v ? datas.formatarDataHora(v as string) : ''),
        moeda: (v) => moeda.formatCurrency(v as string),
        acoes: (x: { data?: LinhaDevolucao; node?: { rowPinned?: unknown } }) =>
          x.node?.rowPinned || !x.data ? null : (
            <span className="flex items-center gap-1" data-keep-selection="">
              <Button size="icon" variant="ghost" className="size-7" title={t('common.view')} aria-label={t('common.view')} onClick={() => abrir(x.data!)} data-ver-devolucao={String(x.data.id)}>
                <Eye className="size-4" />
              </Button>
              <EscolhaFormatoImpressao compacto aoEscolher={(f) => void imprimir(Number(x.data!.id), f)} />
            </span>
          ),
      }),
    [t, datas, moeda, abrir, imprimir],
  )

  const campoEmpresa = (chave: 'empresa_devolucao' | 'empresa_venda', auto: boolean) =>
    function CampoEmpresa({ value, onChange, disabled }: { value: string; onChange: (v: string) => void; disabled: boolean }) {
      const ids = value ? value.split(',').map(Number).filter((n) => n > 0) : []
      return (
        <div className="min-w-[12rem]" data-filtro-empresa={chave}>
          <SeletorEmpresa
            modo="multiplo"
            valor={ids}
            autoDefault={auto}
            hideLabel
            disabled={disabled}
            onChange={(l) => {
              onChange(l.join(','))
              if (chave === 'empresa_devolucao') {
                valores.current = { ...valores.current, empresa_devolucao: l.join(',') }
                setTimeout(tentarPrimeira, 0)
              }
            }}
          />
        </div>
      )
    }

  const filtros = useMemo(
    () =>
      filtrosDevolucoes(t, {
        emissao: ({ disabled }) => (
          <div className={disabled ? 'pointer-events-none opacity-50' : ''} data-filtro="emissao">
            <DateRangeFilter
              includeNone
              defaultPreset={preset}
              initialCustomStart={retomado?.preset === 'personalizado' ? comoData(retomado.periodo.inicio) : null}
              initialCustomEnd={retomado?.preset === 'personalizado' ? comoData(retomado.periodo.fim) : null}
              onPresetChange={setPreset}
              onChange={aoMudarPeriodo}
            />
          </div>
        ),
        empresaDevolucao: campoEmpresa('empresa_devolucao', !retomado),
        empresaVenda: campoEmpresa('empresa_venda', false),
      }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the date filter keeps its own state once drawn
    [t, tentarPrimeira],
  )

  const soma = somarDecimais(rodape.map((l) => String(l.total_devolucao ?? '0')))
  const fixa = [{ n_cliente: `${t('lista.registros')}: ${rodape.length}`, total_devolucao: soma } as unknown as LinhaDevolucao]

  return (
    <div className="h-full min-h-0 p-3">
      <ListarCrudDefault<LinhaDevolucao>
        titleKey="salesReturn"
        gridName="devolucaoListV2"
        allColumns={colunas}
        filters={filtros}
        initialFilterValues={retomado?.valores ?? filtrosIniciaisDevolucoes}
        dadosIniciais={retomado?.linhas.length ? retomado.linhas : undefined}
        skipInitialFetch
        refetchRef={recarregar}
        dados={devolucaoService.crud as unknown as ServicoLista<LinhaDevolucao>}
        buildBody={corpo}
        focusFilterKey="n_cliente"
        descriptionField="n_cliente"
        videoCode={20}
        hideEdit
        showViewButton
        onNewInTab={() => {
          guardar(false)
          setNovaAberta(true)
        }}
        onViewInTab={abrir}
        onExportPdf={() => void exportarPdf()}
        onDataLoaded={(rows) => {
          linhas.current = rows
          setRodape(rows)
        }}
        showPinnedFooter
        customPinnedBottomRowData={fixa}
        getRowId={(l) => String(l.id)}
      />
      <DialogoNovaDevolucao aberto={novaAberta} aoFechar={() => setNovaAberta(false)} />
      {pdf && <VisualizadorPdf url={pdf.url} titulo={pdf.titulo} aoFechar={() => setPdf(null)} />}
    </div>
  )
}
