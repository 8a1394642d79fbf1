// The consignments and reservations (/condicional, F3 at home): found by customer, status,
// operation, dates, store, channel, seller, reference or product; opened, printed, their
// pieces taken back, their fiscal document generated and a customer's holdings analysed.
import { useNavigate } from '@tanstack/react-router'
import { ClipboardList, Eye, FileCheck2, FileSearch, Undo2 } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { empresaAtual, escolhaAutomatica, SeletorEmpresa, useOpcoesEmpresa } from '../../cadastros/pessoas/campos'
import { textoDoErro } from '../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { ListarCrudDefault, type ColunaLista, type FiltroLista, type ServicoLista, type ValoresFiltro } from '../../shell/listas'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { Button, DateRangeFilter, MultiSelect, Tooltip, TooltipContent, TooltipTrigger, toast, type IntervaloDatas, type PresetPeriodo } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import { condicionalService, useCupomCondicional } from '../condicional'
import { DialogoPecasPendentes } from '../condicional/DialogoPecasPendentes'
import { emAtraso, type LinhaCondicional, type Opcao as OpcaoCondicional, rotuloConclusao } from '../condicional/tipos'
import { NovaCondicional } from '../condicional/NovaCondicional'
import { SeloStatus, SeloTipoConsignacao } from '../consulta/Selos'
import { DialogoAnalisePendentes, DialogoDocumentoFiscal } from './DialogosDaLista'
import {
  corpoDaListaCondicional,
  filtrosIniciaisCondicional,
  nomeCurto,
  nomeDoCliente,
  opcoesPorVez,
  podeGerarDocumento,
  prazoDaLinha,
  presetDaConclusao,
  resumoDaLista,
  statusDaLista,
} from './listaCondicional'

type Linha = LinhaCondicional

const k = (chave: string) => 'condicionalListas.lista.' + chave

export function TelaCondicionais() {
  const { t } = useTraducao()
  return (
    <AppScreen title={t(k('titulo'))} subtitle={t(k('subtitulo'))} icon={<ClipboardList className="size-5" />}>
      <ListaCondicional />
    </AppScreen>
  )
}

const fixa = (x: { node?: { rowPinned?: unknown } | null }) => !!x.node?.rowPinned

export function ListaCondicional() {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const moeda = useCurrency()
  const datas = useDataEmpresa()
  useSaidaDaTela(() => void navegar({ to: '/' }))
  const opcoesEmpresa = useOpcoesEmpresa()
  const recarregar = useRef<(() => void) | null>(null)
  const [linhas, setLinhas] = useState<Linha[]>([])
  const [selecionada, setSelecionada] = useState<Linha | null>(null)
  const [pdf, setPdf] = useState<{ url: string; titulo: string } | null>(null)
  const [documento, setDocumento] = useState<number | null>(null)
  const [analise, setAnalise] = useState<{ id: number; nome: string } | null>(null)
  const [nova, setNova] = useState(false)
  const [devolucao, setDevolucao] = useState<{ id: number; nome: string } | null>(null)
  const { imprimirPorId } = useCupomCondicional()
  const [canais, setCanais] = useState<OpcaoCondicional[]>([])
  // Filters the framework does not hold: the dates, the stores and the count per request.
  const [porVez, setPorVez] = useState('75')
  const [empresas, setEmpresas] = useState<number[]>([])
  const [emissao, setEmissao] = useState<IntervaloDatas | null>(null)
  const [conclusao, setConclusao] = useState<IntervaloDatas | null>(null)
  const [presetConclusao, setPresetConclusao] = useState<{ preset: PresetPeriodo; chave: number }>({ preset: 'none', chave: 0 })
  const [chaveEmissao, setChaveEmissao] = useState(0)
  const [status, setStatus] = useState(filtrosIniciaisCondicional.status)
  const statusRef = useRef(status)
  const dia = useRef(datas.diaIso)
  dia.current = datas.diaIso

  useEffect(() => {
    void condicionalService.listasDeAbertura().then((l) => setCanais(l.canal_venda))
  }, [])

  const grupo = useMemo(() => (opcoesEmpresa ?? []).map((o) => Number(o.id)), [opcoesEmpresa])
  const entrada = useRef({ porVez, empresas, emissao, conclusao, grupo })
  entrada.current = { porVez, empresas, emissao, conclusao, grupo }
  const corpo = useCallback(
    (valores: ValoresFiltro) =>
      corpoDaListaCondicional({
        valores,
        porVez: entrada.current.porVez,
        empresas: entrada.current.empresas,
        empresasDoGrupo: entrada.current.grupo,
        emissao: entrada.current.emissao,
        conclusao: entrada.current.conclusao,
        dia: (d) => dia.current(d),
      }),
    [],
  )
  const chaveData = (i: IntervaloDatas | null) => (i ? `${i.dataInicio ? dia.current(i.dataInicio) : ''}/${i.dataFinal ? dia.current(i.dataFinal) : ''}` : '')
  const assinaturaExtra = [porVez, empresas.join(','), chaveData(emissao), chaveData(conclusao)].join('|')

  const mudarStatus = (novo: string) => {
    const preset = presetDaConclusao(statusRef.current, novo, presetConclusao.preset)
    statusRef.current = novo
    setStatus(novo)
    if (preset !== presetConclusao.preset) setPresetConclusao((p) => ({ preset, chave: p.chave + 1 }))
  }

  const abrir = useCallback((l: Linha) => void navegar({ to: '/condicional/$id', params: { id: String(l.id) } }), [navegar])

  const imprimir = useCallback(
    async (id: number | null, formato: FormatoImpressao) => {
      if (!id) return void toast.warning(t(k('selecioneParaImprimir')))
      if (formato === 'termica') return void (await imprimirPorId(id))
      try {
        setPdf({ url: await condicionalService.pdf(id, formato), titulo: t(k('pdfTitulo')) })
      } catch (e) {
        toast.error(textoDoErro(e, t(k('erroPdf'))))
      }
    },
    [t, imprimirPorId],
  )

  const filtros = useMemo<FiltroLista[]>(() => {
    const opcoesStatus = statusDaLista.map((s) => ({ value: s, label: t(k('status.' + s)) }))
    const rotulo = t(k('conclusao.' + rotuloConclusao(status.split(','))))
    return [
      { key: 'id', label: 'ID', type: 'text', placeholder: 'ID', width: 90, primary: true },
      { key: 'nome_cliente', label: t(k('cliente')), type: 'text', placeholder: t(k('nomeCliente')), primary: true },
      {
        key: 'status',
        label: t('common.status'),
        type: 'custom',
        primary: true,
        render: ({ value, onChange, disabled }) => (
          <div className="min-w-[11rem]" data-filtro-status="">
            <MultiSelect
              label={t('common.status')}
              hideLabel
              options={opcoesStatus}
              selected={value ? value.split(',').filter(Boolean) : []}
              disabled={disabled}
              onChange={(vs) => {
                onChange(vs.join(','))
                mudarStatus(vs.join(','))
              }}
            />
          </div>
        ),
      },
      {
        key: 'tipo_operacao',
        label: t(k('operacao')),
        type: 'multiselect',
        primary: true,
        options: [
          { value: '1', label: t(k('tipo.1')) },
          { value: '2', label: t(k('tipo.2')) },
        ],
      },
      {
        key: 'emissao',
        label: t(k('emissao')),
        type: 'custom',
        render: () => (
          <div data-filtro-emissao="">
            <DateRangeFilter key={chaveEmissao} includeNone defaultPreset="none" onChange={(i) => setEmissao(i.dataInicio || i.dataFinal ? i : null)} />
          </div>
        ),
      },
      {
        key: 'conclusao',
        label: rotulo,
        type: 'custom',
        render: () => (
          <div data-filtro-conclusao={rotulo}>
            <DateRangeFilter
              key={presetConclusao.chave}
              includeNone
              defaultPreset={presetConclusao.preset}
              onPresetChange={(p) => setPresetConclusao((x) => ({ ...x, preset: p }))}
              onChange={(i) => setConclusao(i.dataInicio || i.dataFinal ? i : null)}
            />
          </div>
        ),
      },
      {
        key: 'empresas',
        label: t(k('empresa')),
        type: 'custom',
        render: ({ disabled }) => (
          <div className="min-w-[12rem]" data-filtro-empresa="">
            <SeletorEmpresa modo="multiplo" valor={empresas} autoDefault hideLabel disabled={disabled} onChange={(l) => setEmpresas(l)} />
          </div>
        ),
      },
      { key: 'canais', label: t(k('canal')), type: 'multiselect', options: canais.map((c) => ({ value: String(c.id), label: c.descricao })) },
      { key: 'nome_vendedor', label: t(k('vendedor')), type: 'text', placeholder: t(k('nomeVendedor')) },
      { key: 'referencia', label: t(k('referencia')), type: 'text', placeholder: t(k('referencia')) },
      { key: 'n_produto', label: t(k('produto')), type: 'text', placeholder: t(k('produtoPlaceholder')) },
    ]
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the status change reads refs
  }, [t, status, canais, empresas, chaveEmissao, presetConclusao])

  const colunas = useMemo<ColunaLista<Linha>[]>(() => {
    const col = (field: string, header: string, width: number, visivel: boolean, extra: Partial<ColunaLista<Linha>> = {}): ColunaLista<Linha> => ({
      field: field as never,
      headerName: header,
      configLabel: header,
      width,
      minWidth: width,
      defaultVisible: visivel,
      ...extra,
    })
    const dinheiro = (vazioSeZero = false) => (x: { value: unknown; node?: { rowPinned?: unknown } | null }) =>
      x.value === null || x.value === undefined || (vazioSeZero && Number(x.value) === 0) ? '' : moeda.formatCurrency(x.value as string)
    const semFixa = <R,>(f: (x: { data: Linha }) => R) => (x: { data?: Linha; node?: { rowPinned?: unknown } | null }) => (fixa(x) || !x.data ? null : f({ data: x.data }))
    return [
      col('id', 'ID', 100, true, {
        sort: 'desc',
        cellRenderer: semFixa(({ data }) =>
          data.remessa_modelo ? (
            <span className="flex items-center gap-1">
              {data.id}
              <Tooltip>
                <TooltipTrigger asChild>
                  <FileCheck2 className="size-4 text-success" data-remessa={String(data.id)} />
                </TooltipTrigger>
                <TooltipContent>
                  {`${t(k('gerado'))}${data.remessa_modelo}${t(k('em'))}${datas.formatarData(data.remessa_data ?? '')}${t(k('documento'))}${data.remessa_documento ?? ''}${t(k('idVenda'))}${data.remessa_venda_id ?? ''}${t(k('totalRemessa'))}${moeda.formatCurrency(data.remessa_total ?? 0)}${t(k('statusRemessa'))}${data.remessa_status ?? ''}`}
                </TooltipContent>
              </Tooltip>
            </span>
          ) : (
            String(data.id)
          ),
        ),
      }),
      col('data_emissao', t(k('emissao')), 170, true, { valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (fixa(x) || !x.value ? '' : datas.formatarDataHora(x.value as string)) }),
      col('data_conclusao', t(k('conclusao.conclusao')), 110, false, { valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (fixa(x) || !x.value ? '' : datas.formatarData(x.value as string)) }),
      col('tipo_operacao', t(k('operacao')), 130, true, {
        cellRenderer: semFixa(({ data }) => <SeloTipoConsignacao valor={data.n_operacao || t(k('tipo.' + (Number(data.tipo_operacao) === 2 ? '2' : '1')))} />),
      }),
      col('dias_em_atraso', t(k('atraso')), 110, true, {
        cellClass: 'text-center',
        cellRenderer: semFixa(({ data }) => {
          const prazo = prazoDaLinha(data)
          const atrasada = emAtraso(data)
          const dias = Number(data.dias_em_atraso ?? 0)
          const dica = (prazo ? t(k('esperadaAte'), { data: prazo }) : t(k('semPrazo'))) + (atrasada ? ' · ' + t(k('diasEmAtraso'), { dias: t(k('dias'), { count: dias }) }) : '')
          return (
            <span title={dica} data-atraso={String(data.id)}>
              {atrasada ? <span className="rounded-full bg-destructive/15 px-2 py-0.5 text-xs font-medium text-destructive">{t(k('dias'), { count: dias })}</span> : '—'}
            </span>
          )
        }),
      }),
      col('cli_nome', t(k('cliente')), 240, true, { flex: 1, minWidth: 240, width: undefined }),
      col('vend_nome', t(k('vendedor')), 150, false, { valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (fixa(x) ? '' : nomeCurto(x.value as string)) }),
      col('status', t('common.status'), 110, true, {
        cellRenderer: semFixa(({ data }) => <SeloStatus valor={data.status} />),
      }),
      col('total_condicional', t(k('condicional')), 120, false, { type: 'currencyColumn', valueFormatter: dinheiro() }),
      col('total_pendente', t(k('pendente')), 130, true, { type: 'currencyColumn', valueFormatter: dinheiro(), cellClass: 'text-warning' }),
      col('total_devolvido', t(k('devolvido')), 135, true, { type: 'currencyColumn', valueFormatter: dinheiro(true) }),
      col('total_vendido', t(k('faturado')), 130, true, {
        type: 'currencyColumn',
        valueFormatter: dinheiro(true),
        cellClass: (x: { value: unknown }) => (Number(x.value) > 0 ? 'font-bold text-success' : ''),
      }),
      col('aproveitamento', '%', 80, true, {
        valueFormatter: (x: { value: unknown; data?: Linha; node?: { rowPinned?: unknown } | null }) =>
          fixa(x) ? '' : String(x.data?.status ?? '').toLowerCase() === 'pendente' ? '—' : `${Number(x.value ?? 0).toFixed(2).replace('.', ',')}%`,
      }),
      col('score_condicional', t(k('score')), 90, false),
      col('nomeresumido', t(k('unidade')), 130, false),
      col('n_canal_venda', t(k('canal')), 140, false),
      col('n_operador', t(k('operador')), 140, false),
      col('pecas', t(k('pecas')), 90, false),
      col('dataatualizacao', t(k('atualizadoEm')), 150, false, { valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (fixa(x) || !x.value ? '' : datas.formatarDataHora(x.value as string)) }),
      col('acoes', t(k('acao')), 110, true, {
        sortable: false,
        pinned: 'right',
        cellRenderer: semFixa(({ data }) => (
          <span className="flex items-center gap-1" data-keep-selection="">
            <Button size="icon" variant="ghost" className="size-7" title={t('common.view')} aria-label={t('common.view')} onClick={() => abrir(data)} data-ver-condicional={String(data.id)}>
              <Eye className="size-4" />
            </Button>
            <EscolhaFormatoImpressao compacto opcoes={['a4', 'cupom', 'termica']} aoEscolher={(f) => void imprimir(data.id, f)} />
          </span>
        )),
      }),
    ]
  }, [t, moeda, datas, abrir, imprimir])

  const resumo = resumoDaLista(linhas)
  const linhaFixa = [
    {
      id: 0,
      status: '',
      cli_nome: `${t(k('total'))}${resumo.registros}${t(k('registros'))}`,
      total_vendido: resumo.vendido,
      total_pendente: resumo.pendente,
      total_condicional: resumo.condicional,
    } as Linha,
  ]

  const exportarPdf = async () => {
    try {
      setPdf({ url: await condicionalService.pdfDaListagem(corpo(filtrosAtuais.current)), titulo: t(k('pdfTitulo')) })
    } catch (e) {
      toast.error(textoDoErro(e, t(k('erroPdf'))))
    }
  }
  const filtrosAtuais = useRef<ValoresFiltro>(filtrosIniciaisCondicional)

  return (
    <div className="h-full min-h-0 p-3">
      <ListarCrudDefault<Linha>
        titleKey="conditional"
        gridName="condicionalistarV3"
        allColumns={colunas}
        filters={filtros}
        initialFilterValues={filtrosIniciaisCondicional}
        dados={condicionalService.crud() as unknown as ServicoLista<Linha>}
        buildBody={(v) => {
          filtrosAtuais.current = v
          return corpo(v)
        }}
        showDateFilters={false}
        primaryExtraSignature={assinaturaExtra}
        focusFilterKey="nome_cliente"
        descriptionField="cli_nome"
        videoCode={20}
        showViewButton
        onViewInTab={abrir}
        onNewInTab={() => setNova(true)}
        onExportPdf={() => void exportarPdf()}
        onDataLoaded={setLinhas}
        onSelectedRowChange={setSelecionada}
        onResetFilters={() => {
          statusRef.current = filtrosIniciaisCondicional.status
          setStatus(filtrosIniciaisCondicional.status)
          setEmissao(null)
          setConclusao(null)
          setChaveEmissao((c) => c + 1)
          setPresetConclusao((p) => ({ preset: 'none', chave: p.chave + 1 }))
          setPorVez('75')
          // the picker chooses the current store only once, so the reset makes that choice again
          setEmpresas((escolhaAutomatica('multiplo', [], opcoesEmpresa, empresaAtual()) as number[] | null) ?? [])
        }}
        showPinnedFooter
        customPinnedBottomRowData={linhaFixa}
        refetchRef={recarregar}
        getRowId={(l) => String(l.id)}
        headerExtra={
          <Button variant="outline" size="sm" title={t(k('clientesDica'))} onClick={() => void navegar({ to: '/condicional/clientes' })} data-testid="botao-clientes-condicional">
            {t(k('clientes'))}
          </Button>
        }
        extraActions={[
          {
            label: t(k('devolver')),
            icon: <Undo2 />,
            disabled: !selecionada?.cliente_id,
            onClick: () => selecionada?.cliente_id && setDevolucao({ id: Number(selecionada.cliente_id), nome: nomeDoCliente(selecionada) }),
          },
          {
            label: t(k('gerarDocumento')),
            icon: <FileCheck2 />,
            disabled: !podeGerarDocumento(selecionada),
            onClick: () => selecionada && podeGerarDocumento(selecionada) && setDocumento(selecionada.id),
          },
          {
            label: t(k('analise')),
            icon: <FileSearch />,
            disabled: !selecionada?.cliente_id,
            onClick: () => selecionada?.cliente_id && setAnalise({ id: Number(selecionada.cliente_id), nome: String(selecionada.cli_nome ?? '') }),
          },
        ]}
        primaryFiltersBelow={
          resumo.atrasadas > 0 ? (
            <span className="inline-flex rounded-md bg-warning/20 px-2 py-1 text-xs font-medium text-warning" data-testid="selo-atrasadas">
              {t(k('emAtraso'), { count: resumo.atrasadas, value: moeda.formatCurrency(resumo.pendenteAtrasado) })}
            </span>
          ) : null
        }
        footerExtra={
          <label className="flex items-center gap-2 text-xs text-muted-foreground">
            {t(k('porVez'))}
            <select className="h-7 rounded-md border bg-background px-1 text-xs" value={porVez} onChange={(e) => setPorVez(e.target.value)} data-por-vez="">
              {opcoesPorVez.map((v) => (
                <option key={v} value={v}>
                  {v === '99999' ? t(k('todos')) : v}
                </option>
              ))}
            </select>
          </label>
        }
      />
      <NovaCondicional
        open={nova}
        onClose={() => setNova(false)}
        onCreated={(id) => {
          recarregar.current?.()
          abrir({ id } as Linha)
        }}
      />
      <DialogoPecasPendentes
        open={devolucao !== null}
        onClose={() => setDevolucao(null)}
        clienteId={devolucao?.id ?? null}
        clienteNome={devolucao?.nome}
        finalidade="devolver"
        onDone={() => recarregar.current?.()}
      />
      <DialogoDocumentoFiscal
        condicionalId={documento}
        empresaId={grupo[0] ?? null}
        aoFechar={() => setDocumento(null)}
        aoGerar={() => {
          setDocumento(null)
          recarregar.current?.()
        }}
      />
      <DialogoAnalisePendentes
        cliente={analise}
        aoFechar={() => setAnalise(null)}
        aoGerar={async (escolha) => {
          const c = analise
          setAnalise(null)
          if (!c) return
          try {
            setPdf({ url: await condicionalService.pdfPendencias(c.id, escolha), titulo: t(k('pdfTitulo')) })
          } catch (e) {
            toast.error(textoDoErro(e, t(k('erroPdfPendencias'))))
          }
        }}
      />
      {pdf && <VisualizadorPdf url={pdf.url} titulo={pdf.titulo} aoFechar={() => setPdf(null)} />}
    </div>
  )
}
