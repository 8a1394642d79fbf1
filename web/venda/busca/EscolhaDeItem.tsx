// The short list of the candidates a code matched (sizes, colours, products): the first
// is highlighted, the arrows move, Enter or a click chooses.
import { Package } from 'lucide-react'
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react'
import { comparar } from '../contas'
import { useTraducao } from '../../shell/i18n'
import { Badge, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Kbd, juntarClasses } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { ordenarPorTamanho } from './ordemDeTamanhos'

export interface ItemParaEscolha {
  id: number
  produto_id: number
  grade_id: number | null
  descricao: string
  grade_1?: string | null
  grade_2?: string | null
  n_marca?: string | null
  referencia?: string | null
  gtin?: string | null
  valor_venda?: number | string | null
  saldo?: number | string | null
  url_view?: string | null
  [outro: string]: unknown
}

export interface PropsEscolhaDeItem<I extends ItemParaEscolha> {
  open: boolean
  onClose: () => void
  itens: readonly I[]
  onSelect: (item: I) => void
  title?: string
  description?: string
  aoDevolverFoco?: () => void
}

const grades = (i: ItemParaEscolha) => [i.grade_1, i.grade_2].map((g) => (g ?? '').trim()).filter((g) => g !== '')

export function EscolhaDeItem<I extends ItemParaEscolha>({ open, onClose, itens, onSelect, title, description, aoDevolverFoco }: PropsEscolhaDeItem<I>) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const ordenados = useMemo(() => ordenarPorTamanho(itens), [itens])
  const [marcado, setMarcado] = useState(0)
  const linhas = useRef<(HTMLLIElement | null)[]>([])
  const algumComGrade = ordenados.some((i) => grades(i).length > 0)

  useEffect(() => {
    if (open) setMarcado(0)
  }, [open, itens])

  useEffect(() => {
    linhas.current[marcado]?.scrollIntoView({ block: 'nearest' })
  }, [marcado])

  const escolher = (i: I | undefined) => {
    if (!i) return
    onSelect(i)
    onClose()
  }

  const aoTeclar = (e: KeyboardEvent) => {
    if (e.key === 'ArrowDown') setMarcado((m) => Math.min(m + 1, ordenados.length - 1))
    else if (e.key === 'ArrowUp') setMarcado((m) => Math.max(m - 1, 0))
    else if (e.key === 'Enter') escolher(ordenados[marcado])
    else return
    e.preventDefault()
    e.stopPropagation()
  }

  return (
    <Dialog open={open} onOpenChange={(v) => !v && onClose()}>
      <DialogContent
        className="flex w-[min(44rem,calc(100vw-2rem))] flex-col"
        onKeyDown={aoTeclar}
        onCloseAutoFocus={(e) => {
          if (aoDevolverFoco) {
            e.preventDefault()
            aoDevolverFoco()
          }
        }}
        data-testid="escolha-de-item"
      >
        <DialogHeader>
          <DialogTitle>{title ?? t('checkout.escolha.titulo')}</DialogTitle>
          <DialogDescription>{description ?? t('checkout.escolha.descricao')}</DialogDescription>
        </DialogHeader>
        {ordenados.length === 0 ? (
          <p className="py-6 text-center text-sm text-muted-foreground">{t('checkout.escolha.vazio')}</p>
        ) : (
          <ul className="-mx-2 max-h-[60vh] overflow-y-auto px-2" role="listbox" aria-activedescendant={`item-${marcado}`}>
            {ordenados.map((i, k) => {
              const semSaldo = i.saldo !== null && i.saldo !== undefined && comparar(i.saldo, '0') <= 0
              return (
                <li
                  key={`${i.id}:${i.grade_1 ?? ''}:${i.grade_2 ?? ''}`}
                  id={`item-${k}`}
                  ref={(el) => {
                    linhas.current[k] = el
                  }}
                  role="option"
                  aria-selected={k === marcado}
                  data-testid="item-da-escolha"
                  onMouseEnter={() => setMarcado(k)}
                  onClick={() => escolher(i)}
                  className={juntarClasses(
                    'flex cursor-pointer items-center gap-3 rounded-md border p-2',
                    k === marcado ? 'border-primary bg-primary/10' : 'border-transparent',
                    semSaldo && 'bg-destructive/5',
                  )}
                >
                  <div className="flex size-12 shrink-0 items-center justify-center overflow-hidden rounded bg-muted">
                    {i.url_view ? <img src={i.url_view} alt={i.descricao} className="size-full object-contain" /> : <Package className="size-6 text-muted-foreground" />}
                  </div>
                  <div className="min-w-0 flex-1">
                    <div className="flex items-center gap-2">
                      <span className="truncate font-medium">{i.descricao}</span>
                      {algumComGrade && grades(i).length > 0 ? <Badge variant="secondary">{grades(i).join(' / ')}</Badge> : null}
                    </div>
                    <div className="flex flex-wrap gap-x-3 text-xs text-muted-foreground">
                      <span>{t('checkout.escolha.codigo', { id: i.id })}</span>
                      {i.n_marca ? <span>{i.n_marca}</span> : null}
                      {i.referencia ? <span>{t('checkout.escolha.referencia', { referencia: i.referencia })}</span> : null}
                      {i.gtin ? <span>{t('checkout.escolha.gtin', { gtin: i.gtin })}</span> : null}
                    </div>
                  </div>
                  <div className="shrink-0 text-right">
                    <div className="font-semibold tabular-nums">{moeda.formatCurrencyUnit(i.valor_venda ?? 0)}</div>
                    {semSaldo ? (
                      <Badge variant="destructive">{t('checkout.escolha.semSaldo')}</Badge>
                    ) : i.saldo !== null && i.saldo !== undefined ? (
                      <div className="text-xs text-muted-foreground">{t('checkout.escolha.saldo', { saldo: moeda.formatQuantidade(i.saldo) })}</div>
                    ) : null}
                  </div>
                </li>
              )
            })}
          </ul>
        )}
        <p className="flex items-center gap-1 text-xs text-muted-foreground">
          {t('checkout.escolha.rodapeUse')} <Kbd>↑</Kbd> <Kbd>↓</Kbd> {t('checkout.escolha.rodapeNavegar')} <Kbd>Enter</Kbd> {t('checkout.escolha.rodapeSelecionar')}
        </p>
      </DialogContent>
    </Dialog>
  )
}
