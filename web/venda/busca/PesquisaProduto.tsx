// The product search dialog of the sale and consignment screens: the list framework
// over the local product search, filtered by description (exact or by words), brand,
// reference and the advanced fields, in the terminal's storage and a chosen price table.
import { useEffect, useRef, useState } from 'react'
import { consultaProdutoService, exibeSaldo, juntarGrade, type FiltrosBuscaLocal, type LinhaBuscaLocal } from '../../cadastros/produtos'
import { pdvStore } from '../../dados/pdv'
import { config } from '../../shell/config'
import { useTraducao } from '../../shell/i18n'
import { ListarCrudDefault, type ColunaLista, type FiltroLista, type ValoresFiltro } from '../../shell/listas'
import { Dialog, DialogContent, DialogTitle, Input, juntarClasses } from '../../shell/ui'
import { comparar } from '../contas'

export interface PropsPesquisaProduto {
  open: boolean
  onClose: () => void
  onSelect: (linha: LinhaBuscaLocal) => void
  armazenamentoId?: number | null
  tabelaPrecoId?: number | null
  initialDescricao?: string
  onDescricaoChange?: (descricao: string) => void
}

interface BuscaLembrada {
  descricao: string
  exata: boolean
  campos: ValoresFiltro
}

type LinhaDaGrade = LinhaBuscaLocal & Record<string, unknown>

const CAMPOS = ['id', 'gtin', 'n_marca', 'n_grupo', 'n_subgrupo', 'referencia', 'n_colecao', 'ncm'] as const

const semSaldo = (l: LinhaDaGrade | undefined) => l !== undefined && l.saldo_gerencial !== null && comparar(l.saldo_gerencial, '0') <= 0

export function PesquisaProduto(p: PropsPesquisaProduto) {
  return (
    <Dialog open={p.open} onOpenChange={(v) => !v && p.onClose()}>
      <DialogContent semFechar className="flex h-[85vh] w-[95vw] max-w-none flex-col p-0" aria-describedby={undefined} data-testid="pesquisa-produto">
        {p.open ? <ConteudoDaPesquisa {...p} /> : null}
      </DialogContent>
    </Dialog>
  )
}

function ConteudoDaPesquisa({ onClose, onSelect, armazenamentoId, tabelaPrecoId, initialDescricao = '', onDescricaoChange }: PropsPesquisaProduto) {
  const { t } = useTraducao()
  const lembrada = useRef(config.historicoItens.obter<BuscaLembrada>()).current
  const [descricao, setDescricao] = useState(() => initialDescricao.trim() || lembrada?.descricao || '')
  const [exata, setExata] = useState(() => lembrada?.exata ?? false)
  const [semTabela, setSemTabela] = useState(false)
  const descricaoRef = useRef(descricao)
  descricaoRef.current = descricao
  const [tabelas, setTabelas] = useState<{ id: number; descricao: string }[] | null>(null)
  const pdv = pdvStore.atual()
  const mostraSaldo = exibeSaldo(pdv as { exibir_saldo?: unknown } | null)

  useEffect(() => {
    let vivo = true
    void consultaProdutoService
      .listasDeBuscaLocal()
      .then((l) => vivo && setTabelas(l.tabelas.filter((x) => x.ativo === null || x.ativo === undefined || Number(x.ativo) !== 0 || x.ativo === true)))
      .catch(() => vivo && setTabelas([]))
    return () => {
      vivo = false
    }
  }, [])

  if (tabelas === null)
    return (
      <div className="flex flex-1 items-center justify-center text-muted-foreground">
        <DialogTitle className="sr-only">{t('productSearchModal.title')}</DialogTitle>
        <span className="size-6 animate-spin rounded-full border-2 border-current border-t-transparent" data-testid="pesquisa-carregando" />
      </div>
    )

  const tabelaDoTerminal = Number(pdv?.tabela_preco_id)
  const tabelaInicial = tabelas.some((x) => x.id === tabelaDoTerminal) ? tabelaDoTerminal : tabelaPrecoId
  const iniciais: ValoresFiltro = { ...(lembrada?.campos ?? {}), ativo: 'true', tabela_preco_id: tabelaInicial ? String(tabelaInicial) : '' }

  const filtros: FiltroLista[] = [
    {
      key: 'descricao_exata',
      label: t('checkout.pesquisa.descricao'),
      type: 'custom',
      primary: true,
      grow: true,
      render: () => (
        <div className="flex items-center gap-1">
          <Input
            data-foco-inicial=""
            data-testid="pesquisa-descricao"
            value={descricao}
            placeholder={t('checkout.pesquisa.descricao')}
            onChange={(e) => setDescricao(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault()
                const celula = document.querySelector<HTMLElement>('[data-testid=pesquisa-produto] .ag-row[row-index="0"] .ag-cell')
                celula?.focus()
              }
            }}
          />
          <button
            type="button"
            data-testid="pesquisa-exata"
            aria-pressed={exata}
            title={exata ? t('checkout.pesquisa.exataLigada') : t('checkout.pesquisa.exataDesligada')}
            onClick={() => setExata((v) => !v)}
            className={juntarClasses('h-9 rounded-md border px-2 text-sm font-semibold', exata ? 'border-primary bg-primary text-primary-foreground' : 'text-muted-foreground')}
          >
            Aa
          </button>
        </div>
      ),
    },
    { key: 'n_marca', label: t('checkout.pesquisa.marca'), type: 'text', primary: true },
    { key: 'referencia', label: t('checkout.pesquisa.referencia'), type: 'text', primary: true },
    {
      key: 'tabela_preco_id',
      label: t('checkout.pesquisa.tabelaValor'),
      type: 'select',
      placeholder: t('checkout.pesquisa.selecioneTabela'),
      options: tabelas.map((x) => ({ value: String(x.id), label: x.descricao })),
    },
    { key: 'id', label: t('checkout.pesquisa.codigo'), type: 'text' },
    { key: 'gtin', label: 'GTIN', type: 'text' },
    { key: 'n_grupo', label: t('checkout.pesquisa.grupo'), type: 'text' },
    { key: 'n_subgrupo', label: t('checkout.pesquisa.subgrupo'), type: 'text' },
    { key: 'n_colecao', label: t('checkout.pesquisa.colecao'), type: 'text' },
    { key: 'ncm', label: 'NCM', type: 'text' },
  ]

  const vermelho = { 'text-destructive font-bold': (x: { data?: LinhaDaGrade }) => mostraSaldo && semSaldo(x.data) }
  // Columns share the dialog's width, so the prices and stock are in view at 1280 px.
  const col = (c: ColunaLista<LinhaDaGrade>): ColunaLista<LinhaDaGrade> => ({ cellClassRules: vermelho, flex: 1, minWidth: 90, ...c })
  const colunas: ColunaLista<LinhaDaGrade>[] = [
    col({ field: 'id', headerName: t('checkout.pesquisa.codigo'), configLabel: t('checkout.pesquisa.codigo'), flex: 0, width: 110 }),
    col({ field: 'descricao', headerName: t('checkout.pesquisa.descricao'), configLabel: t('checkout.pesquisa.descricao'), flex: 2, minWidth: 220 }),
    col({ colId: 'grade', headerName: t('checkout.pesquisa.grade'), configLabel: t('checkout.pesquisa.grade'), valueGetter: (x) => juntarGrade([x.data?.grade_1, x.data?.grade_2]) }),
    col({ field: 'referencia', headerName: t('checkout.pesquisa.referencia'), configLabel: t('checkout.pesquisa.referencia') }),
    col({ field: 'n_marca', headerName: t('checkout.pesquisa.marca'), configLabel: t('checkout.pesquisa.marca') }),
    col({ field: 'un', headerName: 'Un', configLabel: 'Un', flex: 0, width: 80 }),
    col({ field: 'gtin', headerName: 'GTIN', configLabel: 'GTIN', defaultVisible: false }),
    ...(mostraSaldo
      ? [
          col({ field: 'saldo_gerencial', headerName: t('checkout.pesquisa.saldo'), configLabel: t('checkout.pesquisa.saldoGerencial'), type: 'quantityColumn' }),
          col({ field: 'saldo_contabil', headerName: t('checkout.pesquisa.saldoContabil'), configLabel: t('checkout.pesquisa.saldoContabil'), type: 'quantityColumn', defaultVisible: false }),
        ]
      : []),
    col({ field: 'valor', headerName: t('checkout.pesquisa.valor'), configLabel: t('checkout.pesquisa.valor'), type: 'unitPriceColumn' }),
    col({ field: 'n_grupo', headerName: t('checkout.pesquisa.grupo'), configLabel: t('checkout.pesquisa.grupo'), defaultVisible: false }),
    col({ field: 'n_subgrupo', headerName: t('checkout.pesquisa.subgrupo'), configLabel: t('checkout.pesquisa.subgrupo'), defaultVisible: false }),
    col({ field: 'n_colecao', headerName: t('checkout.pesquisa.colecao'), configLabel: t('checkout.pesquisa.colecao'), defaultVisible: false }),
    col({ field: 'ncm', headerName: 'NCM', configLabel: 'NCM', defaultVisible: false }),
    col({ field: 'n_estoque', headerName: t('checkout.pesquisa.estoque'), configLabel: t('checkout.pesquisa.estoque'), defaultVisible: false }),
    col({ field: 'custo_medio', headerName: t('checkout.pesquisa.custoMedio'), configLabel: t('checkout.pesquisa.custoMedio'), type: 'unitPriceColumn', defaultVisible: false }),
  ]

  const corpo = (valores: ValoresFiltro): FiltrosBuscaLocal & { tipo_produto: string } => {
    const campos = Object.fromEntries(CAMPOS.map((k) => [k, (valores[k] ?? '').trim()]))
    config.historicoItens.lembrar<BuscaLembrada>({ descricao: descricaoRef.current, exata, campos: Object.fromEntries(CAMPOS.map((k) => [k, valores[k] ?? ''])) })
    setSemTabela(!valores.tabela_preco_id)
    const armazem = (pdv?.produtos_armazenamento_id as number | null | undefined) ?? armazenamentoId ?? ''
    return {
      ...campos,
      descricao: descricaoRef.current.trim(),
      tipo_produto: '',
      exata,
      ativo: [true],
      armazenamento_id: armazem as number,
      tabela_preco_id: valores.tabela_preco_id ? Number(valores.tabela_preco_id) : ('' as unknown as number),
    }
  }

  const escolher = (l: LinhaDaGrade) => {
    onDescricaoChange?.(descricaoRef.current)
    onSelect(l)
    onClose()
  }

  return (
    <div className="flex min-h-0 flex-1 flex-col overflow-hidden p-4">
      <DialogTitle className="sr-only">{t('productSearchModal.title')}</DialogTitle>
      <ListarCrudDefault<LinhaDaGrade>
        titleKey="productSearchModal"
        gridName="pdvProdutoBusca"
        allColumns={colunas}
        filters={filtros}
        initialFilterValues={iniciais}
        dados={{ listar: (c) => consultaProdutoService.buscaLocal().listar(c as FiltrosBuscaLocal) as Promise<LinhaDaGrade[]> }}
        buildBody={(v) => corpo(v)}
        primaryExtraSignature={descricao + '|' + String(exata)}
        getRowId={(l) => `${l.id}:${l.grade_1 ?? ''}:${l.grade_2 ?? ''}`}
        hideNew
        hideEdit
        hideInactivate
        hideOptions
        onRowDoubleClickOverride={escolher}
        onRowEnter={escolher}
        onResetFilters={() => {
          setDescricao('')
          setExata(false)
        }}
        primaryFiltersBelow={
          semTabela ? (
            <p className="rounded-md border border-amber-300 bg-amber-50 px-3 py-1.5 text-sm text-amber-900" data-testid="pesquisa-sem-tabela">
              {t('checkout.pesquisa.semTabela1')}
              <b>{t('checkout.pesquisa.tabela')}</b>
              {t('checkout.pesquisa.semTabela2')}
              <b>{t('checkout.pesquisa.filtros')}</b>
              {t('checkout.pesquisa.semTabela3')}
            </p>
          ) : null
        }
        footerExtra={<span className="text-xs text-muted-foreground">{t('checkout.pesquisa.rodape')}</span>}
        aoFechar={onClose}
        focusFilterKey="descricao_exata"
      />
    </div>
  )
}
