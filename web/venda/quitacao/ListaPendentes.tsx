// The pending cash sales of the company, for the cashier of the open register: search,
// several rows chosen by clicking, "Quitar" (F6) opening the closing panel over the
// chosen rows of one customer, and each row's view and print actions.
import { Eye } from 'lucide-react'
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, VisualizadorPdf } from '../../impressao/servico'
import { useReimpressaoDavA4 } from '../../impressao/a4'
import { useTraducao } from '../../shell/i18n'
import { ListarCrudDefault, type ColunaLista, type FiltroLista, type ServicoLista } from '../../shell/listas'
import { Badge, Button, Kbd, Tooltip, TooltipContent, TooltipTrigger, overlayAberto, toast } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import type { VendaCupom } from '../../impressao/cupons'
import { VisualizarVendaDialog, vendaConsultaService } from '../consulta'
import { PainelFechamento } from '../fechamento/painel/PainelFechamento'
import { quitacaoService, type PendenteQuitacao } from './quitacaoService'
import { ehOrdemDeServico, escolhidasQueFicam, filtrarPendentes, formatosDeImpressao, idDaPendente, recusaDaEscolha, temVenda, totalDosPendentes } from './regrasQuitacao'
import { useQuitacao } from './useQuitacao'

type Linha = PendenteQuitacao & Record<string, unknown>

const traco = (v: unknown) => (v === null || v === undefined || String(v).trim() === '' ? '—' : String(v))

/** The list's service: one fetch at start and on refresh; a new search only filters what came. */
function servicoDaLista(): ServicoLista<Linha> {
  let cache: { linhas: Linha[]; pesquisa: string } | null = null
  return {
    async listar(corpo) {
      const pesquisa = String((corpo as { pesquisa?: unknown })?.pesquisa ?? '')
      if (!cache || cache.pesquisa === pesquisa) cache = { linhas: (await quitacaoService.listar()) as Linha[], pesquisa }
      else cache.pesquisa = pesquisa
      return filtrarPendentes(cache.linhas, pesquisa)
    },
  }
}

export function ListaPendentes({ caixaId }: { caixaId: number }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const datas = useDataEmpresa()
  const recarregar = useRef<(() => void) | null>(null)
  const [escolhidas, setEscolhidas] = useState<Linha[]>([])
  const [visiveis, setVisiveis] = useState<Linha[]>([])
  const [pdf, setPdf] = useState<string | null>(null)
  const [vendo, setVendo] = useState<number | null>(null)
  const dados = useMemo(servicoDaLista, [])
  const reimpressao = useReimpressaoDavA4()
  const q = useQuitacao(caixaId, () => recarregar.current?.())

  const quitar = useCallback(() => {
    const recusa = recusaDaEscolha(escolhidas)
    if (recusa === 'nenhum') return void toast.warning(t('quitacao.selecione'))
    if (recusa === 'clientesDiferentes') return void toast.warning(t('quitacao.mesmoCliente'))
    q.abrir(escolhidas)
  }, [escolhidas, q, t])

  const quitarRef = useRef(quitar)
  quitarRef.current = quitar
  const abertoRef = useRef(q.aberto)
  abertoRef.current = q.aberto
  useLayoutEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key !== 'F6' || abertoRef.current || overlayAberto()) return
      e.preventDefault()
      quitarRef.current()
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [])

  const visualizar = useCallback(
    (l: Linha) => {
      if (!temVenda(l)) return void toast.warning(t('quitacao.selecione'))
      setVendo(Number(l.venda_id))
    },
    [t],
  )

  const imprimir = useCallback(
    async (l: Linha, formato: FormatoImpressao) => {
      if (!temVenda(l)) return void toast.warning(t('quitacao.selecione'))
      const id = Number(l.venda_id)
      try {
        if (l.docfiscal) setPdf(await vendaConsultaService.getOrderPdf(id, 'danfe', 'a4'))
        else await reimpressao.imprimir((await vendaConsultaService.getOrderViewData(id)) as unknown as VendaCupom, formato === 'termica' ? 'termica' : 'a4')
      } catch (e) {
        toast.error(textoDoErro(e, t('common.error')))
      }
    },
    [reimpressao, t],
  )

  const colunas = useMemo<ColunaLista<Linha>[]>(
    () => [
      {
        field: 'operacao_id',
        headerName: t('quitacao.lista.id'),
        configLabel: t('quitacao.lista.id'),
        width: 140,
        sort: 'desc',
        cellRenderer: (x: { data?: Linha; node?: { rowPinned?: unknown } }) => {
          const l = x.data
          if (!l) return null
          if (x.node?.rowPinned) return <span className="font-semibold">{t('quitacao.lista.total')}</span>
          return (
            <span className="flex items-center gap-1">
              <span className="tabular-nums">{l.operacao_id}</span>
              {ehOrdemDeServico(l) ? <Badge variant="secondary">{t('quitacao.lista.os')}</Badge> : null}
              {l.docfiscal ? (
                <Tooltip>
                  <TooltipTrigger asChild>
                    <Badge data-testid="selo-fiscal">{traco(l.fiscal_modelo)}</Badge>
                  </TooltipTrigger>
                  {l.message ? <TooltipContent>{l.message}</TooltipContent> : null}
                </Tooltip>
              ) : null}
            </span>
          )
        },
      },
      {
        field: 'data_emissao',
        headerName: t('quitacao.lista.emissao'),
        configLabel: t('quitacao.lista.emissao'),
        width: 165,
        valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (x.node?.rowPinned ? '' : datas.formatarDataHora(x.value as string)),
      },
      { field: 'n_cliente', headerName: t('quitacao.lista.cliente'), configLabel: t('quitacao.lista.cliente'), flex: 1, minWidth: 160 },
      {
        field: 'n_vendedor',
        headerName: t('quitacao.lista.vendedor'),
        configLabel: t('quitacao.lista.vendedor'),
        width: 170,
        valueFormatter: (x: { value: unknown; node?: { rowPinned?: unknown } | null }) => (x.node?.rowPinned ? '' : traco(x.value)),
      },
      { field: 'documento', headerName: t('quitacao.lista.documento'), configLabel: t('quitacao.lista.documento'), width: 140 },
      {
        colId: 'pagamento',
        headerName: t('quitacao.lista.pagamento'),
        configLabel: t('quitacao.lista.pagamento'),
        width: 215,
        valueGetter: (x: { data?: Linha }) =>
          [x.data?.n_pagamento, x.data?.n_meio_pagamento].filter((v) => v !== null && v !== undefined && String(v).trim() !== '').join(' · '),
      },
      {
        field: 'valor',
        headerName: t('quitacao.lista.valor'),
        configLabel: t('quitacao.lista.valor'),
        width: 120,
        type: 'rightAligned',
        valueFormatter: (x: { value: unknown }) => moeda.formatCurrency(x.value as string),
      },
      {
        colId: 'acoes',
        headerName: t('quitacao.lista.acoes'),
        configLabel: t('quitacao.lista.acoes'),
        width: 140,
        sortable: false,
        filter: false,
        cellRenderer: (x: { data?: Linha; node?: { rowPinned?: unknown } }) => {
          const l = x.data
          if (!l || x.node?.rowPinned) return null
          return (
            <span className="flex items-center gap-1" data-acoes-linha={l.operacao_id}>
              <Button variant="ghost" size="icon" title={t('quitacao.lista.visualizar')} aria-label={t('quitacao.lista.visualizar')} onClick={() => visualizar(l)}>
                <Eye />
              </Button>
              <EscolhaFormatoImpressao compacto rotulo={t('quitacao.lista.imprimir')} opcoes={formatosDeImpressao(l)} aoEscolher={(f) => void imprimir(l, f)} />
            </span>
          )
        },
      },
    ],
    [t, moeda, datas, visualizar, imprimir],
  )

  const filtros = useMemo<FiltroLista[]>(
    () => [{ key: 'pesquisa', label: t('quitacao.lista.pesquisar'), placeholder: t('quitacao.lista.pesquisarDica'), type: 'text', primary: true, grow: true }],
    [t],
  )

  const totalEscolhido = totalDosPendentes(escolhidas)
  const rodape = useMemo(() => [{ operacao_id: 0, valor: totalDosPendentes(visiveis), cliente_id: null } as unknown as Linha], [visiveis])

  return (
    <>
      <ListarCrudDefault<Linha>
        titleKey="quitacao.lista"
        gridName="pendentesList"
        allColumns={colunas}
        filters={filtros}
        dados={dados}
        buildBody={(v) => ({ pesquisa: v.pesquisa ?? '' })}
        initialFilterValues={{ pesquisa: '' }}
        focusFilterKey="pesquisa"
        showDateFilters={false}
        hideNew
        hideEdit
        hideInactivate
        hideOptions
        rowSelection="multiple"
        rowMultiSelectWithClick
        getRowId={idDaPendente}
        onSelectedRowChange={(_l, linhas) => setEscolhidas(linhas)}
        onDataLoaded={(linhas) => {
          setVisiveis(linhas)
          setEscolhidas((atuais) => escolhidasQueFicam(atuais, linhas))
        }}
        refetchRef={recarregar}
        showPinnedFooter
        customPinnedBottomRowData={rodape}
        headerExtra={
          <Button onClick={quitar} data-testid="quitar">
            {t('quitacao.quitar')}
            <span className="tabular-nums" data-testid="quitar-resumo">
              {escolhidas.length} · {moeda.formatCurrency(totalEscolhido)}
            </span>
            <Kbd variant="on-primary">F6</Kbd>
          </Button>
        }
      />
      <PainelFechamento f={q.fechamento} />
      {reimpressao.dialogo}
      <VisualizarVendaDialog open={vendo !== null} vendaId={vendo} onClose={() => setVendo(null)} />
      {pdf ? <VisualizadorPdf url={pdf} titulo={t('quitacao.lista.imprimirComprovante')} aoFechar={() => setPdf(null)} /> : null}
    </>
  )
}
