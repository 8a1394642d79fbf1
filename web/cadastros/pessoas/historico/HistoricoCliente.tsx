// One person's documents as the back office holds them, over the whole window: a tab per
// kind of document, each with its own period and filters, a grid with totals, the
// document's detail and prints from its row, and the list as a spreadsheet or a PDF.
// Every list is read again on each visit; only the grids' layouts are written back.
import { AnimatePresence } from 'framer-motion'
import type { GridApi } from 'ag-grid-community'
import { ArrowLeft, Eye, FileSpreadsheet, FileText, Loader2, MoreVertical, Receipt, RefreshCw, Repeat2, Settings2, Users } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react'
import { empresaStore } from '../../../dados/empresa'
import { textoDoErro } from '../../../dados/sql'
import { useReimpressaoDavA4 } from '../../../impressao/a4'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../../impressao/servico'
import { aoSalvarArquivo } from '../../../shell/arquivoSalvo'
import { hojeIso } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { DialogoConfigGrade } from '../../../shell/listas/DialogoConfigGrade'
import { GradeLista } from '../../../shell/listas/GradeLista'
import {
  Button,
  DateRangeFilter,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  Input,
  Kbd,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  intervaloDoPreset,
  juntarClasses,
  toast,
  type IntervaloDatas,
} from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { condicionalService, useCupomCondicional, VisualizarCondicionalDialog } from '../../../venda/condicional'
import { VisualizarVendaDialog, vendaConsultaService } from '../../../venda/consulta'
import { DialogoDetalheDevolucao, devolucaoService, useImpressaoDevolucao } from '../../../venda/devolucao'
import { contaFinanceiraService, useImpressaoPagamento } from '../../../venda/financeiro'
import { DialogoValeCredito, useImpressaoDoVale, valeCreditoService, type ValeCredito } from '../../../venda/vales'
import { PainelTelaCheia } from '../perfil/PainelTelaCheia'
import { BaixaDetalheModal, TituloDetalheModal } from '../titulos'
import {
  abaDe,
  abasPermitidas,
  chaveDeCarga,
  filtrosDaAba,
  formatosDaAba,
  idFiscalDaVenda,
  linhaDeRodape,
  precisaDataInicial,
  rotuloDocumento,
  situacoesOrcamento,
  type ChaveAba,
  type Linha,
  type SituacaoFiltro,
} from './abasHistorico'
import { colunasDasAbas } from './colunasHistorico'
import { historicoClienteService } from './historicoClienteService'
import { ResumoCondicionais, DialogoPendencias } from './ResumoCondicionais'
import { useColunasPersistidas, type ColunasPersistidas } from './useColunasPersistidas'
import { useAtual } from '../../../shell/useAtual'

export interface HistoricoClienteProps {
  pessoaId: number
  pessoaNome: string
  onClose: () => void
  onTrocar?: () => void
  onConverterOrcamento?: (id: number, documento: string) => void
  convertendoOrcamento?: boolean
}

const chaves: ChaveAba[] = ['vendas', 'orcamento', 'condicional', 'aberto', 'liquidadas', 'devolucao', 'vale_credito']
const todas = <T,>(f: (c: ChaveAba) => T) => Object.fromEntries(chaves.map((c) => [c, f(c)])) as Record<ChaveAba, T>

const periodoPadrao = (aba: ChaveAba): IntervaloDatas => intervaloDoPreset(abaDe(aba).presetPadrao)

// the fallback texts of failures that bring no message of their own (translation keys)
const FALHA_LISTA = 'historico.falhas.lista'
const FALHA_DOCUMENTO = 'historico.falhas.documento'
const FALHA_PDF = 'historico.falhas.pdf'
const FALHA_PDF_LISTA = 'historico.falhas.pdfLista'
const FALHA_VENDA = 'historico.falhas.venda'

type Aberto =
  | { tipo: 'venda'; id: number }
  | { tipo: 'devolucao'; id: number }
  | { tipo: 'titulo'; id: number }
  | { tipo: 'baixa'; id: number }
  | { tipo: 'vale'; id: number }
  | { tipo: 'condicional'; id: number }
  | null

export function HistoricoCliente(props: HistoricoClienteProps) {
  return (
    <AnimatePresence>
      <Historico key={props.pessoaId} {...props} />
    </AnimatePresence>
  )
}

function Historico({ pessoaId, pessoaNome, onClose, onTrocar, onConverterOrcamento, convertendoOrcamento = false }: HistoricoClienteProps) {
  const { t, i18n } = useTraducao()
  const moeda = useCurrency()
  const abas = useMemo(() => abasPermitidas(pessoaId), [pessoaId])
  const [aba, setAba] = useState<ChaveAba>('vendas')
  const [visitadas, setVisitadas] = useState<ChaveAba[]>(['vendas'])
  const [linhas, setLinhas] = useState<Record<ChaveAba, Linha[]>>(() => todas(() => []))
  const [periodos, setPeriodos] = useState<Record<ChaveAba, IntervaloDatas>>(() => todas(periodoPadrao))
  const [produtos, setProdutos] = useState<{ vendas: string; orcamento: string }>({ vendas: '', orcamento: '' })
  const [situacao, setSituacao] = useState<SituacaoFiltro>('todos')
  const [carregando, setCarregando] = useState(false)
  const [ocupadoVendas, setOcupadoVendas] = useState(false)
  const [ocupado, setOcupado] = useState(false)
  const [selecionadaVenda, setSelecionadaVenda] = useState<Linha | null>(null)
  const [aberto, setAberto] = useState<Aberto>(null)
  const [pdf, setPdf] = useState<{ url: string; titulo: string } | null>(null)
  const [pendencias, setPendencias] = useState(false)
  const ultimaChave = useRef<string | null>(null)
  const pedido = useRef(0)
  const apis = useRef<Partial<Record<ChaveAba, GridApi<Linha>>>>({})
  const vivo = useRef(true)
  useEffect(
    () => () => {
      vivo.current = false
    },
    [],
  )

  const reimpressao = useReimpressaoDavA4()
  const pagamento = useImpressaoPagamento()
  const vales = useImpressaoDoVale()
  const { imprimirPorId: imprimirCondicionalPorId } = useCupomCondicional()
  const { imprimirPorId: imprimirDevolucaoPorId } = useImpressaoDevolucao()

  // ——— documents: one at a time, shown in the history's own viewer

  const abaRef = useAtual(aba)
  const produzir = useCallback(
    async (gerar: () => Promise<string>, falha: string) => {
      setOcupado(true)
      setPdf(null)
      try {
        const url = await gerar()
        if (vivo.current) setPdf({ url, titulo: t('historico.tituloPdf', { aba: t(abaDe(abaRef.current).rotulo), pessoa: pessoaNome }) })
      } catch (e) {
        if (vivo.current) toast.error(textoDoErro(e, t(falha)))
      } finally {
        if (vivo.current) setOcupado(false)
      }
    },
    [pessoaNome, t, abaRef],
  )

  const imprimirVenda = useCallback(
    async (id: number, formato: FormatoImpressao) => {
      setOcupadoVendas(true)
      try {
        const venda = await vendaConsultaService.getOrderViewData(id)
        await reimpressao.imprimir(venda, formato === 'termica' ? 'termica' : 'a4')
      } catch (e) {
        toast.error(textoDoErro(e, t(FALHA_VENDA)))
      } finally {
        if (vivo.current) setOcupadoVendas(false)
      }
    },
    [reimpressao, t],
  )

  const imprimir = useCallback(
    (chave: ChaveAba, linha: Linha, formato: FormatoImpressao) => {
      const id = Number(linha.id)
      switch (chave) {
        case 'vendas':
        case 'orcamento':
          return void imprimirVenda(id, formato)
        case 'condicional':
          if (formato === 'termica') return void imprimirCondicionalPorId(id)
          return void produzir(() => condicionalService.pdf(id, formato), FALHA_PDF)
        case 'aberto':
          return void produzir(() => contaFinanceiraService.extratoPdf(id), FALHA_DOCUMENTO)
        case 'liquidadas':
          if (formato === 'termica') return void pagamento.imprimirPorId(Number(linha.baixa_id), 'C')
          return void produzir(() => contaFinanceiraService.comprovanteBaixaPdf(Number(linha.baixa_id), 'C', formato), FALHA_DOCUMENTO)
        case 'devolucao':
          if (formato === 'termica') return void imprimirDevolucaoPorId(id)
          return void produzir(() => devolucaoService.pdf(id, formato), FALHA_DOCUMENTO)
        case 'vale_credito':
          if (formato === 'termica') return void vales.imprimirVale(linha as unknown as ValeCredito)
          return void produzir(() => valeCreditoService.pdf(id, formato), FALHA_DOCUMENTO)
      }
    },
    [imprimirVenda, produzir, pagamento, vales, imprimirCondicionalPorId, imprimirDevolucaoPorId],
  )

  // The detail a row opens; the consignments, whose view lives elsewhere, open nothing.
  const abrirLinha = useCallback((chave: ChaveAba, linha: Linha) => {
    if (chave === 'vendas' || chave === 'orcamento') setAberto({ tipo: 'venda', id: Number(linha.id) })
    else if (chave === 'devolucao') setAberto({ tipo: 'devolucao', id: Number(linha.id) })
    else if (chave === 'aberto') setAberto({ tipo: 'titulo', id: Number(linha.id) })
    else if (chave === 'liquidadas') setAberto({ tipo: 'baixa', id: Number(linha.baixa_id) })
    else if (chave === 'vale_credito') setAberto({ tipo: 'vale', id: Number(linha.id) })
    else if (chave === 'condicional') setAberto({ tipo: 'condicional', id: Number(linha.id) })
  }, [])

  // ——— columns

  const estado = useRef({ ocupado, ocupadoVendas, convertendoOrcamento, imprimir, abrirLinha, onConverterOrcamento })
  estado.current = { ocupado, ocupadoVendas, convertendoOrcamento, imprimir, abrirLinha, onConverterOrcamento }
  const converte = !!onConverterOrcamento
  const definicoes = useMemo(
    () =>
      colunasDasAbas(moeda, {
        hoje: hojeIso,
        larguraAcoes: (c) => (c === 'orcamento' && converte ? 128 : 96),
        acoes: (c, linha) => <AcoesDaLinha aba={c} linha={linha} estado={estado} />,
      }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the headers are read in the active language
    [moeda, converte, i18n.language],
  )
  const colunas: Record<ChaveAba, ColunasPersistidas<Linha>> = {
    vendas: useColunasPersistidas(abaDe('vendas').gridName, definicoes.vendas),
    orcamento: useColunasPersistidas(abaDe('orcamento').gridName, definicoes.orcamento),
    condicional: useColunasPersistidas(abaDe('condicional').gridName, definicoes.condicional),
    aberto: useColunasPersistidas(abaDe('aberto').gridName, definicoes.aberto),
    liquidadas: useColunasPersistidas(abaDe('liquidadas').gridName, definicoes.liquidadas),
    devolucao: useColunasPersistidas(abaDe('devolucao').gridName, definicoes.devolucao),
    vale_credito: useColunasPersistidas(abaDe('vale_credito').gridName, definicoes.vale_credito),
  }

  // ——— loading

  const carregar = useCallback(
    async (chave: ChaveAba, periodo: IntervaloDatas, produto: string, sit: SituacaoFiltro) => {
      if (precisaDataInicial(chave) && !periodo.dataInicio) {
        toast.warning(t('historico.informeDataInicial'))
        setLinhas((l) => ({ ...l, [chave]: [] }))
        return
      }
      const n = ++pedido.current
      setCarregando(true)
      try {
        const corpo = filtrosDaAba(chave, { periodo, produto, situacao: sit, empresas: empresaStore.empresasDoGrupo() })
        const lista = await historicoClienteService.listar(chave, pessoaId, corpo)
        if (n === pedido.current && vivo.current) setLinhas((l) => ({ ...l, [chave]: lista }))
      } catch (e) {
        if (n === pedido.current && vivo.current) toast.error(textoDoErro(e, t(FALHA_LISTA)))
      } finally {
        if (n === pedido.current && vivo.current) setCarregando(false)
      }
    },
    [pessoaId, t],
  )

  const produto = aba === 'vendas' || aba === 'orcamento' ? produtos[aba] : ''
  const periodo = periodos[aba]
  useEffect(() => {
    const chave = chaveDeCarga(aba, { periodo, produto, situacao })
    if (chave === ultimaChave.current) return
    ultimaChave.current = chave
    void carregar(aba, periodo, produto, situacao)
  }, [aba, periodo, produto, situacao, carregar])

  const atualizar = () => {
    ultimaChave.current = chaveDeCarga(aba, { periodo, produto, situacao })
    void carregar(aba, periodo, produto, situacao)
  }

  const mostrarAba = (chave: ChaveAba) => {
    if (chave === aba) return
    // each visit starts from the tab's own default period
    setPeriodos((p) => ({ ...p, [chave]: periodoPadrao(chave) }))
    setVisitadas((v) => (v.includes(chave) ? v : [...v, chave]))
    setAba(chave)
  }

  // ——— the menu

  const idFiscal = aba === 'vendas' ? idFiscalDaVenda(selecionadaVenda) : null
  const exportarCsv = () => {
    const api = apis.current[aba]
    if (!api) return
    // inside the program the host tells where the file went
    aoSalvarArquivo((r) => {
      if (!vivo.current) return
      if (r.salvo) toast.success(t('historico.planilhaSalva', { caminho: r.caminho }))
      else toast.error(r.erro ? t('historico.planilhaNaoSalvaErro', { erro: r.erro }) : t('historico.planilhaNaoSalva'))
    })
    api.exportDataAsCsv({ fileName: `${t(abaDe(aba).rotulo)} ${pessoaNome}.csv`, skipPinnedBottom: true })
  }
  const pdfDaLista = () => {
    const corpo = filtrosDaAba(aba, { periodo, produto, situacao, empresas: empresaStore.empresasDoGrupo() })
    void produzir(() => historicoClienteService.pdfDaLista(aba, pessoaId, corpo), FALHA_PDF_LISTA)
  }

  const teclas = onTrocar ? { F1: onTrocar } : undefined
  const atual = abaDe(aba)

  return (
    <PainelTelaCheia
      aoFechar={onClose}
      teclas={teclas}
      rotulo={t('historico.titulo')}
      animacao={{ initial: { opacity: 0 }, animate: { opacity: 1 }, exit: { opacity: 0 }, transition: { duration: 0.15 } }}
    >
      <header className="flex items-center gap-3 border-b px-4 py-3" data-historico-cabecalho="">
        <Button type="button" variant="ghost" size="icon" onClick={onClose} title={t('historico.voltar')} aria-label={t('historico.voltar')}>
          <ArrowLeft className="size-5" />
        </Button>
        <div className="min-w-0 flex-1">
          <h2 className="truncate text-lg font-semibold" data-historico-nome="">
            {pessoaNome}
          </h2>
          <p className="text-sm text-muted-foreground">{t('historico.titulo')}</p>
        </div>
        {onTrocar ? (
          <Button type="button" variant="outline" onClick={onTrocar} data-historico-trocar="">
            <Users className="size-4" />
            {t('checkout.historicoTrocarCliente')}
            <Kbd>F1</Kbd>
          </Button>
        ) : null}
      </header>

      <div className="flex flex-wrap items-center gap-1 border-b px-4 py-2" role="tablist" aria-label={t('historico.documentos')} data-historico-abas="">
        {abas.map((a) => (
          <Button
            key={a.chave}
            type="button"
            role="tab"
            size="sm"
            variant={a.chave === aba ? 'default' : 'ghost'}
            aria-selected={a.chave === aba}
            data-aba={a.chave}
            onClick={() => mostrarAba(a.chave)}
            data-foco-inicial={a.chave === aba ? '' : undefined}
          >
            {t(a.rotulo)}
          </Button>
        ))}
        <div className="ml-auto">
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button type="button" variant="outline" size="sm" data-historico-opcoes="">
                <MoreVertical className="size-4" />
                {t('historico.opcoes')}
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              <DropdownMenuItem onSelect={() => colunas[aba].openConfig()} data-opcao="colunas">
                <Settings2 className="size-4" />
                {t('historico.configurarColunas')}
              </DropdownMenuItem>
              {idFiscal !== null ? (
                <DropdownMenuItem
                  disabled={ocupado}
                  data-opcao="fiscal"
                  onSelect={() => void produzir(() => vendaConsultaService.getOrderPdf(idFiscal, 'danfe', 'a4'), FALHA_DOCUMENTO)}
                >
                  <Receipt className="size-4" />
                  {t('historico.imprimirFiscal')}
                </DropdownMenuItem>
              ) : null}
              <DropdownMenuItem disabled={carregando} onSelect={exportarCsv} data-opcao="csv">
                <FileSpreadsheet className="size-4" />
                {t('historico.listaPlanilha')}
              </DropdownMenuItem>
              {historicoClienteService.temPdfDaLista(aba) ? (
                <DropdownMenuItem disabled={ocupado || carregando} onSelect={pdfDaLista} data-opcao="pdf">
                  <FileText className="size-4" />
                  {t('historico.listaPdf')}
                </DropdownMenuItem>
              ) : null}
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      </div>

      <div className="flex flex-wrap items-center gap-3 px-4 py-2" data-historico-filtros="">
        {aba === 'vendas' || aba === 'orcamento' ? (
          <label className="flex items-center gap-2 text-sm">
            <span className="text-muted-foreground">{t('historico.produto')}</span>
            <FiltroProduto key={aba} aplicado={produtos[aba]} aoAplicar={(v) => setProdutos((p) => ({ ...p, [aba]: v }))} />
          </label>
        ) : null}
        {aba === 'orcamento' ? (
          <label className="flex items-center gap-2 text-sm">
            <span className="text-muted-foreground">{t('historico.situacao')}</span>
            <Select value={situacao} onValueChange={(v) => setSituacao(v as SituacaoFiltro)}>
              <SelectTrigger className="w-48" data-historico-situacao="">
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {situacoesOrcamento.map((s) => (
                  <SelectItem key={s.valor} value={s.valor}>
                    {t(s.rotulo)}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </label>
        ) : null}
        <div className="flex items-center gap-2 text-sm" data-historico-periodo="">
          <span className="text-muted-foreground">{t(atual.rotuloData)}</span>
          <DateRangeFilter key={aba} includeNone defaultPreset={atual.presetPadrao} onChange={(p) => setPeriodos((x) => ({ ...x, [aba]: p }))} />
        </div>
        <Button type="button" variant="outline" size="icon" title={t('historico.atualizar')} aria-label={t('historico.atualizar')} disabled={carregando} onClick={atualizar} data-historico-atualizar="">
          <RefreshCw className={juntarClasses('size-4', carregando && 'animate-spin')} />
        </Button>
      </div>

      <div className="flex min-h-0 flex-1 gap-3 px-4 pb-4">
        {visitadas.map((chave) => {
          const c = colunas[chave]
          const visivel = chave === aba
          const rodape = linhaDeRodape(chave, linhas[chave])
          return (
            <div key={chave} className={juntarClasses('min-h-0 min-w-0 flex-1', !visivel && 'hidden')} data-grade-aba={chave} data-linhas={linhas[chave].length}>
              {c.columns ? (
                <GradeLista<Linha>
                  colunas={c.columns}
                  linhas={linhas[chave]}
                  carregando={visivel && carregando}
                  selecao="single"
                  getRowId={(l) => (l.__rodape__ ? 'rodape' : chave === 'liquidadas' ? `${String(l.baixa_id)}-${String(l.id)}` : String(l.id))}
                  linhasFixasRodape={rodape ? [rodape] : undefined}
                  textoVazio={t(abaDe(chave).vazio)}
                  ajustarAoIniciar={!c.temOrdemSalva}
                  apiRef={{
                    get current() {
                      return apis.current[chave] ?? null
                    },
                    set current(a) {
                      if (a) apis.current[chave] = a
                    },
                  }}
                  aoPronta={c.onGridReady}
                  aoSelecionar={(sel) => chave === 'vendas' && setSelecionadaVenda(sel[0] ?? null)}
                  aoAbrir={(l) => abrirLinha(chave, l)}
                  aoMudarColunas={c.handleColumnChanged}
                />
              ) : (
                <div className="flex h-full items-center justify-center">
                  <Loader2 className="size-6 animate-spin text-muted-foreground" />
                </div>
              )}
            </div>
          )
        })}
        {aba === 'condicional' ? <ResumoCondicionais linhas={linhas.condicional} ocupado={ocupado} aoAnalisar={() => setPendencias(true)} /> : null}
      </div>

      <DialogoConfigGrade
        aberto={colunas[aba].configOpen}
        colunas={colunas[aba].orderedConfigColumns}
        aoFechar={() => colunas[aba].setConfigOpen(false)}
        aoSalvar={colunas[aba].handleSave}
      />
      <DialogoPendencias
        aberto={pendencias}
        pessoaNome={pessoaNome}
        aoCancelar={() => setPendencias(false)}
        aoGerar={(escolha) => {
          setPendencias(false)
          void produzir(() => condicionalService.pdfPendencias(pessoaId, escolha), FALHA_PDF)
        }}
      />
      <VisualizarVendaDialog open={aberto?.tipo === 'venda'} vendaId={aberto?.tipo === 'venda' ? aberto.id : null} onClose={() => setAberto(null)} />
      <DialogoDetalheDevolucao id={aberto?.tipo === 'devolucao' ? aberto.id : null} aoFechar={() => setAberto(null)} />
      <TituloDetalheModal open={aberto?.tipo === 'titulo'} onOpenChange={(a) => !a && setAberto(null)} financeId={aberto?.tipo === 'titulo' ? aberto.id : null} defaultPersonName={pessoaNome} />
      <BaixaDetalheModal TituloDetalhe={TituloDetalheModal} open={aberto?.tipo === 'baixa'} onOpenChange={(a) => !a && setAberto(null)} baixaId={aberto?.tipo === 'baixa' ? aberto.id : null} tipo="C" />
      <DialogoValeCredito valeId={aberto?.tipo === 'vale' ? aberto.id : null} aoFechar={() => setAberto(null)} />
      <VisualizarCondicionalDialog open={aberto?.tipo === 'condicional'} condicionalId={aberto?.tipo === 'condicional' ? aberto.id : null} onClose={() => setAberto(null)} />
      {pdf ? <VisualizadorPdf url={pdf.url} titulo={pdf.titulo} aoFechar={() => setPdf(null)} /> : null}
      {reimpressao.dialogo}
    </PainelTelaCheia>
  )
}

type EstadoDasAcoes = {
  current: {
    ocupado: boolean
    ocupadoVendas: boolean
    convertendoOrcamento: boolean
    imprimir: (aba: ChaveAba, linha: Linha, formato: FormatoImpressao) => void
    abrirLinha: (aba: ChaveAba, linha: Linha) => void
    onConverterOrcamento?: (id: number, documento: string) => void
  }
}

// the tabs whose rows open a detail, each with its own view
const verDaAba: readonly ChaveAba[] = ['vendas', 'orcamento', 'devolucao', 'condicional', 'aberto', 'liquidadas', 'vale_credito']

function AcoesDaLinha({ aba, linha, estado }: { aba: ChaveAba; linha: Linha; estado: EstadoDasAcoes }) {
  const { t } = useTraducao()
  const e = estado.current
  const ver = verDaAba.includes(aba) ? t(`historico.ver.${aba}`) : null
  const dasVendas = aba === 'vendas' || aba === 'orcamento'
  const converter = aba === 'orcamento' ? e.onConverterOrcamento : undefined
  const ganho = linha.orcamento_ganho === true
  return (
    <div className="flex h-full items-center justify-end gap-1" data-acoes-linha="">
      {ver ? (
        <IconeAcao titulo={ver} onClick={() => e.abrirLinha(aba, linha)} dado="ver">
          <Eye className="size-4" />
        </IconeAcao>
      ) : null}
      {converter ? (
        <IconeAcao titulo={ganho ? t('historico.jaConvertido') : t('historico.converter')} disabled={ganho || e.convertendoOrcamento} onClick={() => converter(Number(linha.id), rotuloDocumento(linha))} dado="converter">
          <Repeat2 className="size-4" />
        </IconeAcao>
      ) : null}
      <EscolhaFormatoImpressao compacto opcoes={formatosDaAba[aba]} desabilitado={dasVendas ? e.ocupadoVendas : e.ocupado} aoEscolher={(f) => e.imprimir(aba, linha, f)} />
    </div>
  )
}

function IconeAcao({ titulo, onClick, disabled, dado, children }: { titulo: string; onClick: () => void; disabled?: boolean; dado: string; children: ReactNode }) {
  // a disabled button shows no tooltip of its own, so the title sits on a wrapper
  return (
    <span title={titulo} className="inline-flex">
      <Button type="button" variant="ghost" size="icon" className="size-8" aria-label={titulo} disabled={disabled} onClick={onClick} data-acao={dado}>
        {children}
      </Button>
    </span>
  )
}

function FiltroProduto({ aplicado, aoAplicar }: { aplicado: string; aoAplicar: (v: string) => void }) {
  const { t } = useTraducao()
  const [texto, setTexto] = useState(aplicado)
  const aplicar = () => {
    const v = texto.trim()
    if (v !== aplicado) aoAplicar(v)
  }
  return (
    <Input
      className="h-8 w-56"
      value={texto}
      placeholder={t('historico.produtoPlaceholder')}
      title={t('historico.produtoDica')}
      data-historico-produto=""
      onChange={(ev) => setTexto(ev.target.value)}
      onBlur={aplicar}
      onKeyDown={(ev) => {
        if (ev.key !== 'Enter') return
        ev.preventDefault()
        aplicar()
      }}
    />
  )
}
