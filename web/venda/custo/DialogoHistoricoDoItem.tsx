// "Histórico do item": at what price, when and to whom a product was sold — for the sale's
// customer or for everybody — over a period. Without a selected line it first asks for
// the product code. Online only: without the back office it shows the failure.
import { LoaderCircle } from 'lucide-react'
import { useEffect, useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Badge, Button, DateRangeFilter, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, Label, juntarClasses, marcaFocoInicial, type IntervaloDatas } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import { VisualizarVendaDialog } from '../consulta/VisualizarVendaDialog'
import { filtroDoHistorico, lerCodigoDoProduto, totaisDoHistorico, type EscopoHistorico } from './regrasDoHistorico'
import { useHistoricoDoItem } from './useHistoricoDoItem'

export interface AberturaDoHistorico {
  cliente: { id: number; nome: string } | null
  produto: { id: number; descricao: string } | null
}

export interface DialogoHistoricoDoItemProps {
  aberto: AberturaDoHistorico | null
  aoFechar(): void
  /** Opens a sale of the history; by default the sale view opens over the dialog. */
  aoVerVenda?: (id: number) => void
}

function Conteudo({ aberto, aoVerVenda }: { aberto: AberturaDoHistorico; aoVerVenda?: (id: number) => void }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const { formatarDataHora } = useDataEmpresa()
  const h = useHistoricoDoItem()
  const [produtoId, setProdutoId] = useState<number | null>(aberto.produto?.id ?? null)
  const [codigo, setCodigo] = useState('')
  const cliente = aberto.cliente
  const [escopo, setEscopo] = useState<EscopoHistorico>(cliente ? 'cliente' : 'todos')
  const [intervalo, setIntervalo] = useState<IntervaloDatas>({ dataInicio: null, dataFinal: null })
  const [selecionada, setSelecionada] = useState<number | null>(null)
  const { buscar } = h

  useEffect(() => {
    buscar(filtroDoHistorico(produtoId, escopo, cliente?.id ?? null, intervalo))
  }, [buscar, produtoId, escopo, cliente, intervalo])
  useEffect(() => setSelecionada(null), [h.linhas])

  const tomarCodigo = () => setProdutoId(lerCodigoDoProduto(codigo))
  const escopos: EscopoHistorico[] = cliente ? ['cliente', 'todos'] : ['todos']
  const aoTeclarEscopo = (e: KeyboardEvent) => {
    if (!['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'].includes(e.key) || escopos.length < 2) return
    e.preventDefault()
    const proximo = escopo === 'cliente' ? 'todos' : 'cliente'
    setEscopo(proximo)
    ;(e.currentTarget.querySelector(`[data-escopo="${proximo}"]`) as HTMLElement | null)?.focus()
  }
  const totais = totaisDoHistorico(h.linhas)

  return (
    <div className="flex min-h-0 flex-col gap-3">
      <div className="flex flex-wrap items-end gap-4">
        {aberto.produto ? (
          <div className="min-w-0">
            <div className="text-xs text-muted-foreground">{t('custoVenda.produto')}</div>
            <div className="truncate font-medium" data-testid="historico-produto">
              {aberto.produto.id} · {aberto.produto.descricao}
            </div>
          </div>
        ) : (
          <div className="w-48 space-y-1">
            <Label htmlFor="historico-codigo">{t('custoVenda.codigoProduto')}</Label>
            <Input
              id="historico-codigo"
              {...{ [marcaFocoInicial]: '' }}
              inputMode="numeric"
              value={codigo}
              onChange={(e) => setCodigo(e.target.value.replace(/\D/g, ''))}
              onBlur={tomarCodigo}
              onKeyDown={(e) => {
                if (e.key !== 'Enter') return
                e.preventDefault()
                tomarCodigo()
              }}
              data-testid="historico-codigo"
            />
          </div>
        )}
        <div role="radiogroup" className="flex rounded-md border p-0.5" onKeyDown={aoTeclarEscopo} data-testid="historico-escopo">
          {escopos.map((e) => (
            <button
              key={e}
              type="button"
              role="radio"
              aria-checked={escopo === e}
              tabIndex={escopo === e ? 0 : -1}
              className={juntarClasses('max-w-72 truncate rounded px-3 py-1.5 text-sm', escopo === e ? 'bg-primary text-primary-foreground' : 'hover:bg-muted')}
              onClick={() => setEscopo(e)}
              title={e === 'cliente' && cliente ? cliente.nome : undefined}
              data-escopo={e}
              {...(aberto.produto && e === escopos[0] ? { [marcaFocoInicial]: '' } : {})}
            >
              {e === 'cliente' && cliente ? `${t('custoVenda.clienteDaVenda')} · ${cliente.nome}` : t('custoVenda.todosClientes')}
            </button>
          ))}
        </div>
        <div className="space-y-1">
          <Label>{t('custoVenda.periodo')}</Label>
          <DateRangeFilter defaultPreset="ultimos_3_meses" onChange={setIntervalo} />
        </div>
      </div>

      {produtoId === null ? (
        <p className="py-6 text-sm text-muted-foreground" data-testid="historico-sem-produto">
          {t('custoVenda.informeProduto')}
        </p>
      ) : h.carregando ? (
        <div className="flex justify-center py-10" data-testid="historico-carregando">
          <LoaderCircle className="size-6 animate-spin text-muted-foreground" />
        </div>
      ) : h.erro ? (
        <p className="py-6 text-sm text-destructive" data-testid="historico-erro">
          {h.erro}
        </p>
      ) : h.linhas.length === 0 ? (
        <p className="py-6 text-sm text-muted-foreground" data-testid="historico-vazio">
          {escopo === 'cliente' ? t('custoVenda.clienteNaoComprou') : t('custoVenda.ninguemComprou')}
        </p>
      ) : (
        <div className="min-h-0 overflow-auto rounded-lg border">
          <table className="w-full text-sm">
            <thead className="sticky top-0 bg-muted text-left text-xs text-muted-foreground">
              <tr>
                <th className="px-2 py-2 font-medium">{t('custoVenda.emissao')}</th>
                <th className="px-2 py-2 font-medium">{t('custoVenda.documento')}</th>
                <th className="px-2 py-2 font-medium">{t('custoVenda.cliente')}</th>
                <th className="px-2 py-2 text-right font-medium">{t('custoVenda.qtd')}</th>
                <th className="px-2 py-2 text-right font-medium">{t('custoVenda.unitario')}</th>
                <th className="px-2 py-2 text-right font-medium">{t('custoVenda.total')}</th>
                <th className="px-2 py-2 font-medium">{t('custoVenda.loja')}</th>
                <th className="px-2 py-2 font-medium">{t('custoVenda.vendedor')}</th>
                {aoVerVenda ? <th className="px-2 py-2" /> : null}
              </tr>
            </thead>
            <tbody>
              {h.linhas.map((l, n) => {
                const daVenda = escopo === 'todos' && cliente !== null && l.cliente_id === cliente.id
                const documento = l.documento === null || l.documento === undefined || l.documento === '' ? '—' : String(l.documento)
                return (
                  <tr
                    key={n}
                    className={juntarClasses('cursor-default border-t', selecionada === n ? 'bg-primary/10' : 'hover:bg-muted/50')}
                    onClick={() => setSelecionada(n)}
                    onDoubleClick={() => aoVerVenda?.(l.id)}
                    aria-selected={selecionada === n}
                    data-linha-historico={l.id}
                  >
                    <td className="whitespace-nowrap px-2 py-1.5 tabular-nums">{formatarDataHora(l.data_emissao)}</td>
                    <td className="whitespace-nowrap px-2 py-1.5">
                      #{l.id} · {documento}
                    </td>
                    <td className={juntarClasses('px-2 py-1.5', daVenda && 'font-semibold text-primary')}>
                      {l.n_cliente ?? '—'}
                      {daVenda ? (
                        <Badge variant="secondary" className="ml-2">
                          {t('custoVenda.clienteDaVenda')}
                        </Badge>
                      ) : null}
                    </td>
                    <td className="whitespace-nowrap px-2 py-1.5 text-right tabular-nums">{moeda.formatQuantidade(l.quantidade as string)}</td>
                    <td className="whitespace-nowrap px-2 py-1.5 text-right tabular-nums">{moeda.formatCurrency(l.valor_final as string)}</td>
                    <td className="whitespace-nowrap px-2 py-1.5 text-right tabular-nums">{moeda.formatCurrency(l.vl_produtos as string)}</td>
                    <td className="px-2 py-1.5">{l.n_unidade ?? '—'}</td>
                    <td className="px-2 py-1.5">{l.n_vendedor ?? '—'}</td>
                    {aoVerVenda ? (
                      <td className="px-2 py-1.5 text-right">
                        <Button size="sm" variant="outline" onClick={() => aoVerVenda(l.id)}>
                          {t('custoVenda.verVenda')}
                        </Button>
                      </td>
                    ) : null}
                  </tr>
                )
              })}
            </tbody>
            <tfoot className="border-t bg-muted/50 font-semibold">
              <tr data-total-historico="">
                <td className="px-2 py-2" colSpan={3}>
                  {t('custoVenda.vendas', { vendas: totais.vendas })}
                </td>
                <td className="px-2 py-2 text-right tabular-nums">{moeda.formatQuantidade(totais.quantidade)}</td>
                <td />
                <td className="whitespace-nowrap px-2 py-2 text-right tabular-nums">{moeda.formatCurrency(totais.total)}</td>
                <td colSpan={aoVerVenda ? 3 : 2} />
              </tr>
            </tfoot>
          </table>
        </div>
      )}
    </div>
  )
}

export function DialogoHistoricoDoItem({ aberto, aoFechar, aoVerVenda }: DialogoHistoricoDoItemProps) {
  const { t } = useTraducao()
  const [vendaVista, setVendaVista] = useState<number | null>(null)
  return (
    <>
      <VisualizarVendaDialog open={vendaVista !== null} vendaId={vendaVista} onClose={() => setVendaVista(null)} />
      <Dialog open={aberto !== null} onOpenChange={(v) => !v && aoFechar()}>
        <DialogContent className="flex max-w-6xl flex-col" data-testid="dialogo-historico-item">
          <DialogHeader>
            <DialogTitle>{t('custoVenda.historicoTitulo')}</DialogTitle>
            <DialogDescription>{t('custoVenda.historicoDescricao')}</DialogDescription>
          </DialogHeader>
          {aberto ? <Conteudo aberto={aberto} aoVerVenda={aoVerVenda ?? setVendaVista} /> : null}
        </DialogContent>
      </Dialog>
    </>
  )
}
