// After a settlement whose receipt was not printed by itself: print it on the thermal
// printer, fetch the server's PDF, or leave it. It answers once, unless the print it was
// answered with failed: the settlement is done, so the cashier may try again or leave.
import { useRef } from 'react'
import { EscolhaFormatoImpressao, type FormatoImpressao } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../shell/ui'

export interface PropsDialogoBaixaConcluida {
  aberto: boolean
  /** Resolves false when the receipt could not be had: the dialog takes an answer again. */
  aoImprimir: (formato: FormatoImpressao) => Promise<boolean> | void
  aoFechar: () => void
}

export function DialogoBaixaConcluida({ aberto, aoImprimir, aoFechar }: PropsDialogoBaixaConcluida) {
  const { t } = useTraducao()
  const respondido = useRef(false)
  if (!aberto) respondido.current = false
  const uma = (fn: () => Promise<boolean> | void) => {
    if (respondido.current) return
    respondido.current = true
    void Promise.resolve(fn()).then((feito) => {
      if (feito === false) respondido.current = false
    })
  }
  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && uma(aoFechar)}>
      <DialogContent className="max-w-sm" data-testid="dialogo-baixa-concluida">
        <DialogHeader>
          <DialogTitle>{t('recebimento.baixa.titulo')}</DialogTitle>
          <DialogDescription>{t('recebimento.baixa.texto')}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button variant="outline" data-foco-inicial="" onClick={() => uma(aoFechar)}>
            {t('recebimento.baixa.naoImprimir')}
          </Button>
          <EscolhaFormatoImpressao rotulo={t('recebimento.baixa.imprimir')} aoEscolher={(f) => uma(() => aoImprimir(f))} />
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
