// Whose history F8 shows: the sale's customer is offered and Enter in the empty field
// takes it; any other customer is searched as in the sale's customer field.
import type { KeyboardEvent } from 'react'
import { CampoCliente } from '../../cadastros/pessoas/selecao'
import { useTraducao } from '../../shell/i18n'
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Kbd } from '../../shell/ui'
import type { ClienteDoHistorico } from '../abas/useAcoesDoCheckout'

export interface PropsEscolherCliente {
  aberto: boolean
  sugerido: ClienteDoHistorico | null
  aoEscolher(cliente: ClienteDoHistorico): void
  aoFechar(): void
  aoDevolverFoco?(): void
}

export function EscolherCliente({ aberto, sugerido, aoEscolher, aoFechar, aoDevolverFoco }: PropsEscolherCliente) {
  const { t } = useTraducao()
  // Ahead of the field's own Enter, which would search for the empty text.
  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key !== 'Enter' || !sugerido) return
    const alvo = e.target
    if (!(alvo instanceof HTMLInputElement) || !alvo.hasAttribute('data-busca-cliente') || alvo.value.trim() !== '') return
    e.preventDefault()
    e.stopPropagation()
    aoEscolher(sugerido)
  }
  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && aoFechar()}>
      <DialogContent data-testid="escolher-cliente-historico" onKeyDownCapture={aoTeclar} onCloseAutoFocus={aoDevolverFoco}>
        <DialogHeader>
          <DialogTitle>{t('venda.historico.titulo')}</DialogTitle>
          <DialogDescription>{t('venda.historico.texto')}</DialogDescription>
        </DialogHeader>
        {sugerido ? (
          <p className="text-sm text-muted-foreground" data-sugestao-historico={sugerido.id}>
            {t('venda.historico.pressione')} <Kbd>Enter</Kbd> {t('venda.historico.sugestao', { nome: sugerido.nome })}
          </p>
        ) : null}
        <CampoCliente value={null} required autoFocus onChange={(c) => c && aoEscolher({ id: c.id, nome: c.nome || c.fantasia || `#${c.id}` })} />
      </DialogContent>
    </Dialog>
  )
}
