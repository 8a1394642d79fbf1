// The sale's observation, printed on the invoice and the receipt; with "Receber na
// entrega" on it shows the line the saved sale adds about what is left for delivery.
import { useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, Kbd, Label, classesCampo, juntarClasses } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { observacaoMaxima } from '../crediario'
import { linhaDaEntrega } from '../financeiro'
import { Moldura } from './moldura'

export interface PropsPainelObservacao {
  valor: string
  restante: string
  receberNaEntrega: boolean
  aoAplicar: (texto: string) => void
}

export function PainelObservacao({ valor, restante, receberNaEntrega, aoAplicar }: PropsPainelObservacao) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [texto, setTexto] = useState(valor)
  return (
    <Moldura titulo={t('fechamento.observacao.titulo')} testid="painel-observacao">
      <div className="grid gap-3">
        <Label htmlFor="observacao">{t('fechamento.observacao.explicacao')}</Label>
        <textarea
          id="observacao"
          autoFocus
          maxLength={observacaoMaxima}
          rows={6}
          value={texto}
          placeholder={t('fechamento.observacao.placeholder')}
          className={juntarClasses(classesCampo, 'h-auto min-h-32 resize-none py-2')}
          onChange={(e) => setTexto(e.target.value.slice(0, observacaoMaxima))}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && e.ctrlKey) {
              e.preventDefault()
              aoAplicar(texto)
            }
          }}
        />
        <div className="text-right text-xs tabular-nums text-muted-foreground" data-testid="contador">
          {texto.length}/{observacaoMaxima}
        </div>
        {receberNaEntrega && Number(restante) > 0 ? (
          <div className="rounded-md border border-warning bg-warning/10 p-3 text-sm" data-testid="linha-entrega">
            <div className="font-medium">{t('fechamento.observacao.entrega')}</div>
            <div>{linhaDaEntrega(restante, moeda.simbolo)}</div>
          </div>
        ) : null}
        <div className="flex justify-end">
          <Button onClick={() => aoAplicar(texto)}>
            {t('fechamento.aplicar')}
            <Kbd variant="on-primary">Ctrl+Enter</Kbd>
          </Button>
        </div>
      </div>
    </Moldura>
  )
}
