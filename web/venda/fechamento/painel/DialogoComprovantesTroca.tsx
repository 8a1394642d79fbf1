// How many exchange receipts a gift sale takes: one per present, 0 for none.
import { useEffect, useRef, useState } from 'react'
import { maximoComprovantesTroca } from '../../../impressao/cupons'
import { useTraducao } from '../../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Kbd, Label, marcaFocoInicial } from '../../../shell/ui'

export function DialogoComprovantesTroca({ aberto, aoResponder }: { aberto: boolean; aoResponder: (n: number) => void }) {
  const { t } = useTraducao()
  const [texto, setTexto] = useState('1')
  const respondido = useRef(false)
  useEffect(() => {
    if (aberto) {
      setTexto('1')
      respondido.current = false
    }
  }, [aberto])
  const responder = (n: number) => {
    if (respondido.current) return
    respondido.current = true
    aoResponder(n)
  }
  const numero = () => Math.min(maximoComprovantesTroca, Math.max(0, Math.trunc(Number(texto) || 0)))
  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && responder(0)}>
      <DialogContent className="w-[min(28rem,calc(100vw-2rem))]" data-testid="dialogo-comprovantes-troca">
        <DialogHeader>
          <DialogTitle>{t('fechamento.troca.titulo')}</DialogTitle>
          <DialogDescription>{t('fechamento.troca.texto')}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-1.5">
          <Label htmlFor="vias-troca">{t('fechamento.troca.quantidade')}</Label>
          <Input
            id="vias-troca"
            {...{ [marcaFocoInicial]: '' }}
            inputMode="numeric"
            value={texto}
            onChange={(e) => setTexto(e.target.value.replace(/\D/g, '').slice(0, 2))}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault()
                responder(numero())
              }
            }}
          />
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={() => responder(0)}>
            {t('fechamento.troca.naoImprimir')}
            <Kbd>Esc</Kbd>
          </Button>
          <Button onClick={() => responder(numero())}>
            {t('fechamento.troca.imprimir')}
            <Kbd variant="on-primary">Enter</Kbd>
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
