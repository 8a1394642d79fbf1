// Who holds the piece: the pending consignments with the product (or one of its grades),
// each with its customer, seller, issue date and pieces.
import { LoaderCircle } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import type { Condicionais } from './useConsultaPreco'

export interface DialogoCondicionaisProps {
  condicionais: Condicionais
  aoFechar(): void
  /** Opens a consignment read-only; without it the rows carry no button. */
  aoAbrir?: (id: number) => void
}

export function DialogoCondicionais({ condicionais, aoFechar, aoAbrir }: DialogoCondicionaisProps) {
  const { t } = useTraducao()
  const { formatQuantidade } = useCurrency()
  const { formatarData } = useDataEmpresa()
  const { alvo, lista, erro, carregando } = condicionais
  return (
    <Dialog open={alvo !== null} onOpenChange={(aberto) => !aberto && aoFechar()}>
      <DialogContent className="max-w-3xl" data-testid="dialogo-condicionais">
        <DialogHeader>
          <DialogTitle>{t('consultarPreco.condicionaisTitulo')}</DialogTitle>
          <DialogDescription>{alvo?.rotulo}</DialogDescription>
        </DialogHeader>
        {carregando ? (
          <div className="flex justify-center py-8" data-testid="condicionais-carregando">
            <LoaderCircle className="size-6 animate-spin text-muted-foreground" />
          </div>
        ) : erro ? (
          <p className="py-4 text-sm text-destructive" data-testid="condicionais-erro">
            {erro}
          </p>
        ) : lista.length === 0 ? (
          <div className="space-y-1 py-4 text-sm" data-testid="condicionais-vazio">
            <p>{t('consultarPreco.condicionalVazio')}</p>
            <p className="text-muted-foreground">{t('consultarPreco.condicionalAndamento')}</p>
          </div>
        ) : (
          <div className="max-h-[60vh] overflow-auto">
            <table className="w-full text-sm">
              <thead className="sticky top-0 bg-background text-left text-xs text-muted-foreground">
                <tr>
                  <th className="py-2 pr-2 font-medium">{t('consultarPreco.cliente')}</th>
                  <th className="py-2 pr-2 font-medium">{t('consultarPreco.vendedor')}</th>
                  <th className="py-2 pr-2 font-medium">{t('consultarPreco.emissao')}</th>
                  <th className="py-2 pr-2 text-right font-medium">{t('consultarPreco.pecas')}</th>
                  {aoAbrir ? <th className="py-2" /> : null}
                </tr>
              </thead>
              <tbody>
                {lista.map((c) => (
                  <tr key={c.id} className="border-t" data-condicional={c.id}>
                    <td className="py-2 pr-2">
                      {String(c.n_cliente ?? '').trim() || t('consultarPreco.semCliente')} <span className="text-muted-foreground">#{c.id}</span>
                    </td>
                    <td className="py-2 pr-2">{String(c.n_vendedor ?? '').trim() || '—'}</td>
                    <td className="py-2 pr-2 tabular-nums">{formatarData(c.data_emissao)}</td>
                    <td className="py-2 pr-2 text-right tabular-nums">{formatQuantidade(c.pecas as string)}</td>
                    {aoAbrir ? (
                      <td className="py-2 text-right">
                        <Button size="sm" variant="outline" onClick={() => aoAbrir(c.id)}>
                          {t('consultarPreco.abrirCondicional')}
                        </Button>
                      </td>
                    ) : null}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </DialogContent>
    </Dialog>
  )
}
