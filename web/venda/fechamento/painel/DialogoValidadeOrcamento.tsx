// Until when a quote holds: the day is checked as the save checks it, and confirming
// finishes the quote with it.
import { useEffect, useRef, useState } from 'react'
import { dataParaDigitar, hojeIso, lerDataDigitada, mascararDataDigitada } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Kbd, Label, marcaFocoInicial, useTeclaConcluir } from '../../../shell/ui'
import { validarValidadeOrcamento } from '../../modeloVenda'

export function DialogoValidadeOrcamento({ pedido }: { pedido: { inicial: string; responder: (dia: string | null) => void } | null }) {
  const { t } = useTraducao()
  const [texto, setTexto] = useState('')
  const conteudo = useRef<HTMLDivElement>(null)
  // Filled once per opening: the request object is new on every render of the closing,
  // and refilling on each would throw away what the operator is typing.
  const aberto = !!pedido
  const inicial = pedido?.inicial ?? null
  useEffect(() => {
    if (aberto && inicial !== null) setTexto(dataParaDigitar(inicial))
  }, [aberto, inicial])
  const iso = lerDataDigitada(texto)
  const erro = validarValidadeOrcamento(iso, hojeIso())
  const confirmar = () => {
    if (pedido && iso && !erro) pedido.responder(iso)
  }
  useTeclaConcluir(confirmar, { ativo: !!pedido, escopo: conteudo })
  return (
    <Dialog open={!!pedido} onOpenChange={(v) => !v && pedido?.responder(null)}>
      <DialogContent
        ref={conteudo}
        className="w-[min(28rem,calc(100vw-2rem))]"
        data-testid="dialogo-validade"
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !(e.target instanceof HTMLButtonElement)) {
            e.preventDefault()
            confirmar()
          }
        }}
      >
        <DialogHeader>
          <DialogTitle>{t('fechamento.validade.titulo')}</DialogTitle>
          <DialogDescription>{t('fechamento.validade.texto')}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-1.5">
          <Label htmlFor="validade-orcamento">{t('fechamento.validade.validoAte')}</Label>
          <Input
            id="validade-orcamento"
            {...{ [marcaFocoInicial]: '' }}
            inputMode="numeric"
            placeholder={t('campoData.placeholder')}
            value={texto}
            aria-invalid={erro ? true : undefined}
            onChange={(e) => setTexto(mascararDataDigitada(e.target.value))}
          />
          {erro ? (
            <p className="text-sm text-destructive" data-testid="erro-validade">
              {t(`fechamento.validade.${erro}`)}
            </p>
          ) : null}
        </div>
        <DialogFooter>
          <Button variant="outline" onClick={() => pedido?.responder(null)}>
            {t('fechamento.validade.cancelar')}
          </Button>
          <Button onClick={confirmar} disabled={!!erro}>
            {t('fechamento.validade.confirmar')}
            <Kbd variant="on-primary">F6</Kbd>
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
