// Route "/minhas-vendas": the signed-in seller's own sales of a period as the back office
// counts them — today's and the month's sales against their goals, the quotes won, the
// latest documents and the customers served. Read only; its texts are the screen's own.
import { motion } from 'framer-motion'
import { AlertTriangle, Banknote, CreditCard, FileText, LoaderCircle, QrCode, Receipt, RefreshCw, Search, ShoppingBag, Target, TrendingUp, Users, Wallet } from 'lucide-react'
import { useState, useSyncExternalStore, type ReactNode } from 'react'
import { Bar, BarChart, Cell, Pie, PieChart, ResponsiveContainer, XAxis, YAxis } from 'recharts'
import { sessao } from '../../seguranca/sessao'
import { AppScreen } from '../../shell/quadro'
import { Button, Input, juntarClasses } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { useDataEmpresa } from '../../shell/useDataEmpresa'
import { derivados, periodos, porValorDecrescente, primeiroNome, rotuloDoPagamento, rotuloDoPeriodo, rotuloDoStatus, type LinhaDoPainel, type Periodo } from './painelDeVendas'
import { useMinhasVendas } from './useMinhasVendas'

const iconeDoPagamento: Record<string, ReactNode> = {
  pix: <QrCode className="size-3.5" />,
  cartao_credito: <CreditCard className="size-3.5" />,
  cartao_debito: <CreditCard className="size-3.5" />,
  dinheiro: <Banknote className="size-3.5" />,
  boleto: <Receipt className="size-3.5" />,
}

function Barra({ pct }: { pct: number }) {
  return (
    <div className="h-2 w-full overflow-hidden rounded-full bg-muted">
      <div className="h-full rounded-full bg-primary" style={{ width: `${Math.min(100, Math.max(0, pct))}%` }} data-barra={Math.min(100, Math.max(0, pct))} />
    </div>
  )
}

function Bloco({ indice, titulo, icone, children, testid }: { indice: number; titulo: string; icone: ReactNode; children: ReactNode; testid: string }) {
  return (
    <motion.div
      initial={{ opacity: 0, y: 8 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ duration: 0.25, delay: indice * 0.05 }}
      className="flex min-w-0 flex-col gap-1.5 rounded-lg border bg-card p-4"
      data-testid={testid}
    >
      <div className="flex items-center justify-between text-sm text-muted-foreground">
        <span className="truncate">{titulo}</span>
        <span className="text-primary">{icone}</span>
      </div>
      {children}
    </motion.div>
  )
}

function Secao({ titulo, extra, children, testid, className }: { titulo: string; extra?: ReactNode; children: ReactNode; testid?: string; className?: string }) {
  return (
    <section className={juntarClasses('rounded-lg border bg-card p-4', className)} data-testid={testid}>
      <div className="mb-3 flex items-baseline justify-between gap-2">
        <h2 className="font-semibold">{titulo}</h2>
        {extra ? <span className="text-xs text-muted-foreground">{extra}</span> : null}
      </div>
      {children}
    </section>
  )
}

function Anel({ pct }: { pct: number }) {
  const cheio = Math.min(100, Math.max(0, pct))
  return (
    <div className="relative mx-auto size-40" data-testid="anel-meta" data-preenchido={cheio}>
      <ResponsiveContainer width="100%" height="100%">
        <PieChart>
          {/* from the top, clockwise */}
          <Pie data={[{ v: cheio }, { v: 100 - cheio }]} dataKey="v" startAngle={90} endAngle={-270} innerRadius="72%" outerRadius="100%" stroke="none" isAnimationActive={false}>
            <Cell fill="var(--color-primary)" />
            <Cell fill="var(--color-muted)" />
          </Pie>
        </PieChart>
      </ResponsiveContainer>
      <div className="absolute inset-0 flex flex-col items-center justify-center">
        <span className="text-2xl font-bold tabular-nums" data-testid="anel-pct">
          {pct}%
        </span>
        <span className="text-xs text-muted-foreground">da meta</span>
      </div>
    </div>
  )
}

function TabelaDeVendas({ linhas }: { linhas: LinhaDoPainel[] }) {
  const { formatCurrency } = useCurrency()
  const { formatarDataHora } = useDataEmpresa()
  return (
    <div className="max-h-[420px] overflow-auto">
      <table className="w-full text-sm">
        <thead className="sticky top-0 bg-card text-left text-xs text-muted-foreground">
          <tr>
            <th className="py-2 pr-2 font-medium">Doc.</th>
            <th className="py-2 pr-2 font-medium">Cliente</th>
            <th className="py-2 pr-2 font-medium">Data / Hora</th>
            <th className="py-2 pr-2 font-medium">Tipo</th>
            <th className="py-2 pr-2 font-medium">Pagamento</th>
            <th className="py-2 pr-2 text-right font-medium">Total</th>
            <th className="py-2 pr-2 font-medium">Status</th>
            <th className="py-2 text-right font-medium">Ações</th>
          </tr>
        </thead>
        <tbody>
          {linhas.map((l, i) => {
            const pagamento = l.pagamento ? rotuloDoPagamento[l.pagamento] : undefined
            return (
              <tr key={`${l.id}-${i}`} className="border-t" data-venda={l.id}>
                <td className="py-1.5 pr-2 tabular-nums">{l.documento}</td>
                <td className="max-w-56 truncate py-1.5 pr-2" title={l.cliente}>
                  {l.cliente}
                </td>
                <td className="whitespace-nowrap py-1.5 pr-2 tabular-nums">{formatarDataHora(l.data_emissao)}</td>
                <td className="py-1.5 pr-2">
                  <span className={juntarClasses('rounded px-1.5 py-0.5 text-xs font-medium', l.tipo === 'orcamento' ? 'bg-amber-100 text-amber-800' : 'bg-emerald-100 text-emerald-800')}>
                    {l.tipo === 'orcamento' ? 'Orçamento' : 'Venda'}
                  </span>
                </td>
                <td className="py-1.5 pr-2">
                  {pagamento ? (
                    <span className="inline-flex items-center gap-1">
                      {iconeDoPagamento[l.pagamento!]}
                      {pagamento}
                    </span>
                  ) : (
                    '—'
                  )}
                </td>
                <td className="whitespace-nowrap py-1.5 pr-2 text-right tabular-nums">{formatCurrency(l.total_nota)}</td>
                <td className="py-1.5 pr-2">{rotuloDoStatus(l.status)}</td>
                <td className="py-1.5 text-right">
                  <Button size="sm" variant="ghost" className="h-7">
                    Ver
                  </Button>
                </td>
              </tr>
            )
          })}
        </tbody>
      </table>
    </div>
  )
}

export function TelaMinhasVendas() {
  const { formatCurrency, formatQuantidade } = useCurrency()
  const { formatarData } = useDataEmpresa()
  const operador = useSyncExternalStore(sessao.subscribe, sessao.obter, sessao.obter)
  const [periodo, setPeriodo] = useState<Periodo>('mes')
  const [busca, setBusca] = useState('')
  const m = useMinhasVendas(periodo)
  const f = m.figuras
  const d = derivados(f)
  const dinheiroOu = (v: number | null) => (v === null ? '—' : formatCurrency(v))
  const pessoas = porValorDecrescente(m.clientes.pessoas)
  const segmentos = porValorDecrescente(m.clientes.segmentos)

  return (
    <AppScreen title={`Olá, ${primeiroNome(operador?.nome)}! 👋`} subtitle="Acompanhe suas vendas, metas e orçamentos." icon={<TrendingUp className="size-5" />}>
      <div className="mx-auto flex max-w-[1600px] flex-col gap-4 p-4" data-testid="tela-minhas-vendas" data-carregando={m.carregando || undefined}>
        <div className="flex items-center justify-between gap-2">
          <span className="text-sm text-muted-foreground" data-testid="periodo-atual">
            Período: {rotuloDoPeriodo[periodo]}
          </span>
          <Button variant="outline" size="sm" title="Atualizar" aria-label="Atualizar" onClick={m.recarregar} data-testid="atualizar">
            <RefreshCw className={juntarClasses(m.carregando && 'animate-spin')} />
          </Button>
        </div>

        {m.erro ? (
          <div className="flex items-center gap-3 rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900" data-testid="faixa-erro">
            <AlertTriangle className="size-4 shrink-0" />
            <span className="min-w-0 flex-1">{m.erro}</span>
            <Button size="sm" variant="outline" onClick={m.recarregar}>
              Tentar de novo
            </Button>
          </div>
        ) : null}

        <div className="grid gap-4 xl:grid-cols-[minmax(0,1fr)_340px]">
          <div className="flex min-w-0 flex-col gap-4">
            <div className="grid grid-cols-2 gap-4 lg:grid-cols-4">
              <Bloco indice={0} titulo="Venda hoje" icone={<Wallet className="size-4" />} testid="bloco-hoje">
                <span className="text-2xl font-bold tabular-nums" data-testid="venda-hoje">
                  {formatCurrency(f.vendaHoje)}
                </span>
                <Barra pct={d.pctDia} />
                <span className="text-xs text-muted-foreground">Meta do dia: {formatCurrency(f.metaDia)}</span>
                <span className="text-xs font-medium" data-testid="pct-dia">
                  {d.pctDia}% da meta
                </span>
              </Bloco>
              <Bloco indice={1} titulo="Venda do mês" icone={<Target className="size-4" />} testid="bloco-mes">
                <span className="text-2xl font-bold tabular-nums" data-testid="venda-mes">
                  {formatCurrency(f.vendaMes)}
                </span>
                <Barra pct={d.pctMes} />
                <span className="text-xs text-muted-foreground">Meta mensal: {formatCurrency(f.metaMes)}</span>
                <span className="text-xs font-medium" data-testid="pct-mes">
                  {d.pctMes}% · Faltam {formatCurrency(d.falta)}
                </span>
              </Bloco>
              <Bloco indice={2} titulo="Ticket médio" icone={<ShoppingBag className="size-4" />} testid="bloco-ticket">
                <span className="text-2xl font-bold tabular-nums">{dinheiroOu(f.ticketMedio)}</span>
                <span className="text-xs text-muted-foreground">{f.qVendas === null ? '—' : `${f.qVendas} vendas`}</span>
                <span className="text-xs text-muted-foreground">Itens vendidos: {f.qItens === null ? '—' : formatQuantidade(f.qItens)}</span>
              </Bloco>
              <Bloco indice={3} titulo="Orçamentos" icone={<FileText className="size-4" />} testid="bloco-orcamentos">
                <span className="text-2xl font-bold tabular-nums" data-testid="orc-total">
                  {formatCurrency(f.orcTotal)}
                </span>
                <span className="text-xs text-muted-foreground">{f.orcPendenteQtd === null ? '—' : `${f.orcPendenteQtd} pendentes`}</span>
                <span className="text-xs font-medium" data-testid="orc-convertidos">
                  Convertidos: {f.orcConvertidos} ({d.pctOrcamentos}%)
                </span>
              </Bloco>
            </div>

            <div className="flex flex-wrap items-center gap-2">
              <div className="flex flex-wrap gap-1 rounded-lg border bg-card p-1" role="group">
                {periodos.map((p) => (
                  <Button key={p} size="sm" variant={p === periodo ? 'default' : 'ghost'} aria-pressed={p === periodo} onClick={() => setPeriodo(p)} data-periodo={p}>
                    {rotuloDoPeriodo[p]}
                  </Button>
                ))}
              </div>
              <div className="relative ml-auto w-full max-w-xs">
                <Search className="absolute left-2.5 top-1/2 size-4 -translate-y-1/2 text-muted-foreground" />
                <Input value={busca} onChange={(e) => setBusca(e.target.value)} placeholder="Buscar cliente, documento..." className="pl-8" />
              </div>
            </div>

            <Secao titulo="Últimas vendas" extra={`${f.vendas.length} registros`} testid="ultimas-vendas">
              <TabelaDeVendas linhas={f.vendas} />
            </Secao>

            <section className="rounded-lg border border-primary/30 bg-primary/5 p-4" data-testid="foco-objetivo">
              <h2 className="mb-1 font-semibold">Foco no objetivo!</h2>
              <p className="text-sm">
                Você está a <b>{formatCurrency(d.falta)}</b> da sua meta mensal.
              </p>
              <div className="mt-2 flex flex-wrap gap-x-6 gap-y-1 text-sm text-muted-foreground">
                <span>Faltam {f.diasUteisRestantes ?? '—'} dias úteis</span>
                <span>Média necessária {dinheiroOu(d.mediaNecessaria)} por dia</span>
              </div>
            </section>
          </div>

          <aside className="flex min-w-0 flex-col gap-4">
            <Secao titulo="Sua meta do mês" testid="meta-do-mes">
              <Anel pct={d.pctMes} />
              <dl className="mt-3 grid grid-cols-2 gap-2 text-sm">
                <div>
                  <dt className="text-xs text-muted-foreground">Vendido</dt>
                  <dd className="font-semibold tabular-nums">{formatCurrency(f.vendaMes)}</dd>
                </div>
                <div>
                  <dt className="text-xs text-muted-foreground">Meta</dt>
                  <dd className="font-semibold tabular-nums">{formatCurrency(f.metaMes)}</dd>
                </div>
              </dl>
              <p className="mt-2 text-sm" data-testid="faltam-meta">
                Faltam <b>{formatCurrency(d.falta)}</b> para bater sua meta
              </p>
            </Secao>

            <Secao titulo="Desempenho semanal" testid="desempenho-semanal">
              <div className="h-32">
                <ResponsiveContainer width="100%" height="100%">
                  <BarChart data={f.semana} margin={{ top: 4, right: 4, left: 4, bottom: 0 }}>
                    <XAxis dataKey="dia" tickLine={false} axisLine={false} fontSize={11} />
                    <YAxis hide />
                    <Bar dataKey="total" fill="var(--color-primary)" radius={[4, 4, 0, 0]} isAnimationActive={false} />
                  </BarChart>
                </ResponsiveContainer>
              </div>
              <p className="mt-2 text-sm text-muted-foreground">Média por dia útil: {dinheiroOu(f.mediaDiaUtil)}</p>
            </Secao>

            <Secao titulo="Orçamentos pendentes" testid="orcamentos-pendentes">
              <dl className="grid grid-cols-2 gap-2 text-sm">
                <div>
                  <dt className="text-xs text-muted-foreground">Total pendentes</dt>
                  <dd className="font-semibold">{f.orcPendenteQtd ?? '—'}</dd>
                </div>
                <div>
                  <dt className="text-xs text-muted-foreground">Valor total</dt>
                  <dd className="font-semibold">{dinheiroOu(f.orcPendenteValor)}</dd>
                </div>
              </dl>
              <Button variant="outline" size="sm" className="mt-3 w-full">
                Ver todos orçamentos
              </Button>
            </Secao>

            <Secao titulo="Meus clientes" extra={m.carregandoClientes ? undefined : String(pessoas.length)} testid="meus-clientes">
              {m.carregandoClientes ? (
                <div className="flex justify-center py-4" data-testid="clientes-carregando">
                  <LoaderCircle className="size-5 animate-spin text-muted-foreground" />
                </div>
              ) : pessoas.length === 0 ? (
                <p className="text-sm text-muted-foreground" data-testid="clientes-vazio">
                  Nenhum cliente comprou com você no período.
                </p>
              ) : (
                <>
                  <ul className="max-h-64 space-y-2 overflow-auto text-sm">
                    {pessoas.map((p) => (
                      <li key={p.id} className="flex items-start justify-between gap-2" data-cliente={p.id}>
                        <div className="min-w-0">
                          <div className="flex items-center gap-1.5 truncate font-medium">
                            <Users className="size-3.5 shrink-0 text-muted-foreground" />
                            <span className="truncate">{p.nome}</span>
                          </div>
                          <div className="truncate text-xs text-muted-foreground">
                            {p.n_segmento ?? '—'}
                            {p.ultima_compra ? ` · ${formatarData(p.ultima_compra)}` : ''}
                          </div>
                        </div>
                        <span className="whitespace-nowrap tabular-nums">{formatCurrency(p.valor_compra as number)}</span>
                      </li>
                    ))}
                  </ul>
                  {segmentos.length ? (
                    <div className="mt-3 border-t pt-2">
                      <div className="mb-1 text-xs font-semibold text-muted-foreground">Por segmento</div>
                      <ul className="space-y-1 text-sm">
                        {segmentos.map((s) => (
                          <li key={s.id} className="flex justify-between gap-2" data-segmento={s.id}>
                            <span className="truncate">
                              {s.segmento ?? '—'} ({s.qtde})
                            </span>
                            <span className="whitespace-nowrap tabular-nums">{formatCurrency(s.valor_compra as number)}</span>
                          </li>
                        ))}
                      </ul>
                    </div>
                  ) : null}
                </>
              )}
            </Secao>
          </aside>
        </div>
      </div>
    </AppScreen>
  )
}
