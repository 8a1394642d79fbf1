// "Custo da operação": what the open sale earns, from its stored lines — the profit,
// margin and markup in a summary with a margin bar, one row per line, and the totals.
import { LoaderCircle } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'
import { formatarNumero } from '../../shell/numeros'
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, juntarClasses } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { comparar } from '../contas'
import type { ValoresDeCusto } from '../itens/custoDaOperacao'
import { useCustoDaOperacao } from './useCustoDaOperacao'

const porcento = (v: string | null) => (v === null ? '—' : formatarNumero(v, 1) + '%')
const negativo = (v: string) => comparar(v, '0') < 0

/** The bar's fill: a negative margin fills it in red, otherwise the margin clamped to 0..100 % in green. */
export function barraDaMargem(margem: string | null): { largura: number; vermelha: boolean } {
  if (margem === null) return { largura: 0, vermelha: false }
  const n = Number(margem)
  if (n < 0) return { largura: 100, vermelha: true }
  return { largura: Math.min(100, Math.max(0, n)), vermelha: false }
}

function Barra({ margem, className }: { margem: string | null; className?: string }) {
  const b = barraDaMargem(margem)
  return (
    <div className={juntarClasses('h-2 w-full overflow-hidden rounded-full bg-muted', className)}>
      <div className={juntarClasses('h-full rounded-full', b.vermelha ? 'bg-destructive' : 'bg-emerald-500')} style={{ width: `${b.largura}%` }} data-largura={b.largura} data-vermelha={b.vermelha || undefined} />
    </div>
  )
}

function Resumo({ total }: { total: ValoresDeCusto }) {
  const { t } = useTraducao()
  const { formatCurrency } = useCurrency()
  return (
    <div className="grid gap-3 rounded-lg border p-4 sm:grid-cols-[1fr_2fr]" data-testid="resumo-custo">
      <div>
        <div className="text-xs text-muted-foreground">{t('custoVenda.lucro')}</div>
        <div className={juntarClasses('text-3xl font-bold tabular-nums', negativo(total.lucro) ? 'text-destructive' : 'text-emerald-600')} data-testid="resumo-lucro">
          {formatCurrency(total.lucro)}
        </div>
        <div className="mt-1 flex gap-4 text-sm">
          <span>
            {t('custoVenda.margem')} <b data-testid="resumo-margem">{porcento(total.margem)}</b>
          </span>
          <span>
            {t('custoVenda.markup')} <b data-testid="resumo-markup">{porcento(total.markup)}</b>
          </span>
        </div>
      </div>
      <div className="space-y-2 text-sm">
        <div className="flex justify-between">
          <span className="text-muted-foreground">{t('custoVenda.venda')}</span>
          <b className="tabular-nums" data-testid="resumo-venda">{formatCurrency(total.venda)}</b>
        </div>
        <Barra margem={total.margem} />
        <div className="flex justify-between">
          <span className="text-muted-foreground">{t('custoVenda.custo')}</span>
          <span className="tabular-nums" data-testid="resumo-custo-valor">{formatCurrency(total.custo)}</span>
        </div>
        <div className="flex justify-between">
          <span className="text-muted-foreground">{t('custoVenda.lucro')}</span>
          <span className={juntarClasses('tabular-nums', negativo(total.lucro) && 'text-destructive')}>{formatCurrency(total.lucro)}</span>
        </div>
      </div>
    </div>
  )
}

export function DialogoCustoDaOperacao({ vendaId, aoFechar }: { vendaId: number | null; aoFechar(): void }) {
  const { t } = useTraducao()
  const { formatCurrency } = useCurrency()
  const { dados, erro, carregando } = useCustoDaOperacao(vendaId)
  return (
    <Dialog open={vendaId !== null} onOpenChange={(v) => !v && aoFechar()}>
      <DialogContent className="flex max-w-5xl flex-col" data-testid="dialogo-custo-operacao">
        <DialogHeader>
          <DialogTitle>{t('custoVenda.titulo')}</DialogTitle>
          <DialogDescription>{t('custoVenda.descricao')}</DialogDescription>
        </DialogHeader>
        {carregando ? (
          <div className="flex justify-center py-10" data-testid="custo-carregando">
            <LoaderCircle className="size-6 animate-spin text-muted-foreground" />
          </div>
        ) : erro ? (
          <p className="py-6 text-sm text-destructive" data-testid="custo-erro">
            {erro}
          </p>
        ) : dados && dados.itens.length === 0 ? (
          <p className="py-6 text-sm text-muted-foreground" data-testid="custo-vazio">
            {t('custoVenda.semItens')}
          </p>
        ) : dados ? (
          <div className="flex min-h-0 flex-col gap-4">
            <Resumo total={dados.total} />
            <div className="min-h-0 overflow-auto rounded-lg border">
              <table className="w-full text-sm">
                <thead className="sticky top-0 bg-muted text-left text-xs text-muted-foreground">
                  <tr>
                    <th className="px-3 py-2 font-medium">{t('custoVenda.produto')}</th>
                    <th className="px-3 py-2 text-right font-medium">{t('custoVenda.venda')}</th>
                    <th className="px-3 py-2 text-right font-medium">{t('custoVenda.custo')}</th>
                    <th className="px-3 py-2 text-right font-medium">{t('custoVenda.lucro')}</th>
                    <th className="w-40 px-3 py-2 font-medium">{t('custoVenda.margem')}</th>
                    <th className="px-3 py-2 text-right font-medium">{t('custoVenda.markup')}</th>
                  </tr>
                </thead>
                <tbody>
                  {dados.itens.map((i, n) => (
                    <tr key={n} className="border-t" data-linha-custo="">
                      <td className="px-3 py-2">
                        <span className="mr-2 font-mono text-xs text-muted-foreground">{i.produtoId}</span>
                        {i.descricao}
                      </td>
                      <td className="whitespace-nowrap px-3 py-2 text-right tabular-nums">{formatCurrency(i.venda)}</td>
                      <td className="whitespace-nowrap px-3 py-2 text-right tabular-nums">{formatCurrency(i.custo)}</td>
                      <td className={juntarClasses('whitespace-nowrap px-3 py-2 text-right tabular-nums', negativo(i.lucro) && 'text-destructive')}>{formatCurrency(i.lucro)}</td>
                      <td className="px-3 py-2">
                        <div className="flex items-center gap-2">
                          <span className="w-14 shrink-0 text-right tabular-nums">{porcento(i.margem)}</span>
                          <Barra margem={i.margem} />
                        </div>
                      </td>
                      <td className="whitespace-nowrap px-3 py-2 text-right tabular-nums">{porcento(i.markup)}</td>
                    </tr>
                  ))}
                </tbody>
                <tfoot className="border-t bg-muted/50 font-semibold">
                  <tr data-total-custo="">
                    <td className="px-3 py-2">{t('custoVenda.rodape', { itens: dados.itens.length })}</td>
                    <td className="whitespace-nowrap px-3 py-2 text-right tabular-nums">{formatCurrency(dados.total.venda)}</td>
                    <td className="whitespace-nowrap px-3 py-2 text-right tabular-nums">{formatCurrency(dados.total.custo)}</td>
                    <td className={juntarClasses('whitespace-nowrap px-3 py-2 text-right tabular-nums', negativo(dados.total.lucro) && 'text-destructive')}>{formatCurrency(dados.total.lucro)}</td>
                    <td className="px-3 py-2 tabular-nums">{porcento(dados.total.margem)}</td>
                    <td className="whitespace-nowrap px-3 py-2 text-right tabular-nums">{porcento(dados.total.markup)}</td>
                  </tr>
                </tfoot>
              </table>
            </div>
          </div>
        ) : null}
      </DialogContent>
    </Dialog>
  )
}
