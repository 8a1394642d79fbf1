// After a quote became a DAV: the lines that stayed out, each with its reason.
import { useTraducao } from '../../shell/i18n'
import { Button, ConfirmDialog, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, marcaFocoInicial } from '../../shell/ui'
import type { NaoConvertido } from './conversaoOrcamento'
import type { ConversaoDeOrcamento } from './useConverterOrcamento'

export function ItensNaoConvertidos({ itens, aoFechar }: { itens: NaoConvertido[]; aoFechar(): void }) {
  const { t } = useTraducao()
  return (
    <Dialog open={itens.length > 0} onOpenChange={(v) => !v && aoFechar()}>
      <DialogContent data-testid="itens-nao-convertidos">
        <DialogHeader>
          <DialogTitle>{t('condicionalListas.conversao.naoConvertidosTitulo')}</DialogTitle>
          <DialogDescription>{t('condicionalListas.conversao.naoConvertidosTexto')}</DialogDescription>
        </DialogHeader>
        <ul className="max-h-80 space-y-1 overflow-y-auto text-sm">
          {itens.map((i, n) => (
            <li key={n} className="rounded-md border px-3 py-2" data-testid="item-nao-convertido">
              <div className="font-medium break-words">{i.descricao}</div>
              <div className="text-xs text-muted-foreground break-words">{i.motivo}</div>
            </li>
          ))}
        </ul>
        <DialogFooter>
          <Button {...{ [marcaFocoInicial]: '' }} onClick={aoFechar} data-testid="entendi">
            {t('condicionalListas.conversao.entendi')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}

/** The conversion question and, after it, the lines that stayed out. */
export function DialogosDaConversao({ conversao, aoDevolverFoco }: { conversao: ConversaoDeOrcamento; aoDevolverFoco?: () => void }) {
  const { t } = useTraducao()
  const p = conversao.pergunta
  return (
    <>
      <ConfirmDialog
        aberta={p !== null}
        titulo={t('condicionalListas.conversao.pergunta', { numero: p?.numero ?? '' })}
        descricao={
          <>
            <span className="block">{t('condicionalListas.conversao.perguntaTexto')}</span>
            {p?.vencido ? (
              <span className="mt-2 block font-medium text-warning" data-testid="orcamento-vencido">
                {t('condicionalListas.conversao.vencido', { data: p.vencido })}
              </span>
            ) : null}
          </>
        }
        aoResponder={(sim) => void conversao.responder(sim)}
        aoDevolverFoco={aoDevolverFoco}
      />
      <ItensNaoConvertidos itens={conversao.naoConvertidos} aoFechar={conversao.fecharAviso} />
    </>
  )
}
