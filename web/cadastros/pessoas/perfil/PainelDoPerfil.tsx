// The customer's buying profile over 6, 12 or 24 months, for one store or the group: the
// RFM class, the sales summary, purchases month by month, activity per store and the
// preferred brands, groups, channels and grades. Every figure comes from the back office.
import { AnimatePresence } from 'framer-motion'
import { ArrowLeft, MessageCircle, Phone } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { Bar, BarChart, CartesianGrid, Cell, Pie, PieChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts'
import { formatarData, idadeEmAnos } from '../../../shell/datas'
import { mascararTelefone } from '../../../shell/documentos'
import { Badge, Button, juntarClasses } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import { SeletorEmpresa } from '../campos/SeletorEmpresa'
import { abrirEndereco, ajustesPessoas } from '../enderecosExternos'
import { avisos } from './avisos'
import { CORES_GRAFICO, classesRfm, diasDaRegra, linhaDoVendedor, origensEvento, promocoes, rotuloEixo, rotuloMes, tamanhos, top3, top5, type FatiaRanking } from './graficos'
import { PainelTelaCheia } from './PainelTelaCheia'
import { janelasPerfil, perfilClienteService, periodoDoPerfil } from './perfilClienteService'

type R = Record<string, unknown>
const obj = (v: unknown): R | null => (v && typeof v === 'object' && !Array.isArray(v) ? (v as R) : null)
const arr = (v: unknown): R[] => (Array.isArray(v) ? (v as R[]) : [])
const num = (v: unknown) => (v === null || v === undefined || v === '' ? 0 : v)

export interface PerfilClientePainelProps {
  pessoaId: number | null | undefined
  onClose: () => void
}

export function PainelDoPerfil({ pessoaId, onClose }: PerfilClientePainelProps) {
  return <AnimatePresence>{pessoaId ? <Painel key={pessoaId} pessoaId={pessoaId} onClose={onClose} /> : null}</AnimatePresence>
}

function Painel({ pessoaId, onClose }: { pessoaId: number; onClose: () => void }) {
  const [perfil, setPerfil] = useState<R | null>(null)
  const [carregando, setCarregando] = useState(false)
  const [janela, setJanela] = useState(12)
  const [empresa, setEmpresa] = useState<number | null>(null)
  const pedido = useRef(0)

  useEffect(() => {
    if (empresa === null) return
    const n = ++pedido.current
    setCarregando(true)
    setPerfil(null)
    perfilClienteService
      .getProfile<R>(pessoaId, periodoDoPerfil(janela), { empresa_id: empresa, janela_meses: janela })
      .then((p) => n === pedido.current && setPerfil(obj(p) ?? {}))
      .catch((e) => n === pedido.current && avisos.erro('perfil-cliente-carregar', e, 'Erro ao carregar perfil'))
      .finally(() => n === pedido.current && setCarregando(false))
  }, [pessoaId, janela, empresa])
  // an answer after closing is dropped
  useEffect(
    () => () => {
      pedido.current++
    },
    [],
  )

  useEffect(() => {
    const corpo = document.body.style.overflow
    const raiz = document.documentElement.style.overflow
    document.body.style.overflow = 'hidden'
    document.documentElement.style.overflow = 'hidden'
    return () => {
      document.body.style.overflow = corpo
      document.documentElement.style.overflow = raiz
    }
  }, [])

  const fone = arr(perfil?.fones)[0]
  const idade = idadeEmAnos(perfil?.nascimento_fundacao as string | null)
  const rfm = classesRfm[Number(perfil?.rfm_segmentacao_id)]
  const dados = obj(perfil?.perfil)

  return (
    <PainelTelaCheia
      aoFechar={onClose}
      rotulo="Perfil do cliente"
      animacao={{ initial: { x: '100%' }, animate: { x: 0 }, exit: { x: '100%' }, transition: { type: 'spring', damping: 25, stiffness: 200 } }}
    >
      <header className="flex flex-wrap items-center gap-3 border-b px-4 py-3" data-perfil-cabecalho="">
        <Button type="button" variant="outline" size="sm" onClick={onClose} data-foco-inicial="">
          <ArrowLeft className="size-4" /> Voltar
        </Button>
        {fone && (
          <>
            <Button type="button" variant="ghost" size="icon" title="Conversar" onClick={() => void abrirEndereco(ajustesPessoas.enderecoChat + String(fone.codigo_pais ?? '') + String(fone.fone ?? ''))}>
              <MessageCircle className="size-4" />
            </Button>
            <a href={'tel:' + String(fone.fone ?? '')} title="Ligar" className="inline-flex size-9 items-center justify-center rounded-md hover:bg-accent">
              <Phone className="size-4" />
            </a>
          </>
        )}
        <div className="flex min-w-0 flex-1 flex-col">
          <p className="truncate text-lg font-semibold" data-perfil-nome="">
            {String(perfil?.nome ?? '')}
          </p>
          <p className="flex flex-wrap items-center gap-2 text-sm text-muted-foreground">
            {idade !== null && idade !== 0 && <span data-perfil-idade="">{idade} anos</span>}
            {fone && <span>{mascararTelefone(String(fone.fone ?? ''))}</span>}
            {rfm && (
              <Badge className={juntarClasses('border-transparent', rfm.cor)} data-perfil-rfm="">
                {rfm.rotulo}
              </Badge>
            )}
          </p>
        </div>
        <div className="flex items-center gap-1" role="group">
          {janelasPerfil.map((j) => (
            <Button key={j} type="button" size="sm" variant={janela === j ? 'default' : 'outline'} disabled={carregando} onClick={() => setJanela(j)} data-janela={j} aria-pressed={janela === j}>
              {j} meses
            </Button>
          ))}
        </div>
        <div className="flex items-center gap-2">
          <span className="text-sm text-muted-foreground">Analisar por</span>
          <SeletorEmpresa modo="single" valor={empresa} onChange={setEmpresa} opcaoTodas rotuloTodas="Grupo" hideLabel disabled={carregando} className="w-56" />
        </div>
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto p-4" data-perfil-corpo="">
        {carregando ? (
          <div className="flex h-full items-center justify-center">
            <span className="size-8 animate-spin rounded-full border-2 border-current border-t-transparent" data-perfil-carregando="" />
          </div>
        ) : perfil ? (
          <CorpoDoPerfil dados={dados} />
        ) : null}
      </div>
    </PainelTelaCheia>
  )
}

function Cartao({ titulo, children, className }: { titulo: string; children: React.ReactNode; className?: string }) {
  return (
    <section className={juntarClasses('flex min-w-0 flex-col gap-2 rounded-lg border p-3', className)}>
      <h3 className="text-sm font-semibold">{titulo}</h3>
      {children}
    </section>
  )
}

function CorpoDoPerfil({ dados }: { dados: R | null }) {
  const { formatCurrency, formatQuantidade } = useCurrency()
  const freq = obj(dados?.frequency)
  const resumo = [
    ['Intervalo entre compras', `${String(num(freq?.intervalo_dias))} dias`],
    ['Total Vendas', String(num(freq?.qtde_vendas))],
    ['Ticket Médio', formatCurrency(num(freq?.ticket_medio) as string)],
    ['Total Comprado (líq.)', formatCurrency(num(freq?.total_compra) as string)],
  ]
  const rankings: [string, R[], 'top3' | 'top5' | 'promocao' | 'tamanhos', string][] = [
    ['Marcas Mais Compradas', arr(dados?.marcas), 'top5', 'n_marca'],
    ['Grupos Mais Comprados', arr(dados?.grupos), 'top3', 'grupo'],
    ['Subgrupos Mais Comprados', arr(dados?.subGrupos), 'top3', 'sub_grupo'],
    ['Canais de Venda Preferidos', arr(dados?.canais), 'top3', 'n_canais'],
    ['Promoção', arr(dados?.promocao), 'promocao', ''],
    ['Coleções Mais Compradas', arr(dados?.colecoes), 'top5', 'colecao'],
    ['Grades por Cores', arr(dados?.gradesCores), 'top3', 'grade'],
    ['Grades por Tamanho', arr(dados?.gradesTamanhos), 'tamanhos', ''],
  ]
  return (
    <div className="flex flex-col gap-4">
      <Cartao titulo="Resumo de Vendas">
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-4" data-perfil-resumo="">
          {resumo.map(([r, v]) => (
            <div key={r} className="rounded-md bg-muted/50 p-2">
              <p className="text-xs text-muted-foreground">{r}</p>
              <p className="text-lg font-semibold">{v}</p>
            </div>
          ))}
        </div>
      </Cartao>
      <div className="grid gap-4 xl:grid-cols-2">
        <ComprasMesAMes coorte={obj(dados?.cohort)} />
        <AtividadePorLoja atividade={obj(dados?.atividade)} />
      </div>
      <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-4">
        {rankings
          .filter(([, l]) => l.length > 0)
          .map(([titulo, linhas, tipo, campo]) => (
            <Cartao key={titulo} titulo={titulo}>
              {tipo === 'top3' ? (
                <GraficoTop3 fatias={top3(linhas, campo)} formatar={formatCurrency} />
              ) : (
                <Barras
                  fatias={tipo === 'top5' ? top5(linhas, campo) : tipo === 'tamanhos' ? tamanhos(linhas) : promocoes(linhas)}
                  formatar={tipo === 'tamanhos' ? formatQuantidade : formatCurrency}
                />
              )}
            </Cartao>
          ))}
      </div>
    </div>
  )
}

const virgula = (s: string) => s.replace('.', ',')

function GraficoTop3({ fatias, formatar }: { fatias: FatiaRanking[]; formatar: (v: string) => string }) {
  return (
    <div className="flex items-center gap-2" data-grafico="top3">
      <div className="size-24 shrink-0">
        <ResponsiveContainer width="100%" height="100%">
          <PieChart>
            <Pie data={fatias.map((f) => ({ name: f.nome, value: Number(f.valor) }))} dataKey="value" innerRadius={25} outerRadius={42} isAnimationActive={false}>
              {fatias.map((f, i) => (
                <Cell key={f.nome} fill={CORES_GRAFICO[i % CORES_GRAFICO.length]} />
              ))}
            </Pie>
          </PieChart>
        </ResponsiveContainer>
      </div>
      <ul className="flex min-w-0 flex-col gap-1 text-xs">
        {fatias.map((f, i) => (
          <li key={f.nome} className="min-w-0">
            <p className="flex items-center gap-1 font-medium">
              <span className="size-2 shrink-0 rounded-full" style={{ background: CORES_GRAFICO[i % CORES_GRAFICO.length] }} />
              <span className="truncate" data-fatia="">
                {f.nome}: {virgula(f.share)}%
              </span>
            </p>
            <p className="text-muted-foreground">
              Total: {formatar(f.valor)}
              {f.quantidade !== undefined && ` • ${String(f.quantidade)}un`}
              {f.n_vendas !== undefined && ` • ${String(f.n_vendas)} vendas`}
            </p>
          </li>
        ))}
      </ul>
    </div>
  )
}

function Barras({ fatias, formatar }: { fatias: FatiaRanking[]; formatar: (v: string) => string }) {
  return (
    <ul className="flex flex-col gap-1.5 text-xs" data-grafico="barras">
      {fatias.map((f, i) => (
        <li key={f.nome + i} className="flex flex-col gap-0.5">
          <span className="truncate font-medium">{f.nome}</span>
          <div className="relative h-5 overflow-hidden rounded bg-muted">
            <div className="absolute inset-y-0 left-0 rounded" style={{ width: `${f.largura}%`, background: CORES_GRAFICO[i % CORES_GRAFICO.length] + '66' }} />
            <span className="relative flex h-5 items-center whitespace-nowrap px-1 font-medium text-foreground" data-fatia="">
              {virgula(f.share)}% · {formatar(f.valor)}
            </span>
          </div>
        </li>
      ))}
    </ul>
  )
}

function ComprasMesAMes({ coorte }: { coorte: R | null }) {
  const { formatCurrency } = useCurrency()
  const lojas = arr(coorte?.lojas)
  const [aba, setAba] = useState<string>('total')
  useEffect(() => setAba('total'), [coorte])
  if (!coorte)
    return (
      <Cartao titulo="Compras Mês a Mês">
        <p className="text-sm text-muted-foreground">Série mensal ainda não apurada para estas lojas.</p>
      </Cartao>
    )
  const loja = lojas.find((l) => String(l.empresa_id) === aba)
  const serie = aba === 'total' ? arr(coorte.total) : loja && Array.isArray(loja.serie) ? arr(loja.serie) : arr(coorte.total)
  const pontos = serie.map((s) => ({ mes: rotuloMes(String(s.competencia ?? '')), valor: Number(num(s.total_liquido)), linha: s }))
  return (
    <Cartao titulo="Compras Mês a Mês">
      <p className="text-xs text-muted-foreground">24 meses até {rotuloMes(String(coorte.ate ?? ''), true)} — não muda com o período</p>
      {lojas.length > 1 && (
        <div className="flex flex-wrap gap-1" role="tablist">
          {[{ id: 'total', nome: 'Total' }, ...lojas.map((l) => ({ id: String(l.empresa_id), nome: String(l.nomeresumido || `Loja ${String(l.empresa_id)}`) }))].map((a) => (
            <Button key={a.id} type="button" size="sm" role="tab" aria-selected={aba === a.id} variant={aba === a.id ? 'default' : 'outline'} onClick={() => setAba(a.id)}>
              {a.nome}
            </Button>
          ))}
        </div>
      )}
      <div className="h-56" data-grafico="mes-a-mes">
        <ResponsiveContainer width="100%" height="100%">
          <BarChart data={pontos} margin={{ top: 8, right: 8, left: 0, bottom: 0 }}>
            <CartesianGrid strokeDasharray="3 3" vertical={false} />
            <XAxis dataKey="mes" fontSize={11} interval="preserveStartEnd" />
            <YAxis fontSize={11} tickFormatter={rotuloEixo} width={44} />
            <Tooltip
              content={({ active, payload }) => {
                const p = active && payload?.[0] ? (payload[0].payload as (typeof pontos)[number]) : null
                if (!p) return null
                const s = p.linha
                const vendas = Number(num(s.qvenda))
                const pecas = Number(num(s.quantidade_vendida))
                return (
                  <div className="rounded-md border bg-background p-2 text-xs shadow">
                    <p className="font-semibold">{p.mes}</p>
                    {s.preenchido === true ? (
                      <>
                        <p>Líquido: {formatCurrency(num(s.total_liquido) as string)}</p>
                        <p>
                          {vendas} {vendas === 1 ? 'venda' : 'vendas'} • {pecas} {pecas === 1 ? 'peça' : 'peças'}
                        </p>
                      </>
                    ) : (
                      <p>Sem compra</p>
                    )}
                  </div>
                )
              }}
            />
            <Bar dataKey="valor" fill={CORES_GRAFICO[0]} isAnimationActive={false} />
          </BarChart>
        </ResponsiveContainer>
      </div>
    </Cartao>
  )
}

function AtividadePorLoja({ atividade }: { atividade: R | null }) {
  if (!atividade)
    return (
      <Cartao titulo="Atividade por Loja">
        <p className="text-sm text-muted-foreground">Atividade ainda não apurada para estas lojas.</p>
      </Cartao>
    )
  const regra = obj(atividade.regra)
  const lojas = arr(atividade.lojas)
  return (
    <Cartao titulo="Atividade por Loja">
      <p className="text-xs text-muted-foreground" data-regra-atividade="">
        Inativo = {diasDaRegra(regra?.dias_sem_compra)} dias sem compra no fechamento do mês • apurado até {rotuloMes(String(regra?.apurado_ate ?? ''), true)}
      </p>
      {lojas.length === 0 ? (
        <p className="text-sm text-muted-foreground">Sem compra registrada nas lojas do usuário.</p>
      ) : (
        <div className="grid gap-2 lg:grid-cols-2">
          {lojas.map((l) => (
            <CartaoLoja key={String(l.empresa_id)} loja={l} />
          ))}
        </div>
      )}
    </Cartao>
  )
}

const corDoEstado = (estado: unknown) => {
  const e = String(estado ?? '').toLowerCase()
  return e === 'ativo' ? 'bg-green-600 text-white border-transparent' : e === 'inativo' ? 'bg-amber-500 text-white border-transparent' : ''
}
const dias = (v: unknown) => (v === null || v === undefined || v === '' ? '—' : `${String(v)} dias`)

function CartaoLoja({ loja }: { loja: R }) {
  const [linha, setLinha] = useState(false)
  const vendedor = obj(loja.vendedor)
  const eventos = arr(loja.eventos)
  const figuras = [
    ['Última compra', loja.ultima_venda ? formatarData(loja.ultima_venda as string) : '—'],
    ['Sem comprar há', dias(loja.dias_sem_compra)],
    ['Sumiu / voltou', `${String(num(loja.vezes_inativo))}× / ${String(num(loja.vezes_reativado))}×`],
    ['Maior ausência', dias(loja.maior_ausencia_dias)],
  ]
  return (
    <div className="flex flex-col gap-2 rounded-md border p-2" data-cartao-loja={String(loja.empresa_id)}>
      <div className="flex flex-wrap items-center gap-2">
        <span className="font-medium">{String(loja.nomeresumido || `Loja ${String(loja.empresa_id)}`)}</span>
        <Badge variant="outline" className={corDoEstado(loja.estado)}>
          {String(loja.estado ?? '').toUpperCase()}
        </Badge>
        {!!loja.desde && <span className="text-xs text-muted-foreground">desde {rotuloMes(String(loja.desde), true)}</span>}
      </div>
      <div className="grid grid-cols-2 gap-x-3 gap-y-1 text-xs">
        {figuras.map(([r, v]) => (
          <div key={r}>
            <p className="text-muted-foreground">{r}</p>
            <p className="font-medium">{v}</p>
          </div>
        ))}
      </div>
      <div className="text-xs">
        <p className="font-medium" data-vendedor-loja="">
          {vendedor && vendedor.vendedor_id ? String(vendedor.rotulo || `Vendedor ${String(vendedor.vendedor_id)}`) : 'Sem vendedor definido'}
        </p>
        <p className="text-muted-foreground">{linhaDoVendedor(vendedor)}</p>
      </div>
      {eventos.length > 0 && (
        <div className="text-xs">
          <button type="button" className="text-primary underline-offset-2 hover:underline" onClick={() => setLinha((v) => !v)} aria-expanded={linha}>
            Linha do tempo ({eventos.length})
          </button>
          {linha && (
            <ul className="mt-1 flex flex-col gap-1">
              {[...eventos].reverse().map((ev, i) => (
                <li key={i} className="flex flex-wrap items-center gap-1">
                  <span>{rotuloMes(String(ev.competencia ?? ''))}</span>
                  <Badge variant="outline" className={corDoEstado(ev.acao)}>
                    {String(ev.acao ?? '').toUpperCase()}
                  </Badge>
                  <span className="text-muted-foreground">
                    {origensEvento[String(ev.origem ?? '')] ?? String(ev.origem ?? '')}
                    {ev.dias_sem_compra !== null && ev.dias_sem_compra !== undefined && ` • ${String(ev.dias_sem_compra)} dias sem compra`}
                  </span>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </div>
  )
}
