// Beside the consignment grid: how much of what the customer took was kept, returned or
// is still out; and the dialog that asks the PDF of everything still in their hands.
import { useEffect, useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Label, Switch } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import type { EscolhaPendencias } from '../../../venda/condicional'
import { resumoCondicional, type Linha } from './abasHistorico'

const cores = { Pendente: 'bg-warning', Devolvido: 'bg-muted-foreground', Aproveitamento: 'bg-success' } as const

export function ResumoCondicionais({ linhas, ocupado, aoAnalisar }: { linhas: Linha[]; ocupado: boolean; aoAnalisar: () => void }) {
  const { t } = useTraducao()
  const { formatCurrency } = useCurrency()
  const r = resumoCondicional(linhas)
  return (
    <aside className="flex w-56 shrink-0 flex-col gap-3 rounded-lg border p-3" data-resumo-condicional="">
      <div className="flex items-baseline justify-between">
        <span className="text-sm font-semibold">{t('historico.resumo.condicionais')}</span>
        <span className="text-sm" data-resumo="quantidade">
          {r.quantidade}
        </span>
      </div>
      <div>
        <p className="text-xs text-muted-foreground">{t('historico.resumo.totalEnviado')}</p>
        <p className="text-lg font-semibold" data-resumo="enviado">
          {formatCurrency(r.enviado)}
        </p>
      </div>
      {r.partes.map((p) => (
        <div key={p.rotulo} className="flex flex-col gap-1" data-parte={p.rotulo}>
          <div className="flex items-baseline justify-between text-sm">
            <span>{t(`historico.resumo.${p.rotulo}`)}</span>
            <span className="text-muted-foreground" data-parte-percentual="">
              {p.percentual}%
            </span>
          </div>
          <div className="h-2 overflow-hidden rounded bg-muted">
            <div className={`h-full ${cores[p.rotulo]}`} style={{ width: `${p.largura}%` }} />
          </div>
          <span className="text-xs" data-parte-valor="">
            {formatCurrency(p.valor)}
          </span>
        </div>
      ))}
      <Button type="button" variant="outline" disabled={ocupado} onClick={aoAnalisar} data-analise-pendentes="">
        {t('historico.resumo.analisar')}
      </Button>
    </aside>
  )
}

export function DialogoPendencias({ aberto, pessoaNome, aoCancelar, aoGerar }: { aberto: boolean; pessoaNome: string; aoCancelar: () => void; aoGerar: (e: EscolhaPendencias) => void }) {
  const { t } = useTraducao()
  const [faturados, setFaturados] = useState(false)
  const [devolvidos, setDevolvidos] = useState(false)
  useEffect(() => {
    if (!aberto) return
    setFaturados(false)
    setDevolvidos(false)
  }, [aberto])
  return (
    <Dialog open={aberto} onOpenChange={(a) => !a && aoCancelar()}>
      <DialogContent className="max-w-md" data-dialogo-pendencias="">
        <DialogHeader>
          <DialogTitle>{t('historico.pendencias.titulo')}</DialogTitle>
          <DialogDescription>{t('historico.pendencias.descricao')}</DialogDescription>
        </DialogHeader>
        <p className="text-sm">
          {t('historico.pendencias.cliente')} <span className="font-semibold">{pessoaNome}</span>
        </p>
        <div className="flex items-center justify-between gap-3">
          <Label htmlFor="pend-faturados">{t('historico.pendencias.incluirFaturados')}</Label>
          <Switch id="pend-faturados" checked={faturados} onCheckedChange={setFaturados} />
        </div>
        <div className="flex items-center justify-between gap-3">
          <Label htmlFor="pend-devolvidos">{t('historico.pendencias.incluirDevolvidos')}</Label>
          <Switch id="pend-devolvidos" checked={devolvidos} onCheckedChange={setDevolvidos} />
        </div>
        <p className="text-xs text-muted-foreground">{t('historico.pendencias.nota')}</p>
        <DialogFooter>
          <Button type="button" variant="outline" onClick={aoCancelar}>
            {t('historico.pendencias.cancelar')}
          </Button>
          <Button type="button" onClick={() => aoGerar({ incluirFaturados: faturados, incluirDevolvidos: devolvidos })} data-gerar-pendencias="">
            {t('historico.pendencias.gerar')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
