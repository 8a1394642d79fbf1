// The grid columns of each history tab: headers, fields and how each cell reads. The
// totals row shows only its sums and its count; every other cell of it stays blank.
import type { ICellRendererParams, ValueFormatterParams } from 'ag-grid-community'
import { FileCheck2 } from 'lucide-react'
import type { ReactNode } from 'react'
import { formatarData } from '../../../shell/datas'
import { t } from '../../../shell/i18n'
import type { ColunaLista } from '../../../shell/listas/tipos'
import { juntarClasses } from '../../../shell/ui'
import type { Moeda } from '../../../shell/useCurrency'
import { comparar } from '../../../venda/contas'
import {
  aproveitamentoDaLinha,
  capitalizado,
  ehRodape,
  rotuloDocumento,
  situacaoOrcamento,
  situacoesVale,
  type ChaveAba,
  type Linha,
} from './abasHistorico'

type Col = ColunaLista<Linha>
type Fmt = ValueFormatterParams<Linha>
type Cel = ICellRendererParams<Linha>

export type Tom = 'success' | 'warning' | 'destructive' | 'muted' | 'primary' | 'accent'

export const classesDoTom: Record<Tom, string> = {
  success: 'border-success/30 bg-success/10 text-success',
  warning: 'border-warning/40 bg-warning/10 text-warning',
  destructive: 'border-destructive/30 bg-destructive/10 text-destructive',
  muted: 'border-border bg-muted text-muted-foreground',
  primary: 'border-primary/30 bg-primary/10 text-primary',
  accent: 'border-accent-foreground/20 bg-accent text-accent-foreground',
}

export function Selo({ tom, children, titulo }: { tom: Tom; children: ReactNode; titulo?: string }) {
  return (
    <span title={titulo} className={juntarClasses('inline-flex items-center whitespace-nowrap rounded-md border px-1.5 py-0 text-xs font-semibold leading-5', classesDoTom[tom])}>
      {children}
    </span>
  )
}

const rodape = (p: { data?: Linha | null }) => ehRodape(p.data)

// The back office's own consignment statuses are translated; one it adds later shows as it came.
const statusCondicional = (status: string): string => t(`historico.statusCondicional.${status.toLowerCase()}`, capitalizado(status))

const data = (campo: string, cabecalho: string, extra: Partial<Col> = {}): Col => ({
  field: campo,
  headerName: cabecalho,
  width: 130,
  valueFormatter: (p: Fmt) => (rodape(p) ? '' : formatarData(p.value as string) || '—'),
  ...extra,
})

const texto = (campo: string, cabecalho: string, minimo = 130, extra: Partial<Col> = {}): Col => ({ field: campo, headerName: cabecalho, minWidth: minimo, flex: 1, ...extra })

export interface AcoesDasColunas {
  /** The actions cell of a row; none on the totals row. */
  acoes: (aba: ChaveAba, linha: Linha) => ReactNode
  larguraAcoes: (aba: ChaveAba) => number
  hoje: () => string
}

export function colunasDasAbas(moeda: Pick<Moeda, 'formatCurrency'>, a: AcoesDasColunas): Record<ChaveAba, Col[]> {
  const porAba = definir(moeda, a)
  // the history's grids sort and resize; they offer no column filters
  for (const chave of Object.keys(porAba) as ChaveAba[]) porAba[chave] = porAba[chave].map((c) => ({ ...c, filter: false }))
  return porAba
}

function definir(moeda: Pick<Moeda, 'formatCurrency'>, a: AcoesDasColunas): Record<ChaveAba, Col[]> {
  const dinheiro = (campo: string, cabecalho: string, extra: Partial<Col> = {}): Col => ({
    field: campo,
    headerName: cabecalho,
    width: 128,
    type: 'rightAligned',
    valueFormatter: (p: Fmt) => (p.value === null || p.value === undefined || p.value === '' ? '' : moeda.formatCurrency(p.value as string)),
    ...extra,
  })
  // pending amounts: a dash for nothing
  const dinheiroOuTraco = (campo: string, cabecalho: string): Col =>
    dinheiro(campo, cabecalho, {
      valueFormatter: (p: Fmt) => (comparar(p.value, '0') === 0 ? '—' : moeda.formatCurrency(p.value as string)),
      cellClass: (p) => (comparar(p.value, '0') > 0 && !rodape(p) ? 'text-destructive' : ''),
    })
  const negrito = { cellClass: 'font-semibold' }
  const acoes = (aba: ChaveAba): Col => ({
    colId: 'acoes',
    headerName: '',
    configLabel: t('historico.colunas.acoes'),
    width: a.larguraAcoes(aba),
    pinned: 'right',
    sortable: false,
    resizable: false,
    cellRenderer: (p: Cel) => (rodape(p) || !p.data ? null : a.acoes(aba, p.data)),
  })
  const documento: Col = texto('documento', t('historico.colunas.documento'), 120, {
    valueGetter: (p) => (p.data && !rodape(p) ? rotuloDocumento(p.data) : ''),
  })
  const parcela: Col = {
    field: 'parcela',
    headerName: t('historico.colunas.parcela'),
    width: 100,
    valueFormatter: (p: Fmt) => {
      if (rodape(p) || p.value === null || p.value === undefined || p.value === '') return ''
      const de = p.data?.parcela_de
      return `${p.value}/${de === null || de === undefined || de === '' ? '—' : de}`
    },
  }

  const venda: Col = {
    field: 'id',
    headerName: t('historico.colunas.venda'),
    configLabel: t('historico.colunas.vendaId'),
    width: 108,
    cellRenderer: (p: Cel) => {
      if (rodape(p) || !p.data) return null
      const fiscal = p.data.docfiscal !== null && p.data.docfiscal !== undefined && p.data.docfiscal !== ''
      return (
        <span className="inline-flex items-center gap-1">
          {String(p.value ?? '')}
          {fiscal ? (
            <span data-marca-fiscal="" title={p.data.message ? String(p.data.message) : undefined}>
              <FileCheck2 className="size-3.5 text-primary" aria-label={t('historico.colunas.documentoFiscal')} />
            </span>
          ) : null}
        </span>
      )
    },
  }
  const documentoVenda: Col = texto('documento', t('historico.colunas.documento'), 120, {
    flex: undefined,
    width: 124,
    valueGetter: (p) => {
      if (!p.data || rodape(p)) return ''
      const serie = String(p.data.serie ?? '').trim()
      const doc = String(p.data.documento ?? '').trim()
      return serie ? (doc ? `${serie}/${doc}` : '') : doc
    },
  })

  return {
    vendas: [
      venda,
      documentoVenda,
      data('data_emissao', t('historico.colunas.emissao')),
      texto('n_unidade', t('historico.colunas.loja')),
      texto('n_vendedor', t('historico.colunas.vendedor'), 160),
      texto('n_prazo', t('historico.colunas.prazo')),
      dinheiro('total_produtos', t('historico.colunas.produtos')),
      dinheiro('total_nota', t('historico.colunas.total'), negrito),
      acoes('vendas'),
    ],
    orcamento: [
      venda,
      documentoVenda,
      data('data_emissao', t('historico.colunas.emissao')),
      data('orcamento_validade', t('historico.colunas.validoAte'), { valueFormatter: (p: Fmt) => (rodape(p) ? '' : formatarData(String(p.value ?? '').slice(0, 10)) || '—') }),
      texto('n_unidade', t('historico.colunas.loja')),
      texto('n_vendedor', t('historico.colunas.vendedor'), 160),
      texto('n_prazo', t('historico.colunas.prazo')),
      dinheiro('total_nota', t('historico.colunas.total'), negrito),
      {
        colId: 'situacao',
        headerName: t('historico.colunas.situacao'),
        width: 124,
        valueGetter: (p) => (p.data && !rodape(p) ? situacaoOrcamento(p.data, a.hoje()) : ''),
        cellRenderer: (p: Cel) => {
          if (!p.value) return null
          const tom: Record<string, Tom> = { ganho: 'success', cancelado: 'muted', vencido: 'destructive', aberto: 'primary' }
          return <Selo tom={tom[String(p.value)] ?? 'muted'}>{t(`historico.situacaoOrcamento.${String(p.value)}`)}</Selo>
        },
      },
      acoes('orcamento'),
    ],
    condicional: [
      { field: 'id', headerName: t('historico.colunas.numero'), width: 80, valueFormatter: (p: Fmt) => (rodape(p) ? '' : String(p.value ?? '')) },
      data('data_emissao', t('historico.colunas.emissao')),
      {
        field: 'n_operacao',
        headerName: t('historico.colunas.operacao'),
        width: 140,
        cellRenderer: (p: Cel) => (rodape(p) || !p.value ? null : <Selo tom={/reserva/i.test(String(p.value)) ? 'accent' : 'primary'}>{String(p.value)}</Selo>),
      },
      {
        field: 'status',
        headerName: t('historico.colunas.status'),
        width: 128,
        cellRenderer: (p: Cel) => (rodape(p) || !p.value ? null : <Selo tom="muted">{statusCondicional(String(p.value))}</Selo>),
      },
      {
        colId: 'atraso',
        headerName: t('historico.colunas.atraso'),
        width: 150,
        sortable: false,
        cellRenderer: (p: Cel) => {
          if (rodape(p) || !p.data) return null
          if (p.data.em_atraso !== true) return '—'
          const dias = Number(p.data.dias_em_atraso ?? 0)
          const limite = p.data.data_limite_conclusao ? t('historico.celulas.conclusaoAte', { data: formatarData(p.data.data_limite_conclusao as string) }) : undefined
          return (
            <Selo tom="destructive" titulo={limite}>
              {dias > 0 ? t('historico.celulas.diasEmAtraso', { dias }) : t('historico.celulas.emAtraso')}
            </Selo>
          )
        },
      },
      data('data_conclusao', t('historico.colunas.conclusao')),
      texto('vend_nome', t('historico.colunas.vendedor'), 160),
      texto('nomeresumido', t('historico.colunas.loja')),
      dinheiroOuTracoPositivo('total_pendente', t('historico.colunas.pendente')),
      dinheiroOuTracoPositivo('total_devolvido', t('historico.colunas.devolvido')),
      dinheiroOuTracoPositivo('total_vendido', t('historico.colunas.faturado')),
      { field: 'aproveitamento', headerName: '%', width: 90, type: 'rightAligned', valueFormatter: (p: Fmt) => (rodape(p) || !p.data ? '' : aproveitamentoDaLinha(p.data)) },
      acoes('condicional'),
    ],
    aberto: [
      documento,
      parcela,
      data('vencimento', t('historico.colunas.vencimento')),
      {
        field: 'dias_atraso',
        headerName: t('historico.colunas.atraso'),
        width: 90,
        valueFormatter: (p: Fmt) => (rodape(p) ? '' : Number(p.value) > 0 ? t('historico.celulas.dias', { dias: p.value }) : '—'),
        cellClass: (p) => (Number(p.value) > 0 && !rodape(p) ? 'text-destructive' : ''),
      },
      texto('n_meio_pagamento', t('historico.colunas.meioPagamento'), 140),
      texto('n_carteira', t('historico.colunas.carteira'), 150),
      texto('n_unidade', t('historico.colunas.loja')),
      dinheiro('valor', t('historico.colunas.valor'), negrito),
      acoes('aberto'),
    ],
    liquidadas: [
      data('vencimento', t('historico.colunas.vencimento')),
      data('pagamento', t('historico.colunas.pagamento')),
      documento,
      parcela,
      texto('operacao', t('historico.colunas.operacao')),
      dinheiro('valor_original', t('historico.colunas.valor')),
      dinheiro('valor_juros', t('historico.colunas.juros'), { width: 112 }),
      dinheiro('valor_multa', t('historico.colunas.multa'), { width: 112 }),
      dinheiro('valor_desconto', t('historico.colunas.desconto'), { width: 120 }),
      dinheiro('valor_pagar', t('historico.colunas.aPagar')),
      dinheiro('valor_pago', t('historico.colunas.pago')),
      dinheiroOuTraco('valor_pendente', t('historico.colunas.pendente')),
      acoes('liquidadas'),
    ],
    devolucao: [
      { field: 'id', headerName: t('historico.colunas.numero'), width: 80, valueFormatter: (p: Fmt) => (rodape(p) ? '' : String(p.value ?? '')) },
      data('data_emissao', t('historico.colunas.emissao')),
      texto('n_empresa_venda', t('historico.colunas.lojaVenda'), 150),
      texto('n_empresa_devolucao', t('historico.colunas.lojaDevolucao'), 160),
      texto('n_vendedor', t('historico.colunas.vendedor'), 160),
      texto('n_operador', t('historico.colunas.operador'), 150),
      dinheiro('total_devolucao', t('historico.colunas.total'), negrito),
      {
        colId: 'vale',
        headerName: t('historico.colunas.vale'),
        width: 112,
        valueGetter: (p) => (p.data && !rodape(p) ? t(p.data.vale_gerado ? 'historico.celulas.valeGerado' : 'historico.celulas.semVale') : ''),
        cellRenderer: (p: Cel) => (!p.value || !p.data ? null : <Selo tom={p.data.vale_gerado ? 'success' : 'muted'}>{String(p.value)}</Selo>),
      },
      acoes('devolucao'),
    ],
    vale_credito: [
      { colId: 'codigo', headerName: t('historico.colunas.codigo'), width: 104, valueGetter: (p) => (p.data && !rodape(p) ? String(p.data.codigooff ?? p.data.id ?? '') : '') },
      data('dataemissao', t('historico.colunas.emissao')),
      texto('referente', t('historico.colunas.referente'), 170),
      texto('n_unidade', t('historico.colunas.loja')),
      data('data_uso', t('historico.colunas.uso')),
      dinheiro('valor', t('historico.colunas.valor'), negrito),
      {
        field: 'status',
        headerName: t('historico.colunas.situacao'),
        width: 124,
        cellRenderer: (p: Cel) => {
          if (rodape(p) || p.value === null || p.value === undefined) return null
          const s = situacoesVale[String(p.value).toUpperCase()]
          return s ? <Selo tom={s.tom}>{t(s.rotulo)}</Selo> : String(p.value)
        },
      },
      acoes('vale_credito'),
    ],
  }

  function dinheiroOuTracoPositivo(campo: string, cabecalho: string): Col {
    return dinheiro(campo, cabecalho, { valueFormatter: (p: Fmt) => (rodape(p) ? moeda.formatCurrency(p.value as string) : comparar(p.value, '0') === 0 ? '—' : moeda.formatCurrency(p.value as string)) })
  }
}
