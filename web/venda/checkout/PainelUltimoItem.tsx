// The left column of the checkout: the last scanned line large with its picture, the
// open register's card and the sale's totals.
import { CameraOff } from 'lucide-react'
import { formatarDataHora } from '../../shell/datas'
import { useTraducao } from '../../shell/i18n'
import { Avatar, Badge } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { operadorDoCaixa, type CaixaAberto } from '../caixa'
import { comparar } from '../contas'
import { descricaoComReferencia, type LinhaVenda } from '../modeloVenda'
import type { TotaisDaVenda } from '../regrasCarrinho'

export interface DestaqueDaBipagem {
  item: LinhaVenda
  imagem: string | null
}

export function CartaoDoCaixa({ caixa }: { caixa: CaixaAberto | null }) {
  const { t } = useTraducao()
  const operador = operadorDoCaixa(caixa)
  if (!caixa || !operador) return null
  return (
    <div className="flex items-center gap-2 rounded-md border bg-card p-2 text-sm" data-testid="cartao-caixa">
      <Avatar src={operador.avatarUrl} name={operador.nome} size="sm" />
      <div className="min-w-0 flex-1">
        <div className="truncate font-medium">{operador.nome}</div>
        <div className="truncate text-xs text-muted-foreground">
          {caixa.id !== null ? (
            <>
              {'#' + caixa.id}
              {caixa.dataAbertura ? ' · ' + formatarDataHora(caixa.dataAbertura) : ''}
            </>
          ) : (
            <Badge variant="outline" className="text-warning">
              {t('venda.caixa.sincPendente')}
            </Badge>
          )}
        </div>
      </div>
    </div>
  )
}

function Numero({ rotulo, valor, grande }: { rotulo: string; valor: string; grande?: boolean }) {
  return (
    <div className={grande ? 'col-span-2 rounded-md bg-primary p-3 text-primary-foreground' : 'rounded-md border p-2'}>
      <div className={grande ? 'text-xs uppercase opacity-90' : 'text-2xs uppercase text-muted-foreground'}>{rotulo}</div>
      <div className={grande ? 'text-3xl font-bold tabular-nums' : 'text-lg font-semibold tabular-nums'} data-testid={grande ? 'total-venda' : undefined}>
        {valor}
      </div>
    </div>
  )
}

export function PainelUltimoItem({ destaque, bipou, caixa, totais }: { destaque: DestaqueDaBipagem | null; bipou: boolean; caixa: CaixaAberto | null; totais: TotaisDaVenda }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const item = destaque?.item ?? null
  return (
    <aside className="flex min-h-0 flex-col gap-3 overflow-y-auto border-r p-3" data-testid="painel-ultimo-item">
      <div className="text-xs font-semibold uppercase text-muted-foreground">{t('venda.ultimo.titulo')}</div>
      <div className="flex aspect-[4/3] max-h-56 items-center justify-center overflow-hidden rounded-md border bg-muted">
        {destaque?.imagem ? (
          <img src={destaque.imagem} alt={destaque.item.descricao} className="size-full object-contain" />
        ) : (
          <div className="flex flex-col items-center gap-1 text-muted-foreground">
            <CameraOff className="size-10" />
            <span className="text-xs">{bipou ? t('venda.ultimo.semImagem') : t('venda.ultimo.nenhum')}</span>
          </div>
        )}
      </div>
      {item ? (
        <div className="space-y-0.5" data-testid="ultimo-item">
          <div className="line-clamp-2 font-semibold">{descricaoComReferencia(item.descricao, item.dados)}</div>
          <div className="text-xs text-muted-foreground">{['#' + item.produto_id, item.grade].filter(Boolean).join(' · ')}</div>
          <div className="flex items-baseline justify-between text-sm tabular-nums">
            <span>
              {moeda.formatQuantidade(item.quantidade)} × {moeda.formatCurrencyUnit(item.valor_final)}
            </span>
            <span className="text-lg font-bold">{moeda.formatCurrency(item.total)}</span>
          </div>
        </div>
      ) : null}
      <CartaoDoCaixa caixa={caixa} />
      <div className="mt-auto grid grid-cols-2 gap-2">
        <Numero rotulo={t('venda.totais.diversidade')} valor={String(totais.diversidade)} />
        <Numero rotulo={t('venda.totais.itens')} valor={moeda.formatQuantidade(totais.totalItens)} />
        {comparar(totais.totalDesconto, '0') > 0 ? <Numero rotulo={t('venda.totais.desconto')} valor={moeda.formatCurrency(totais.totalDesconto)} /> : null}
        <Numero grande rotulo={t('venda.totais.total')} valor={moeda.formatCurrency(totais.total)} />
      </div>
    </aside>
  )
}
