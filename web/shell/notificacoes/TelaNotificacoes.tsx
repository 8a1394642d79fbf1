// Route "/notificacoes": the operator's notices page by page (endless scrolling), grouped
// by day, with the product, period and unread filters; the selected notice in full on
// the right. Opening an unread notice marks it read on the back office.
import { useNavigate, useSearch } from '@tanstack/react-router'
import { format } from 'date-fns'
import { AlertTriangle, Bell, LoaderCircle, RefreshCw, Store } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore, type ReactNode } from 'react'
import { empresaStore } from '../../dados/empresa'
import { textoDoErro } from '../../dados/sql'
import { useTraducao } from '../i18n'
import { AppScreen } from '../quadro/AppScreen'
import { Badge, Button, DateRangeFilter, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, juntarClasses, toast, type IntervaloDatas } from '../ui'
import { useDataEmpresa } from '../useDataEmpresa'
import { bandasPorDia, blocoGenerico, corDoProduto, horaDoAviso, linhaEmpresa, linhaEstrangeira, podeAbrir, type CorDeProduto, type EmpresaDaSessao } from './exibicao'
import { notificacaoService, type EmpresaDaNotificacao, type ItemDeCatalogo, type Notificacao } from './notificacaoService'
import { notificacaoStore } from './notificacaoStore'

const TODOS = '__todos__'
const POR_PAGINA = 50

const classesDaCor: Record<CorDeProduto, string> = {
  sky: 'bg-sky-100 text-sky-800', emerald: 'bg-emerald-100 text-emerald-800', violet: 'bg-violet-100 text-violet-800',
  amber: 'bg-amber-100 text-amber-800', rose: 'bg-rose-100 text-rose-800', cyan: 'bg-cyan-100 text-cyan-800',
  indigo: 'bg-indigo-100 text-indigo-800', orange: 'bg-orange-100 text-orange-800', teal: 'bg-teal-100 text-teal-800',
  fuchsia: 'bg-fuchsia-100 text-fuchsia-800', lime: 'bg-lime-100 text-lime-800', blue: 'bg-blue-100 text-blue-800',
  red: 'bg-red-100 text-red-800', green: 'bg-green-100 text-green-800', purple: 'bg-purple-100 text-purple-800',
  pink: 'bg-pink-100 text-pink-800', yellow: 'bg-yellow-100 text-yellow-800', stone: 'bg-stone-100 text-stone-800',
  slate: 'bg-slate-100 text-slate-800', zinc: 'bg-zinc-100 text-zinc-800',
}

function EtiquetaProduto({ n }: { n: Notificacao }) {
  const cor = corDoProduto(n.grupo)
  return (
    <span className={juntarClasses('inline-flex max-w-full truncate rounded px-1.5 py-0.5 text-2xs font-semibold', cor ? classesDaCor[cor] : 'bg-muted text-muted-foreground')}>
      {n.n_grupo || n.grupo || '—'}
    </span>
  )
}

function Linha({ rotulo, children }: { rotulo: string; children: ReactNode }) {
  return (
    <div className="flex flex-wrap gap-x-2 text-sm">
      <span className="text-muted-foreground">{rotulo}</span>
      <span className="min-w-0 break-words font-medium">{children}</span>
    </div>
  )
}

function BlocoEmpresa({ titulo, empresa }: { titulo: string; empresa: EmpresaDaNotificacao | null | undefined }) {
  const l = linhaEmpresa(empresa)
  return (
    <div className="rounded-md border p-3 text-sm" data-testid="bloco-empresa">
      <div className="mb-1 text-xs text-muted-foreground">{titulo}</div>
      <div className="font-medium">{l.nome}</div>
      {l.detalhe ? <div className="text-xs text-muted-foreground">{l.detalhe}</div> : null}
      {l.cnpj ? <div className="text-xs text-muted-foreground">{l.cnpj}</div> : null}
    </div>
  )
}

function Detalhe({ n, empresa, tipos }: { n: Notificacao; empresa: EmpresaDaSessao | null; tipos: Map<string, string> }) {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const { formatarDataHora } = useDataEmpresa()
  const d = (n.dados ?? {}) as Record<string, unknown>
  const texto = (v: unknown) => (v === null || v === undefined || v === '' ? '—' : String(v))
  const descricaoTipo = tipos.get(String(n.tipo ?? '')) ?? String(n.tipo ?? '')
  const estrangeira = () => {
    const l = linhaEstrangeira(n, empresa)
    return (
      <p className="flex items-start gap-2 rounded-md bg-muted p-2 text-sm text-muted-foreground" data-testid="linha-estrangeira">
        <AlertTriangle className="mt-0.5 size-4 shrink-0" />
        {t(l.chave, l.valores)}
      </p>
    )
  }
  const botao = (rotulo: string, tem: unknown, acao: () => void) =>
    tem === null || tem === undefined || tem === '' ? null : podeAbrir(n, empresa) ? (
      <Button variant="outline" size="sm" className="self-start" onClick={acao} data-testid="abrir-destino">
        {rotulo}
      </Button>
    ) : (
      estrangeira()
    )
  const semDestino = () => toast.info(t('notificacoes.semDestino'))

  let bloco: ReactNode
  if (n.tipo === 'venda_cancelada') {
    bloco = (
      <>
        <div className="text-2xl font-bold">{texto(d.valor)}</div>
        <Linha rotulo={t('notificacoes.venda')}>#{texto(d.numero)}</Linha>
        <Linha rotulo={t('notificacoes.motivo')}>{texto(d.motivo)}</Linha>
        <Linha rotulo={t('notificacoes.canceladaPor')}>{texto(d.usuario_cancelamento_nome)}</Linha>
        <BlocoEmpresa titulo={t('notificacoes.emitidaNaEmpresa')} empresa={n.empresa} />
        {botao(t('notificacoes.abrirVenda'), d.vendaId, semDestino)}
      </>
    )
  } else if (n.tipo === 'limite_alterado') {
    const antes = Number(d.limiteAnteriorNumero)
    const depois = Number(d.limiteNovoNumero)
    const cor = Number.isFinite(antes) && Number.isFinite(depois) && d.limiteAnteriorNumero !== null && d.limiteNovoNumero !== null
      ? depois > antes ? 'text-emerald-600' : depois < antes ? 'text-red-600' : ''
      : ''
    bloco = (
      <>
        <div className="flex items-baseline gap-3">
          <span className="text-muted-foreground line-through">{texto(d.limiteAnterior)}</span>
          <span className={juntarClasses('text-2xl font-bold', cor)} data-testid="limite-novo">{texto(d.limiteNovo)}</span>
        </div>
        <Linha rotulo={t('notificacoes.cliente')}>{texto(d.pessoa)}</Linha>
        <Linha rotulo={t('notificacoes.alteradoPor')}>{texto(d.usuario_alteracao_nome)}</Linha>
        <BlocoEmpresa titulo={t('notificacoes.alteradoNaEmpresa')} empresa={n.empresa} />
        {botao(t('notificacoes.abrirCliente'), d.pessoaId, () => void navegar({ to: '/pessoas/$id' as never, params: { id: String(d.pessoaId) } as never }))}
      </>
    )
  } else if (n.tipo === 'liberacao_solicitada') {
    bloco = (
      <>
        <span className="self-start rounded bg-orange-100 px-2 py-0.5 text-xs font-semibold text-orange-800">{texto(d.tipo)}</span>
        <div className="flex items-center gap-2 text-sm">
          <Store className="size-4 text-muted-foreground" />
          {texto(d.loja)}
        </div>
        <Linha rotulo={t('notificacoes.solicitadoPor')}>{texto(d.requerente)}</Linha>
        {typeof d.texto === 'string' && d.texto.trim() ? <p className="whitespace-pre-line text-sm">{d.texto.trim()}</p> : null}
        <BlocoEmpresa titulo={t('notificacoes.empresaDoPedido')} empresa={n.empresa} />
        {botao(t('notificacoes.abrirLiberacoes'), d.liberacaoId, semDestino)}
      </>
    )
  } else if (n.tipo === 'termo_de_uso') {
    const empresas = Array.isArray(d.empresas) ? (d.empresas as EmpresaDaNotificacao[]) : []
    bloco = (
      <>
        <Linha rotulo={t('notificacoes.prazoAceitar')}>{formatarDataHora(d.prazoAceite as string) || '—'}</Linha>
        <div className="text-sm text-muted-foreground">{t('notificacoes.valeParaEmpresas')}</div>
        {empresas.map((e, i) => {
          const l = linhaEmpresa(e)
          return (
            <div key={i} className="text-sm">
              <span className="font-medium">{l.nome}</span>
              {l.detalhe ? <span className="ml-2 text-xs text-muted-foreground">{l.detalhe}</span> : null}
              {l.cnpj ? <span className="ml-2 text-xs text-muted-foreground">{l.cnpj}</span> : null}
            </div>
          )
        })}
      </>
    )
  } else {
    const linhas = blocoGenerico(n.dados, { sim: t('common.yes'), nao: t('common.no') })
    bloco = (
      <>
        {linhas.length ? (
          <dl className="grid grid-cols-[max-content_1fr] gap-x-4 gap-y-1 text-sm" data-testid="bloco-generico">
            {linhas.map((l) => (
              <div key={l.rotulo} className="contents">
                <dt className="text-muted-foreground">{l.rotulo}</dt>
                <dd className="min-w-0 break-words">
                  {l.linhas.map((x, i) => (
                    <div key={i}>{x}</div>
                  ))}
                </dd>
              </div>
            ))}
          </dl>
        ) : null}
        <BlocoEmpresa titulo={t('notificacoes.empresa')} empresa={n.empresa} />
      </>
    )
  }

  return (
    <article className="flex flex-col gap-3" data-testid="detalhe-notificacao" data-id={String(n.id)}>
      <div className="flex flex-wrap items-center gap-2 text-sm text-muted-foreground">
        <EtiquetaProduto n={n} />
        <span>·</span>
        <span>{formatarDataHora(n.datacriacao)}</span>
      </div>
      <h2 className="text-lg font-semibold">{n.assunto || descricaoTipo}</h2>
      <p className="whitespace-pre-line text-sm">{n.mensagem || n.assunto || descricaoTipo}</p>
      {bloco}
      {n.data_leitura ? (
        <p className="text-xs text-muted-foreground" data-testid="lida-em">
          {t('notificacoes.lidaEm')} {formatarDataHora(n.data_leitura)}
        </p>
      ) : null}
    </article>
  )
}

export function TelaNotificacoes() {
  const { t } = useTraducao()
  const datas = useDataEmpresa()
  const busca = useSearch({ strict: false }) as { id?: number }
  const empresa = useSyncExternalStore(empresaStore.subscribe, empresaStore.atual, empresaStore.atual)
  const [grupos, setGrupos] = useState<ItemDeCatalogo[]>([])
  const [tipos, setTipos] = useState<Map<string, string>>(new Map())
  const [itens, setItens] = useState<Notificacao[]>([])
  const [pagina, setPagina] = useState(1)
  const [fim, setFim] = useState(true)
  const [total, setTotal] = useState(0)
  const [carregando, setCarregando] = useState(false)
  const [soNaoLidas, setSoNaoLidas] = useState(false)
  const [grupo, setGrupo] = useState(TODOS)
  const [periodo, setPeriodo] = useState<IntervaloDatas>({ dataInicio: null, dataFinal: null })
  const [selecionada, setSelecionada] = useState<number | string | null>(null)
  const idPedido = useRef<number | null>(busca.id ?? null)
  const emCurso = useRef(false)
  const estado = useRef({ pagina, fim })
  estado.current = { pagina, fim }
  const lista = useRef<HTMLDivElement>(null)

  useEffect(() => {
    let vivo = true
    void notificacaoService.catalogos().then((c) => {
      if (!vivo) return
      setGrupos(c.grupos)
      setTipos(new Map(c.tipos.map((x) => [x.codigo, x.descricao || x.codigo])))
    })
    return () => {
      vivo = false
    }
  }, [])

  // A filter changed while a page loads starts its own load at once; only the newest
  // load's answer is shown. The next page waits for whatever is in flight.
  const geracao = useRef(0)
  const carregar = useCallback(
    async (mais: boolean) => {
      if (mais && emCurso.current) return
      const n = ++geracao.current
      const atual = () => n === geracao.current
      emCurso.current = true
      setCarregando(true)
      const p = mais ? estado.current.pagina + 1 : 1
      try {
        const r = await notificacaoService.pagina({
          apenas_nao_lidas: soNaoLidas ? true : null,
          grupo: grupo === TODOS ? null : grupo,
          // the filter hands out the company's days (noon of a local date carrying that day)
          data_inicial: periodo.dataInicio ? format(periodo.dataInicio, 'yyyy-MM-dd') : null,
          data_final: periodo.dataFinal ? format(periodo.dataFinal, 'yyyy-MM-dd') : null,
          limite: POR_PAGINA,
          pagina: p,
        })
        if (!atual()) return
        setItens((antes) => (mais ? [...antes, ...r.itens] : r.itens))
        setPagina(p)
        setFim(r.fim)
        setTotal(r.total)
        if (!mais) void notificacaoStore.recarregar().catch(() => {})
      } catch (e) {
        if (atual()) toast.error(textoDoErro(e, t('common.error')))
      } finally {
        if (atual()) {
          emCurso.current = false
          setCarregando(false)
        }
      }
    },
    [soNaoLidas, grupo, periodo, t],
  )

  useEffect(() => {
    void carregar(false)
  }, [carregar])

  const selecionar = useCallback(async (n: Notificacao) => {
    setSelecionada(n.id)
    if (!n.lida) {
      try {
        const aberta = await notificacaoService.abrir(n.id)
        if (aberta) setItens((antes) => antes.map((x) => (x.id === n.id ? aberta : x)))
      } catch {
        // it stays unread and selected
      }
    }
    void notificacaoStore.recarregar().catch(() => {})
  }, [])

  useEffect(() => {
    if (!itens.length || itens.some((x) => x.id === selecionada)) return
    const pedido = idPedido.current
    idPedido.current = null
    const alvo = (pedido !== null && itens.find((x) => Number(x.id) === pedido)) || itens[0]
    void selecionar(alvo)
  }, [itens, selecionada, selecionar])

  const aoRolar = () => {
    const el = lista.current
    if (!el || emCurso.current || estado.current.fim) return
    if (el.scrollHeight - el.scrollTop - el.clientHeight <= 120) void carregar(true)
  }

  const mover = (e: React.KeyboardEvent) => {
    if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return
    e.preventDefault()
    const i = itens.findIndex((x) => x.id === selecionada)
    const alvo = itens[Math.min(itens.length - 1, Math.max(0, i + (e.key === 'ArrowDown' ? 1 : -1)))]
    if (alvo && alvo.id !== selecionada) {
      void selecionar(alvo)
      lista.current?.querySelector<HTMLElement>(`[data-notificacao="${String(alvo.id)}"]`)?.focus()
    }
  }

  const agora = new Date()
  const bandas = useMemo(() => bandasPorDia(itens, new Date(), datas.fuso), [itens, datas.fuso])
  const naoLidas = itens.filter((x) => !x.lida).length
  const atual = itens.find((x) => x.id === selecionada) ?? null
  const daSessao: EmpresaDaSessao | null = empresa ? { grupo: empresa.grupo, schemaInfoId: empresa.schemaInfoId } : null

  return (
    <AppScreen title={t('notificacoes.titulo')} subtitle={t('notificacoes.subtitulo')} icon={<Bell />}>
      <div className="flex h-full min-h-0 flex-col gap-3 p-4" data-testid="tela-notificacoes">
        <header className="flex flex-wrap items-end justify-between gap-3">
          <div>
            <h1 className="text-xl font-semibold">{t('notificacoes.titulo')}</h1>
            <p className="text-sm text-muted-foreground" data-testid="resumo-notificacoes">
              {naoLidas > 0 ? t('notificacoes.naoLidas', { n: naoLidas }) : t('notificacoes.tudoLido')}
              {total > 0 ? ' ' + t('notificacoes.noTotal', { total }) : ''}
            </p>
          </div>
          <div className="flex flex-wrap items-center gap-2">
            <Select value={grupo} onValueChange={setGrupo}>
              <SelectTrigger className="w-52" aria-label={t('notificacoes.produto')} data-testid="filtro-produto">
                <SelectValue placeholder={t('notificacoes.produto')} />
              </SelectTrigger>
              <SelectContent>
                <SelectItem value={TODOS}>{t('notificacoes.todosProdutos')}</SelectItem>
                {grupos.map((g) => (
                  <SelectItem key={g.codigo} value={g.codigo}>
                    {g.descricao || g.codigo}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
            <DateRangeFilter includeNone defaultPreset="none" onChange={setPeriodo} />
            <Button variant={soNaoLidas ? 'default' : 'outline'} onClick={() => setSoNaoLidas((v) => !v)} aria-pressed={soNaoLidas} data-testid="somente-nao-lidas">
              {t('notificacoes.somenteNaoLidas')}
            </Button>
            <Button variant="outline" size="icon" onClick={() => void carregar(false)} aria-label={t('notificacoes.atualizar')} data-testid="atualizar-notificacoes">
              <RefreshCw className={juntarClasses(carregando && 'animate-spin')} />
            </Button>
          </div>
        </header>
        <div className="flex min-h-0 flex-1 flex-col gap-3 lg:flex-row">
          <div ref={lista} onScroll={aoRolar} onKeyDown={mover} className="min-h-0 overflow-auto rounded-lg border lg:w-[360px] lg:shrink-0" data-testid="lista-notificacoes">
            {!itens.length && !carregando ? <p className="p-4 text-sm text-muted-foreground">{t('notificacoes.vazio')}</p> : null}
            {bandas.map((b) => (
              <section key={b.dia + b.itens[0].id}>
                <div className="sticky top-0 z-10 border-b bg-muted px-3 py-1 text-xs font-medium text-muted-foreground" data-testid="banda-dia">
                  {b.data}
                  {b.relativo ? ' · ' + (b.relativo.chave === 'diasAtras' ? t('notificacoes.diasAtras', { dias: b.relativo.dias }) : t('notificacoes.' + b.relativo.chave)) : ''}
                </div>
                {b.itens.map((n) => {
                  const sel = n.id === selecionada
                  return (
                    <button
                      key={String(n.id)}
                      type="button"
                      data-notificacao={String(n.id)}
                      data-lida={n.lida ? '1' : '0'}
                      onClick={() => void selecionar(n)}
                      className={juntarClasses('flex w-full flex-col gap-1 border-b px-3 py-2 text-left hover:bg-accent focus-visible:bg-accent focus-visible:outline-none', sel && 'bg-accent')}
                    >
                      <div className="flex min-w-0 items-center gap-2">
                        <EtiquetaProduto n={n} />
                        {!n.lida ? <Badge className="bg-red-600 text-white">{t('notificacoes.nova')}</Badge> : null}
                        <span className="ml-auto shrink-0 text-2xs text-muted-foreground">{horaDoAviso(n.datacriacao, agora, datas.fuso)}</span>
                      </div>
                      <div className={juntarClasses('truncate text-sm', (!n.lida || sel) && 'font-semibold')}>{n.assunto || tipos.get(String(n.tipo ?? '')) || n.tipo}</div>
                      {n.mensagem ? <div className="line-clamp-2 text-xs text-muted-foreground">{n.mensagem}</div> : null}
                    </button>
                  )
                })}
              </section>
            ))}
            {carregando ? (
              <p className="flex items-center gap-2 p-3 text-sm text-muted-foreground">
                <LoaderCircle className="size-4 animate-spin" />
                {t('common.loading')}…
              </p>
            ) : itens.length && fim ? (
              <p className="p-3 text-center text-xs text-muted-foreground" data-testid="fim-lista">
                {t('notificacoes.fim')}
              </p>
            ) : null}
          </div>
          <div className="min-h-0 flex-1 overflow-auto rounded-lg border p-4">
            {atual ? <Detalhe n={atual} empresa={daSessao} tipos={tipos} /> : <p className="text-sm text-muted-foreground">{t('notificacoes.selecione')}</p>}
          </div>
        </div>
      </div>
    </AppScreen>
  )
}
