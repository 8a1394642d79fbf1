// After a settlement whose receipt was not printed by itself: print it on the thermal
// printer, fetch the server's PDF, or leave it. It answers once.
import { useRef } from 'react'
import { EscolhaFormatoImpressao, type FormatoImpressao } from '../../impressao/servico/EscolhaFormatoImpressao'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../shell/ui'

export interface PropsDialogoBaixaConcluida {
  aberto: boolean
  aoImprimir: (formato: FormatoImpressao) => void
  aoFechar: () => void
}

export function DialogoBaixaConcluida({ aberto, aoImprimir, aoFechar }: PropsDialogoBaixaConcluida) {
  const { t } = useTraducao()
  const respondido = useRef(false)
  if (!aberto) respondido.current = false
  const uma = (fn: () => void) => {
    if (respondido.current) return
    respondido.current = true
    fn()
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
