// How much of one title is paid now: interest and fine waived or not, a discount, and
// the amount, which never passes what the title costs today; what stays open is shown.
import { useEffect, useRef, useState } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Button, CurrencyInputTotal, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Kbd, Label, Switch } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import type { TituloPendente } from './recebimentoService'
import { calcularTitulo, confirmarTitulo, edicaoInicial, type EdicaoDoTitulo } from './regrasRecebimento'

export interface PropsDialogoLiquidacaoTitulo {
  titulo: TituloPendente | null
  aoConfirmar: (t: TituloPendente) => void
  aoCancelar: () => void
}

function Linha({ rotulo, valor, destaque = false, testid }: { rotulo: string; valor: string; destaque?: boolean; testid?: string }) {
  return (
    <div className={destaque ? 'flex justify-between gap-3 text-base font-semibold' : 'flex justify-between gap-3 text-sm'}>
      <span className="text-muted-foreground">{rotulo}</span>
      <span className="tabular-nums" data-testid={testid}>
        {valor}
      </span>
    </div>
  )
}

export function DialogoLiquidacaoTitulo({ titulo, aoConfirmar, aoCancelar }: PropsDialogoLiquidacaoTitulo) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const datas = useDataEmpresa()
  const [edicao, setEdicao] = useState<EdicaoDoTitulo>({ dispensa: false, desconto: 0, pago: 0 })
  const [erro, setErro] = useState<string | null>(null)
  const pagoRef = useRef<HTMLInputElement>(null)
  // Every key already reported its amount; Enter reads what was typed last.
  const edicaoRef = useRef(edicao)
  edicaoRef.current = edicao

  useEffect(() => {
    if (titulo) {
      setEdicao(edicaoInicial(titulo))
      setErro(null)
    }
  }, [titulo])

  if (!titulo) return null
  const c = calcularTitulo(titulo, edicao)
  const atraso = Number(titulo.dias_atraso ?? 0)
  const jurosDia = Number(titulo.juros_diario ?? 0)

  const confirmar = () => {
    const novo = confirmarTitulo(titulo, edicaoRef.current)
    if (!novo) {
      setErro(t('recebimento.liquidacao.descontoMaior'))
      return
    }
    aoConfirmar(novo)
  }

  return (
    <Dialog open onOpenChange={(v) => !v && aoCancelar()}>
      <DialogContent
        className="max-w-md"
        data-testid="dialogo-titulo"
        onKeyDown={(e) => {
          if (e.key !== 'Enter' || e.defaultPrevented || e.target instanceof HTMLButtonElement) return
          e.preventDefault()
          confirmar()
        }}
      >
        <DialogHeader>
          <DialogTitle>{t('recebimento.liquidacao.titulo')}</DialogTitle>
          <DialogDescription>{t('recebimento.liquidacao.texto')}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-wrap items-center gap-x-3 gap-y-1 text-sm">
          <span className="font-semibold">#{titulo.financeiro_id}</span>
          <span>{titulo.documento?.trim() ? titulo.documento : '—'}</span>
          <span>{titulo.vencimento ? datas.formatarData(titulo.vencimento) : '—'}</span>
          {atraso > 0 ? (
            <span className="text-destructive">
              {atraso} {t('recebimento.liquidacao.diasAtraso')}
            </span>
          ) : null}
        </div>
        <div className="grid gap-1.5">
          <Linha rotulo={t('recebimento.liquidacao.valorSemEncargos')} valor={moeda.formatCurrency(titulo.valor)} />
          {jurosDia > 0 ? <Linha rotulo={t('recebimento.liquidacao.moraDiaria')} valor={`${moeda.formatCurrency(jurosDia)} × ${atraso}`} /> : null}
          <Linha rotulo={t('recebimento.liquidacao.totalJuros')} valor={moeda.formatCurrency(c.juros)} testid="juros" />
          <Linha rotulo={t('recebimento.liquidacao.totalMulta')} valor={moeda.formatCurrency(c.multa)} testid="multa" />
        </div>
        <label className="flex items-center gap-3 text-sm font-medium">
          <Switch checked={edicao.dispensa} onCheckedChange={(v) => setEdicao((e) => ({ ...e, dispensa: v }))} data-campo="dispensa" />
          {t('recebimento.liquidacao.dispensar')}
        </label>
        <div className="grid grid-cols-2 gap-3">
          <div className="grid gap-1.5">
            <Label htmlFor="titulo-desconto">{t('recebimento.liquidacao.desconto')}</Label>
            <CurrencyInputTotal id="titulo-desconto" value={edicao.desconto} onChange={(v) => setEdicao((e) => ({ ...e, desconto: v ?? 0 }))} />
          </div>
          <div className="grid gap-1.5">
            <Label htmlFor="titulo-pago">{t('recebimento.liquidacao.totalPago')}</Label>
            <CurrencyInputTotal id="titulo-pago" ref={pagoRef} data-foco-inicial="" value={edicao.pago} onChange={(v) => setEdicao((e) => ({ ...e, pago: v ?? 0 }))} />
          </div>
        </div>
        <div className="grid gap-1.5 rounded-md border bg-muted/40 p-3">
          <Linha rotulo={t('recebimento.liquidacao.totalAPagar')} valor={moeda.formatCurrency(c.aPagar)} destaque testid="a-pagar" />
          <Linha rotulo={t('recebimento.liquidacao.totalPago')} valor={moeda.formatCurrency(c.pago)} testid="pago" />
          {c.resta > 0 ? (
            <p className="text-sm font-medium text-warning" data-testid="restara">
              {t('recebimento.liquidacao.restara', { valor: moeda.formatCurrency(c.resta) })}
            </p>
          ) : null}
        </div>
        {erro ? (
          <p role="alert" className="rounded-md border border-destructive bg-destructive/10 px-3 py-2 text-sm text-destructive">
            {erro}
          </p>
        ) : null}
        <DialogFooter className="items-center">
          <span className="mr-auto flex items-center gap-1 text-xs text-muted-foreground">
            <Kbd>Enter</Kbd> {t('recebimento.liquidacao.dica')}
          </span>
          <Button variant="outline" onClick={aoCancelar}>
            {t('recebimento.liquidacao.cancelar')}
          </Button>
          <Button onClick={confirmar} data-testid="confirmar-titulo">
            {t('recebimento.liquidacao.confirmar')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
