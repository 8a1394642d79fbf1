// The lines of the active sale on the checkout screen: the last scanned one highlighted
// and kept in view, the struck-through original price of a discounted line, and the
// badges that tell where a line's price came from.
import { Trash2 } from 'lucide-react'
import { memo, useEffect, useRef, type ReactNode } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Badge, Button, Tooltip, TooltipContent, TooltipTrigger } from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { useAtual, type Atual } from '../../shell/useAtual'
import { useCurrency } from '../../shell/useCurrency'
import { formatarData } from '../../shell/datas'
import { campanhaDaLinha, type LinhaVenda, type Validade } from '../modeloVenda'
import { comparar } from '../contas'

function Dica({ texto, children }: { texto: string; children: ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>{children}</TooltipTrigger>
      <TooltipContent className="max-w-xs">{texto}</TooltipContent>
    </Tooltip>
  )
}

export function textoDaValidade(v: Validade | null | undefined, t: (k: string, o?: Record<string, unknown>) => string): string {
  if (!v) return ''
  if (v.tipo === 'estoque') return t('venda.item.enquantoDurar')
  if (v.tipo === 'ate' && v.data) return v.hora ? t('venda.item.validaAteHora', { data: formatarData(v.data), hora: v.hora }) : t('venda.item.validaAte', { data: formatarData(v.data) })
  return ''
}

/** The description, the typed reference as a button that changes it, and the campaign or quote notes. */
export function DescricaoDoItem({ item, aoAlterarReferencia }: { item: LinhaVenda; aoAlterarReferencia?: () => void }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const ref = item.dados?.referenciaInformada
  const campanha = campanhaDaLinha(item.dados)
  const orc = item.dados?.orcamento as { valorOrcamento?: string; motivo?: string; campanha?: { descricao?: string } | null } | undefined
  const campanhaDoOrcamento = orc?.motivo === 'campanha' ? (orc.campanha?.descricao ?? '') : ''
  const validade = campanha ? textoDaValidade(campanha.validade, t) : ''
  return (
    <div className="min-w-0">
      <div className="flex min-w-0 items-baseline gap-1">
        <span className="truncate font-medium" title={item.descricao}>
          {item.descricao}
        </span>
        {ref ? (
          <button type="button" tabIndex={-1} className="shrink-0 text-xs text-primary underline-offset-2 hover:underline" title={t('venda.item.alterarReferencia')} onClick={aoAlterarReferencia}>
            ({ref})
          </button>
        ) : null}
      </div>
      {campanha ? (
        <div className="truncate text-2xs text-warning">
          {t('venda.item.emCampanha', { descricao: campanha.descricao })}
          {validade ? ' — ' + validade : ''}
        </div>
      ) : null}
      {orc?.valorOrcamento ? (
        <div className="truncate text-2xs text-muted-foreground" data-testid="alerta-orcamento">
          {t('venda.item.noOrcamento', { valor: moeda.formatCurrency(orc.valorOrcamento) })} —{' '}
          {campanhaDoOrcamento ? t('venda.item.campanhaNaoVale', { campanha: campanhaDoOrcamento }) : t('venda.item.precoMudou')}
        </div>
      ) : null}
    </div>
  )
}

/** The badges of a line: identity, consignment, kit, campaign, fixed price, discount origin, cashback and club. */
export function SelosDoItem({ item, aoRemoverAjuste }: { item: LinhaVenda; aoRemoverAjuste?: () => void }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const d = item.dados ?? {}
  const origem = d.descontoAplicado?.origem
  const campanha = campanhaDaLinha(d)
  const identidade = ['#' + item.produto_id, item.grade ? item.grade : null, item.referencia ? 'Ref ' + item.referencia : null].filter(Boolean).join(' · ')
  return (
    <div className="mt-0.5 flex flex-wrap items-center gap-1 text-2xs">
      <span className="text-muted-foreground">{identidade}</span>
      {d.condicional ? (
        <Dica texto={t('venda.item.dicaCondicional')}>
          <Badge variant="secondary">{t('venda.item.condicional', { n: d.condicional.id })}</Badge>
        </Dica>
      ) : null}
      {d.kit ? (
        <Dica texto={t('venda.item.dicaKit')}>
          <Badge variant="secondary">{t('venda.item.kit', { kit: `${d.kit.id} ${d.kit.descricao}` })}</Badge>
        </Dica>
      ) : null}
      {campanha ? (
        <Dica texto={t('venda.item.dicaCampanha')}>
          <Badge variant="secondary">{t('venda.item.campanha', { nome: campanha.descricao })}</Badge>
        </Dica>
      ) : null}
      {d.descontoBloqueado && !origem ? (
        <Dica texto={t('venda.item.dicaPromocional')}>
          <Badge variant="secondary">{t('venda.item.promocional')}</Badge>
        </Dica>
      ) : null}
      {origem === 'ctrl+a' ? (
        <button
          type="button"
          tabIndex={-1}
          className="rounded border border-primary px-1 font-medium text-primary hover:bg-primary/10"
          title={t('venda.item.removerAlteracao', { valor: moeda.formatCurrencyUnit(item.valor_unitario) })}
          onClick={aoRemoverAjuste}
          data-testid={`selo-ajuste-${item.sequencia}`}
        >
          {t('checkout.origemDesconto.ctrl+a')}
        </button>
      ) : origem ? (
        <Badge variant="outline">{t(`checkout.origemDesconto.${origem}`)}</Badge>
      ) : null}
      {d.cashback && comparar(d.cashback.valor, '0') > 0 ? <Badge variant="outline">{t('venda.item.cashback', { valor: moeda.formatCurrency(d.cashback.valor) })}</Badge> : null}
      {d.clube && !d.clube.aplicado ? <Badge variant="outline">{t('venda.item.clube', { valor: moeda.formatCurrencyUnit(d.clube.valor) })}</Badge> : null}
    </div>
  )
}

export function UnitarioDoItem({ item }: { item: LinhaVenda }) {
  const moeda = useCurrency()
  const comDesconto = !!item.dados?.descontoAplicado && comparar(item.valor_unitario, item.valor_final) !== 0
  return (
    <div className="text-right tabular-nums">
      {comDesconto ? <div className="text-2xs text-muted-foreground line-through">{moeda.formatCurrencyUnit(item.valor_unitario)}</div> : null}
      <div>{moeda.formatCurrencyUnit(item.valor_final)}</div>
    </div>
  )
}

export interface PropsTabelaDeItens {
  itens: readonly LinhaVenda[]
  destacada: number | null
  aoRemover(sequencia: number): void
  aoRemoverAjuste(sequencia: number): void
  aoAlterarReferencia(sequencia: number): void
}

type AcoesDaLinha = Pick<PropsTabelaDeItens, 'aoRemover' | 'aoRemoverAjuste' | 'aoAlterarReferencia'>

// The columns of the header and of every row: number, item, quantity, unit price, total and
// the remove button.
const colunas = 'grid grid-cols-[2.5rem_minmax(0,1fr)_5rem_7rem_7rem_2.5rem]'

// A row renders again only when its line or its highlight changes: a scan then renders the
// new row and the previous highlight, not every line of the sale. The actions are read
// when used, so a row drawn earlier still calls the screen's current ones.
const LinhaDaTabela = memo(function LinhaDaTabela({ item: l, indice, destacada, acoes }: { item: LinhaVenda; indice: number; destacada: boolean; acoes: Atual<AcoesDaLinha> }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  return (
    <div role="row" aria-rowindex={indice + 2} data-sequencia={l.sequencia} data-testid="linha-item" className={juntarClasses(colunas, 'items-start border-b', destacada && 'bg-primary/10')}>
      <div role="cell" className="px-2 py-1.5 text-right tabular-nums text-muted-foreground">
        {l.sequencia}
      </div>
      <div role="cell" className="min-w-0 px-2 py-1.5">
        <DescricaoDoItem item={l} aoAlterarReferencia={() => acoes.current.aoAlterarReferencia(l.sequencia)} />
        <SelosDoItem item={l} aoRemoverAjuste={() => acoes.current.aoRemoverAjuste(l.sequencia)} />
      </div>
      <div role="cell" className="px-2 py-1.5 text-right tabular-nums">
        {moeda.formatQuantidade(l.quantidade)}
        {l.unidade ? <span className="ml-0.5 text-2xs text-muted-foreground">{l.unidade}</span> : null}
      </div>
      <div role="cell" className="px-2 py-1.5">
        <UnitarioDoItem item={l} />
      </div>
      <div role="cell" className="px-2 py-1.5 text-right font-semibold tabular-nums">
        {moeda.formatCurrency(l.total)}
      </div>
      <div role="cell" className="px-1 py-1">
        <Button variant="ghost" size="icon" tabIndex={-1} className="size-7" aria-label={t('venda.tabela.remover')} title={t('venda.tabela.remover')} onClick={() => acoes.current.aoRemover(l.sequencia)}>
          <Trash2 className="size-4" />
        </Button>
      </div>
    </div>
  )
})

// The rows go in groups of a fixed number of lines, each drawn again only when one of its
// lines or its highlight changed, and a group out of the list's view is not styled, laid
// out nor painted (its height is the one it had when last drawn, or a guess of a
// two-line row until then): a scan renders and paints the last group whatever the length
// of the sale. The rows stay in the document, so a search, the text and the screen
// readers still see every line.
const linhasPorCorpo = 32
const alturaPrevistaDaLinha = 52

interface PropsDoCorpo {
  itens: readonly LinhaVenda[]
  inicio: number
  destacada: number | null
  acoes: Atual<AcoesDaLinha>
}

// A row's one-line cuts clip their text, and the web view gives each clipped box a layer of
// its own, which every scroll of the list then updates: a group out of view and skipped
// drops its cuts (nothing of it is painted), so a scan's scroll updates the groups in view,
// not one layer for every line of the sale. The mark follows the web view's own skipping.
function seguirOmissao(corpo: HTMLDivElement) {
  const aoMudar = (e: Event) => corpo.toggleAttribute('data-omitido', (e as Event & { skipped: boolean }).skipped)
  corpo.addEventListener('contentvisibilityautostatechange', aoMudar)
  return () => corpo.removeEventListener('contentvisibilityautostatechange', aoMudar)
}

const destacadaNoCorpo = (itens: readonly LinhaVenda[], destacada: number | null): number | null =>
  destacada !== null && itens.some((l) => l.sequencia === destacada) ? destacada : null

const CorpoDaTabela = memo(
  function CorpoDaTabela({ itens, inicio, destacada, acoes }: PropsDoCorpo) {
    return (
      <div ref={seguirOmissao} role="rowgroup" className="[content-visibility:auto] [&[data-omitido]_.truncate]:overflow-visible" style={{ containIntrinsicHeight: `auto ${itens.length * alturaPrevistaDaLinha}px` }}>
        {itens.map((l, i) => (
          <LinhaDaTabela key={l.pdvUuid || l.sequencia} item={l} indice={inicio + i} destacada={l.sequencia === destacada} acoes={acoes} />
        ))}
      </div>
    )
  },
  (a, b) =>
    a.acoes === b.acoes &&
    a.inicio === b.inicio &&
    a.itens.length === b.itens.length &&
    a.itens.every((l, i) => l === b.itens[i]) &&
    destacadaNoCorpo(a.itens, a.destacada) === destacadaNoCorpo(b.itens, b.destacada),
)

export function TabelaDeItens({ itens, destacada, aoRemover, aoRemoverAjuste, aoAlterarReferencia }: PropsTabelaDeItens) {
  const { t } = useTraducao()
  const tabela = useRef<HTMLDivElement>(null)
  const acoes = useAtual<AcoesDaLinha>({ aoRemover, aoRemoverAjuste, aoAlterarReferencia })
  const ultima = itens[itens.length - 1]?.sequencia ?? null
  const alvo = destacada ?? ultima

  useEffect(() => {
    if (alvo === null) return
    // The rows follow the lines, so the last line's is the last row: no search of a long sale's rows.
    const linha = alvo === ultima ? tabela.current?.lastElementChild?.lastElementChild : tabela.current?.querySelector(`[data-sequencia="${alvo}"]`)
    linha?.scrollIntoView({ block: 'nearest' })
  }, [alvo, ultima, itens.length])

  if (itens.length === 0)
    return (
      <div className="flex h-full items-center justify-center p-8 text-muted-foreground" data-testid="tabela-vazia">
        {t('venda.tabela.vazia')}
      </div>
    )
  const corpos: (readonly LinhaVenda[])[] = []
  for (let i = 0; i < itens.length; i += linhasPorCorpo) corpos.push(itens.slice(i, i + linhasPorCorpo))
  return (
    <div ref={tabela} role="table" aria-rowcount={itens.length + 1} className="w-full text-sm" data-testid="tabela-itens">
      <div role="rowgroup" className="sticky top-0 z-10 bg-muted text-xs uppercase text-muted-foreground">
        <div role="row" aria-rowindex={1} className={colunas}>
          {(
            [
              ['#', 'text-right'],
              [t('venda.tabela.item'), 'text-left'],
              [t('venda.tabela.qtd'), 'text-right'],
              [t('venda.tabela.unitario'), 'text-right'],
              [t('venda.tabela.total'), 'text-right'],
            ] as const
          ).map(([texto, alinhamento]) => (
            <div key={texto} role="columnheader" className={juntarClasses('px-2 py-1.5', alinhamento)}>
              {texto}
            </div>
          ))}
          <div role="columnheader" />
        </div>
      </div>
      {corpos.map((doCorpo, k) => (
        <CorpoDaTabela key={k} itens={doCorpo} inicio={k * linhasPorCorpo} destacada={destacada} acoes={acoes} />
      ))}
    </div>
  )
}
