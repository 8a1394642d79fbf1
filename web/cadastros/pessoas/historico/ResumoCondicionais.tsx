// Beside the consignment grid: how much of what the customer took was kept, returned or
// is still out; and the dialog that asks the PDF of everything still in their hands.
import { useEffect, useState } from 'react'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Label, Switch } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import type { EscolhaPendencias } from '../../../venda/condicional'
import { resumoCondicional, type Linha } from './abasHistorico'

const cores = { Pendente: 'bg-warning', Devolvido: 'bg-muted-foreground', Aproveitamento: 'bg-success' } as const

export function ResumoCondicionais({ linhas, ocupado, aoAnalisar }: { linhas: Linha[]; ocupado: boolean; aoAnalisar: () => void }) {
  const { formatCurrency } = useCurrency()
  const r = resumoCondicional(linhas)
  return (
    <aside className="flex w-56 shrink-0 flex-col gap-3 rounded-lg border p-3" data-resumo-condicional="">
      <div className="flex items-baseline justify-between">
        <span className="text-sm font-semibold">Condicionais</span>
        <span className="text-sm" data-resumo="quantidade">
          {r.quantidade}
        </span>
      </div>
      <div>
        <p className="text-xs text-muted-foreground">Total enviado</p>
        <p className="text-lg font-semibold" data-resumo="enviado">
          {formatCurrency(r.enviado)}
        </p>
      </div>
      {r.partes.map((p) => (
        <div key={p.rotulo} className="flex flex-col gap-1" data-parte={p.rotulo}>
          <div className="flex items-baseline justify-between text-sm">
            <span>{p.rotulo}</span>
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
        Análise de pendentes
      </Button>
    </aside>
  )
}

export function DialogoPendencias({ aberto, pessoaNome, aoCancelar, aoGerar }: { aberto: boolean; pessoaNome: string; aoCancelar: () => void; aoGerar: (e: EscolhaPendencias) => void }) {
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
          <DialogTitle>Análise de pendentes</DialogTitle>
          <DialogDescription>Relação do que está em poder do cliente, somando todas as condicionais pendentes dele.</DialogDescription>
        </DialogHeader>
        <p className="text-sm">
          Cliente: <span className="font-semibold">{pessoaNome}</span>
        </p>
        <div className="flex items-center justify-between gap-3">
          <Label htmlFor="pend-faturados">Incluir itens faturados</Label>
          <Switch id="pend-faturados" checked={faturados} onCheckedChange={setFaturados} />
        </div>
        <div className="flex items-center justify-between gap-3">
          <Label htmlFor="pend-devolvidos">Incluir itens devolvidos</Label>
          <Switch id="pend-devolvidos" checked={devolvidos} onCheckedChange={setDevolvidos} />
        </div>
        <p className="text-xs text-muted-foreground">Os itens pendentes aparecem sempre. Os dois acima apenas acrescentam ao documento.</p>
        <DialogFooter>
          <Button type="button" variant="outline" onClick={aoCancelar}>
            Cancelar
          </Button>
          <Button type="button" onClick={() => aoGerar({ incluirFaturados: faturados, incluirDevolvidos: devolvidos })} data-gerar-pendencias="">
            Gerar PDF
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
