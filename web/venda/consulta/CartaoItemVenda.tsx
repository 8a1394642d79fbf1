// One line of a sale or quote in the sale view: picture, codes, description with grade,
// the attributes that exist, and quantity × price with the discount and subtotal.
import { ImageOff, Package } from 'lucide-react'
import { useEffect, useState } from 'react'
import { useTraducao } from '../../shell/i18n'
import { useCurrency } from '../../shell/useCurrency'
import { SeloVendido } from './Selos'
import { situacaoVendidaItem, type ItemVista } from './situacaoOrcamento'

const texto = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim())
const acimaDeZero = (v: unknown) => Number(v) > 0

function Figura({ url }: { url: string | null | undefined }) {
  const [falhou, setFalhou] = useState(false)
  // A new address gets a new try.
  useEffect(() => setFalhou(false), [url])
  const classe = 'flex size-14 shrink-0 items-center justify-center overflow-hidden rounded-md border bg-muted text-muted-foreground'
  if (!url) return <div className={classe} data-figura="sem"><Package className="size-6" aria-hidden /></div>
  if (falhou) return <div className={classe} data-figura="falhou"><ImageOff className="size-6" aria-hidden /></div>
  return (
    <div className={classe}>
      <img src={url} alt="" className="size-full object-cover" onError={() => setFalhou(true)} />
    </div>
  )
}

export interface CartaoItemVendaProps {
  item: ItemVista
  posicao: number
  /** DAV and quotes carry no CFOP or NCM. */
  fiscal: boolean
  orcamento: boolean
}

export function CartaoItemVenda({ item, posicao, fiscal, orcamento }: CartaoItemVendaProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const seq = String(texto(item.sequencia) || posicao).padStart(2, '0')
  const grade = [texto(item.grade_tam_desc), texto(item.grade_cor_desc)].filter(Boolean).join(' / ')
  const atributos = [
    ['GTIN', texto(item.gtin)],
    [t('vendaConsulta.item.referencia'), texto(item.referencia)],
    ...(fiscal ? [['CFOP', texto(item.cfop)], ['NCM', texto(item.ncm)]] : []),
  ].filter(([, v]) => v !== '')
  const situacao = orcamento ? situacaoVendidaItem(item) : null
  const textoVendido = situacao
    ? situacao.situacao === 'total'
      ? t('vendaConsulta.item.vendido')
      : situacao.situacao === 'parcial'
        ? t('vendaConsulta.item.vendidoParcial', { vendida: moeda.formatQuantidade(situacao.vendida), orcada: moeda.formatQuantidade(item.quantidade ?? 0) })
        : t('vendaConsulta.item.naoVendido')
    : ''
  return (
    <div className="flex gap-3 rounded-lg border bg-card p-3" data-testid="cartao-item-venda">
      <Figura url={item.url_view} />
      <div className="min-w-0 flex-1">
        <div className="flex flex-wrap items-center gap-x-2 gap-y-1 text-xs text-muted-foreground">
          <span className="font-mono font-semibold text-foreground">{seq}</span>
          <span>
            {t('vendaConsulta.item.codigo')} {texto(item.produto_id)}
            {texto(item.n_marca) ? ` · ${texto(item.n_marca)}` : ''}
          </span>
          {acimaDeZero(item.vl_cashback) && <span className="font-medium text-emerald-700">Cashback {moeda.formatCurrency(item.vl_cashback)}</span>}
          {acimaDeZero(item.sub_desc_cashback) && (
            <span className="font-medium text-amber-700">
              {t('vendaConsulta.item.cashbackUsado')} {moeda.formatCurrency(item.sub_desc_cashback)}
            </span>
          )}
          {situacao && <SeloVendido situacao={situacao.situacao} texto={textoVendido} />}
        </div>
        <p className="mt-0.5 line-clamp-2 text-sm font-medium">
          {texto(item.descricao)}
          {grade && <span className="text-muted-foreground"> ({grade})</span>}
        </p>
        {atributos.length > 0 && (
          <p className="mt-0.5 truncate text-xs text-muted-foreground" data-atributos="">
            {atributos.map(([r, v]) => `${r} ${v}`).join(' · ')}
          </p>
        )}
      </div>
      <div className="shrink-0 text-right text-sm">
        <p className="tabular-nums">
          {moeda.formatQuantidade(item.quantidade ?? 0)} {texto(item.medida_descricao)} × {moeda.formatCurrencyUnit(item.valor_unitario ?? 0)}
        </p>
        {acimaDeZero(item.sub_desconto) && (
          <p className="text-xs tabular-nums text-destructive">
            {t('vendaConsulta.item.desconto')} − {moeda.formatCurrency(item.sub_desconto)}
          </p>
        )}
        <p className="text-xs text-muted-foreground">
          {t('vendaConsulta.item.subtotal')} <span className="font-semibold tabular-nums text-foreground">{moeda.formatCurrency(item.vl_produtos ?? 0)}</span>
        </p>
      </div>
    </div>
  )
}
