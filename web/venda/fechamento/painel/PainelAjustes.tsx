// Footer discount, surcharge and freight, each as a percentage or an amount. The
// discount's base is what accepts a discount; surcharge and freight also count the
// promotional lines.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, Kbd, Label, ReadOnlyField } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { somarDecimais } from '../../../shell/decimais'
import { dois } from '../centavos'
import type { Ajustes, Totais } from '../ajustes'
import { percentualDoValor, totalDosAjustes, valorDoPercentual } from './contasDoPainel'
import { CampoPercentual, CampoValor } from './CampoValor'
import { Moldura } from './moldura'

type Linha = 'desconto' | 'acrescimo' | 'frete'
const linhasDoPainel: Linha[] = ['desconto', 'acrescimo', 'frete']

export interface PropsPainelAjustes {
  totais: Totais
  ajustes: Ajustes
  aoAplicar: (a: Ajustes) => void
}

export function PainelAjustes({ totais, ajustes, aoAplicar }: PropsPainelAjustes) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [valores, setValores] = useState<Record<Linha, string>>({
    desconto: dois(ajustes.desconto),
    acrescimo: dois(ajustes.acrescimo),
    frete: dois(ajustes.frete),
  })
  const [digitados, setDigitados] = useState<Record<Linha, string | null>>({ desconto: null, acrescimo: null, frete: null })
  const corpo = useRef<HTMLDivElement>(null)
  const baseDe = (l: Linha) => (l === 'desconto' ? totais.baseDesconto : dois(somarDecimais([totais.baseDesconto, totais.promocionais])))
  const ativa = (l: Linha) => Number(baseDe(l)) > 0

  useEffect(() => {
    const primeira = ativa('desconto') ? 'desconto' : 'acrescimo'
    const el = corpo.current?.querySelector<HTMLInputElement>(`#ajuste-${primeira}-pct`)
    el?.focus()
    // the first field is chosen once, on opening
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [])

  const aplicar = () => aoAplicar({ desconto: dois(valores.desconto || '0'), acrescimo: dois(valores.acrescimo || '0'), frete: dois(valores.frete || '0') })

  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key !== 'Enter') return
    e.preventDefault()
    if (e.ctrlKey) return aplicar()
    const campos = Array.from(corpo.current?.querySelectorAll<HTMLInputElement>('input:not(:disabled)') ?? [])
    const i = campos.indexOf(e.target as HTMLInputElement)
    if (i < 0) return
    if (i === campos.length - 1) aplicar()
    else {
      campos[i + 1].focus()
    }
  }

  const mudarPct = (l: Linha, n: number | null) => {
    const pct = n === null ? '' : String(n)
    setDigitados((d) => ({ ...d, [l]: pct }))
    setValores((v) => ({ ...v, [l]: pct === '' ? '' : valorDoPercentual(pct, baseDe(l)) }))
  }
  const mudarValor = (l: Linha, n: number | null) => {
    setDigitados((d) => ({ ...d, [l]: null }))
    setValores((v) => ({ ...v, [l]: n === null ? '' : String(n) }))
  }

  return (
    <Moldura titulo={t('fechamento.ajustes.titulo')} testid="painel-ajustes">
      <div ref={corpo} className="grid gap-4" onKeyDown={aoTeclar}>
        <div className="grid grid-cols-2 gap-3">
          <ReadOnlyField label={t('fechamento.ajustes.promocionais')} value={moeda.formatCurrency(totais.promocionais)} />
          <ReadOnlyField label={t('fechamento.ajustes.semDesconto')} value={moeda.formatCurrency(totais.baseDesconto)} />
        </div>
        {linhasDoPainel.map((l) => (
          <div key={l} className="grid grid-cols-[8rem_1fr_1fr] items-end gap-3" data-testid={`ajuste-${l}`}>
            <Label className="pb-2.5">{t(`fechamento.ajustes.${l}`)}</Label>
            <CampoPercentual
              id={`ajuste-${l}-pct`}
              aria-label={t(`fechamento.ajustes.${l}`) + ' %'}
              disabled={!ativa(l)}
              value={digitados[l] ?? percentualDoValor(valores[l] || '0', baseDe(l))}
              onChange={(n) => mudarPct(l, n)}
            />
            <CampoValor id={`ajuste-${l}-valor`} aria-label={t(`fechamento.ajustes.${l}`)} disabled={!ativa(l)} value={valores[l]} onChange={(n) => mudarValor(l, n)} />
          </div>
        ))}
        {!ativa('desconto') ? <p className="text-sm text-muted-foreground">{t('fechamento.ajustes.nadaAceitaDesconto')}</p> : null}
        <div className="flex items-center justify-between border-t pt-3">
          <span className="text-sm text-muted-foreground">{t('fechamento.ajustes.total')}</span>
          <span className="text-xl font-semibold tabular-nums" data-testid="total-ajustes">
            {moeda.formatCurrency(totalDosAjustes(totais.bruto, totais.descontoItens, { desconto: valores.desconto || '0', acrescimo: valores.acrescimo || '0', frete: valores.frete || '0' }))}
          </span>
        </div>
        <div className="flex justify-end">
          <Button onClick={aplicar}>
            {t('fechamento.aplicar')}
            <Kbd variant="on-primary">Ctrl+Enter</Kbd>
          </Button>
        </div>
      </div>
    </Moldura>
  )
}
