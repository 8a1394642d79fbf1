// The home screen "/": the tiles on their keys, and the boxes of synchronisation,
// session and the newest notifications.
import { Link, useNavigate } from '@tanstack/react-router'
import {
  AlertTriangle,
  Bell,
  CheckCircle2,
  Circle,
  ExternalLink,
  Gift,
  Globe,
  Heart,
  Loader2,
  PackageOpen,
  Search,
  ShoppingCart,
  Undo2,
  Users,
  Wallet,
  XCircle,
} from 'lucide-react'
import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore, type ReactNode } from 'react'
import { pdvStore } from '../../dados/pdv'
import { sincronizacao } from '../../dados/sincronizacao'
import { useAuth } from '../../seguranca/useAuth'
import { operadorDoCaixa, useSituacaoCaixa } from '../../venda/caixa'
import { ajustesInicio } from '../ajustes'
import { dentroDoApp, invocar } from '../host'
import { useTraducao } from '../i18n'
import { useDataEmpresa } from '../useDataEmpresa'
import { logger } from '../logger'
import { Avatar, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, juntarClasses, Kbd, overlayAberto, toast } from '../ui'
import { versaoApp } from '../versao'
import { abrirTelaDeVenda } from './abrirTelaDeVenda'
import { AppScreen } from './AppScreen'
import { DialogoFilaEnvio } from './DialogoFilaEnvio'
import { dialogoDoInicio, type DialogoDoInicio } from './dialogosDoInicio'
import { linhaDaFila, linhaDaParte, useEstadoSync, type MarcaDaLinha, type ResumoDaFila } from './estadoSync'
import { moduloDaTecla, modulosInicio, type ModuloInicio } from './modulosInicio'
import { useIrPara } from './navegacao'
import { useNotificacoes } from './notificacoes'

const icones: Record<string, ReactNode> = {
  vendas: <ShoppingCart />,
  devolucao: <Undo2 />,
  condicional: <PackageOpen />,
  'consultar-preco': <Search />,
  'vale-presente': <Gift />,
  'consultar-cashback': <Wallet />,
  clientes: <Users />,
  workspace: <Globe />,
  'siga-nos': <Heart />,
}

function Caixa({ titulo, extra, children }: { titulo: ReactNode; extra?: ReactNode; children: ReactNode }) {
  return (
    <section className="min-w-0 rounded-lg border bg-card p-3 shadow-sm">
      <div className="mb-2 flex items-center justify-between gap-2">
        <h3 className="text-sm font-semibold">{titulo}</h3>
        {extra}
      </div>
      {children}
    </section>
  )
}

function Marca({ tipo }: { tipo: MarcaDaLinha }) {
  if (tipo === 'rodando') return <Loader2 className="size-4 shrink-0 animate-spin text-primary" />
  if (tipo === 'erro') return <XCircle className="size-4 shrink-0 text-red-600" />
  if (tipo === 'ok') return <CheckCircle2 className="size-4 shrink-0 text-emerald-600" />
  if (tipo === 'aviso') return <AlertTriangle className="size-4 shrink-0 text-amber-600" />
  return <Circle className="size-4 shrink-0 text-muted-foreground" />
}

function LinhaSync({ rotulo, marca, texto, aoClicar, testid }: { rotulo: string; marca: MarcaDaLinha; texto: string; aoClicar?: () => void; testid: string }) {
  const Conteudo = (
    <>
      <Marca tipo={marca} />
      <span className="min-w-0 flex-1">
        <span className="block text-sm font-medium">{rotulo}</span>
        <span className="block truncate text-xs text-muted-foreground" title={texto}>
          {texto}
        </span>
      </span>
    </>
  )
  return aoClicar ? (
    <button type="button" onClick={aoClicar} className="flex w-full items-center gap-2 rounded-md p-1.5 text-left hover:bg-accent" data-testid={testid}>
      {Conteudo}
    </button>
  ) : (
    <div className="flex items-center gap-2 p-1.5" data-testid={testid}>
      {Conteudo}
    </div>
  )
}

function useResumoFila() {
  const [resumo, setResumo] = useState<ResumoDaFila | null>(null)
  const estado = useSyncExternalStore(sincronizacao.observar, sincronizacao.estado, sincronizacao.estado)
  useEffect(() => {
    let vale = true
    let leitura = 0
    const ler = () => {
      const minha = ++leitura
      sincronizacao
        .resumo()
        .then((r) => vale && minha === leitura && setResumo(r))
        .catch((e) => void logger.general('inicio/resumoFila', e))
    }
    ler()
    const remover = sincronizacao.observar(ler)
    return () => {
      vale = false
      remover()
    }
  }, [])
  return { estado, resumo }
}

function CaixaSincronizacao() {
  const { t } = useTraducao()
  const datas = useDataEmpresa()
  const sync = useEstadoSync()
  const { estado, resumo } = useResumoFila()
  const [filaAberta, setFilaAberta] = useState(false)
  const [md, td] = linhaDaParte(sync.partes.dados, t, datas)
  const [mi, ti] = linhaDaParte(sync.partes.imagens, t, datas)
  const [mf, tf] = linhaDaFila(estado, resumo, t, datas)
  return (
    <Caixa
      titulo={t('inicio.sincronizacao')}
      extra={
        sync.online ? (
          <span className="inline-flex items-center gap-1 rounded-full bg-emerald-100 px-2 py-0.5 text-xs font-medium text-emerald-800" data-testid="selo-online">
            <span className="size-2 animate-pulse rounded-full bg-emerald-500" /> {t('inicio.online')}
          </span>
        ) : (
          <span className="inline-flex items-center gap-1 rounded-full bg-red-100 px-2 py-0.5 text-xs font-medium text-red-800" data-testid="selo-online">
            <span className="size-2 rounded-full bg-red-500" /> {t('inicio.offline')}
          </span>
        )
      }
    >
      <LinhaSync rotulo={t('inicio.atualizacaoDados')} marca={md} texto={td} testid="linha-dados" />
      <LinhaSync rotulo={t('inicio.downloadImagem')} marca={mi} texto={ti} testid="linha-imagens" />
      <LinhaSync rotulo={t('inicio.uploadDados')} marca={mf} texto={tf} aoClicar={() => setFilaAberta(true)} testid="linha-upload" />
      <DialogoFilaEnvio aberto={filaAberta} aoFechar={() => setFilaAberta(false)} />
    </Caixa>
  )
}

function CaixaSessao() {
  const { t } = useTraducao()
  const { formatarDataHora } = useDataEmpresa()
  const { isAuthenticated } = useAuth()
  const situacao = useSituacaoCaixa(isAuthenticated)
  const [terminal, setTerminal] = useState<string>('—')
  useEffect(() => {
    let vale = true
    pdvStore
      .nomeExibicao()
      .then((n) => vale && setTerminal(n || '—'))
      .catch(() => vale && setTerminal('—'))
    return () => {
      vale = false
    }
  }, [])
  const aberto = situacao?.aberto ?? null
  const operador = operadorDoCaixa(aberto)
  return (
    <Caixa titulo={t('inicio.sessao')}>
      <dl className="grid grid-cols-[auto_1fr] items-center gap-x-3 gap-y-2 text-sm">
        <dt className="text-xs text-muted-foreground">{t('inicio.operador')}</dt>
        <dd className="flex min-w-0 items-center gap-2" data-testid="sessao-operador">
          {operador ? (
            <>
              <Avatar src={operador.avatarUrl} name={operador.nome} size="sm" />
              <span className="truncate">{operador.nome}</span>
            </>
          ) : (
            <span className="text-muted-foreground">{t('inicio.semCaixa')}</span>
          )}
        </dd>
        <dt className="text-xs text-muted-foreground">{t('inicio.terminal')}</dt>
        <dd className="truncate" data-testid="sessao-terminal">{terminal}</dd>
        <dt className="text-xs text-muted-foreground">{t('inicio.caixa')}</dt>
        <dd className="flex flex-wrap items-center gap-2" data-testid="sessao-caixa">
          {aberto ? (
            <>
              {aberto.id !== null && <span className="font-mono">#{aberto.id}</span>}
              {aberto.dataAbertura && <span className="text-xs text-muted-foreground">{formatarDataHora(aberto.dataAbertura)}</span>}
              {aberto.id !== null ? (
                <span className="rounded-full bg-emerald-100 px-2 py-0.5 text-xs font-medium text-emerald-800">{t('inicio.aberto')}</span>
              ) : (
                <span className="rounded-full bg-amber-100 px-2 py-0.5 text-xs font-medium text-amber-800">{t('inicio.sincPendente')}</span>
              )}
            </>
          ) : (
            <span className="text-muted-foreground">{t('inicio.nenhumAberto')}</span>
          )}
        </dd>
      </dl>
    </Caixa>
  )
}

function CaixaNotificacoes() {
  const { t } = useTraducao()
  const { formatarDataHora } = useDataEmpresa()
  const { itens, naoLidas, carregando } = useNotificacoes()
  const ir = useIrPara()
  return (
    <Caixa
      titulo={t('inicio.notificacoes')}
      extra={naoLidas > 0 && <span className="rounded-full bg-red-600 px-2 py-0.5 text-xs font-semibold text-white">{t('inicio.novas', { count: naoLidas })}</span>}
    >
      {carregando ? (
        <p className="text-sm text-muted-foreground">{t('common.loading')}</p>
      ) : itens.length === 0 ? (
        <p className="text-sm text-muted-foreground">{t('inicio.nenhumaNotificacao')}</p>
      ) : (
        <ul className="grid gap-1">
          {itens.slice(0, 5).map((n) => (
            <li key={String(n.id)}>
              <button type="button" className="w-full rounded-md p-1.5 text-left hover:bg-accent" onClick={() => ir('/notificacoes', { id: n.id })}>
                <span className="flex items-center gap-2 text-2xs">
                  <span className={juntarClasses('rounded px-1.5 py-0.5 font-semibold', n.lida ? 'bg-muted text-muted-foreground' : 'bg-primary/15 text-primary')}>
                    {n.n_grupo || n.tipo || '—'}
                  </span>
                  <span className="text-muted-foreground">{formatarDataHora(n.datacriacao ?? null)}</span>
                </span>
                <span className="line-clamp-2 text-sm">{n.assunto || n.mensagem || t('inicio.semTexto')}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <button type="button" className="mt-2 inline-flex items-center gap-1 text-xs font-medium text-primary hover:underline" onClick={() => ir('/notificacoes')}>
        <Bell className="size-3" /> {t('inicio.verTodas')}
      </button>
    </Caixa>
  )
}

function Cartao({ m, anel, aoAcionar, menuAberto, aoMenu }: { m: ModuloInicio; anel: boolean; aoAcionar: () => void; menuAberto: boolean; aoMenu: (a: boolean) => void }) {
  const { t } = useTraducao()
  const classe = juntarClasses(
    'relative flex h-32 w-full flex-col items-start justify-between rounded-xl border p-4 text-left transition-all focus:outline-none focus-visible:ring-2 focus-visible:ring-ring',
    m.primario ? 'border-primary bg-primary text-primary-foreground hover:bg-primary/90' : 'bg-card hover:border-primary/50 hover:bg-accent',
    m.critico && 'shadow-md',
    anel && 'ring-4 ring-primary/40',
  )
  const corpo = (
    <>
      <span className={juntarClasses('inline-flex size-11 items-center justify-center rounded-lg [&_svg]:size-6', m.cor)}>{icones[m.chave]}</span>
      <span className="leading-tight">
        <span className="block text-base font-semibold">{t(m.rotulo)}</span>
        {m.chave === 'siga-nos' && <span className="block text-xs text-muted-foreground">{ajustesInicio.redeSocialPerfil}</span>}
      </span>
      {m.tecla && (
        <Kbd variant={m.primario ? 'on-primary' : 'muted'} className="absolute right-3 top-3 h-6 px-1.5 text-xs">
          {m.tecla}
        </Kbd>
      )}
      {m.acao.tipo === 'externo' && <ExternalLink className="absolute bottom-3 right-3 size-4 opacity-50" />}
    </>
  )
  if (m.acao.tipo === 'rota')
    return (
      <Link to={m.acao.destino as never} className={classe} data-modulo={m.chave}>
        {corpo}
      </Link>
    )
  if (m.acao.tipo === 'menu') {
    const itens = m.acao.itens
    return (
      <DropdownMenu open={menuAberto} onOpenChange={aoMenu}>
        <DropdownMenuTrigger className={classe} data-modulo={m.chave}>
          {corpo}
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start" className="w-64">
          {itens.map((i) => (
            <DropdownMenuItem key={i.destino} asChild>
              <Link to={i.destino as never}>{t(i.rotulo)}</Link>
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
    )
  }
  return (
    <button type="button" className={classe} onClick={aoAcionar} data-modulo={m.chave}>
      {corpo}
    </button>
  )
}

export function TelaInicio() {
  const { t } = useTraducao()
  const navegar = useNavigate()
  const [anel, setAnel] = useState<string | null>(null)
  const [menuAberto, setMenuAberto] = useState(false)
  const [dialogo, setDialogo] = useState<DialogoDoInicio | null>(null)
  const [abrindoNavegador, setAbrindoNavegador] = useState(false)
  const abrindo = useRef(false)

  const abrirNoNavegador = async (url: string) => {
    if (abrindo.current) return
    abrindo.current = true
    setAbrindoNavegador(true)
    try {
      if (dentroDoApp()) await invocar('abrir_url', { url })
      else window.open(url, '_blank', 'noopener')
    } catch (e) {
      void logger.general('inicio/abrir_url', e)
    } finally {
      setTimeout(() => {
        abrindo.current = false
        setAbrindoNavegador(false)
      }, 1500)
    }
  }

  const acionar = (m: ModuloInicio, pelaTecla: boolean) => {
    const a = m.acao
    if (a.tipo === 'venda') void abrirTelaDeVenda((destino) => void navegar({ to: destino }))
    else if (a.tipo === 'rota') void navegar({ to: a.destino as never })
    else if (a.tipo === 'menu') setMenuAberto(true)
    else if (a.tipo === 'dialogo') {
      if (dialogoDoInicio(a.qual)) setDialogo(a.qual)
      else toast.info(t('quadro.rotinaTitulo'))
    } else {
      const url = a.endereco === 'workspace' ? ajustesInicio.workspace : ajustesInicio.redeSocial
      // the key asks the web view for a new window; a click opens the default browser
      if (pelaTecla) window.open(url, '_blank', 'noopener')
      else void abrirNoNavegador(url)
    }
  }
  const acionarRef = useRef(acionar)
  acionarRef.current = acionar

  useLayoutEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      const m = moduloDaTecla(e)
      if (!m || overlayAberto()) return
      e.preventDefault()
      setAnel(m.chave)
      setTimeout(() => setAnel((x) => (x === m.chave ? null : x)), 220)
      acionarRef.current(m, true)
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [])

  const Dialogo = dialogo ? dialogoDoInicio(dialogo) : null

  return (
    <AppScreen title={t('inicio.titulo')} semVoltar>
      <div className="flex min-h-full flex-col">
        <div className="flex flex-1 flex-col gap-4 p-4 lg:flex-row">
          <div className="min-w-0 flex-1">
            <h2 className="text-xl font-bold">{t('inicio.selecione')}</h2>
            <p className="mb-4 text-sm text-muted-foreground">{t('inicio.dica')}</p>
            <div className="grid grid-cols-2 gap-3 md:grid-cols-3" data-testid="cartoes">
              {modulosInicio.map((m) => (
                <Cartao key={m.chave} m={m} anel={anel === m.chave} aoAcionar={() => acionar(m, false)} menuAberto={m.acao.tipo === 'menu' && menuAberto} aoMenu={setMenuAberto} />
              ))}
            </div>
          </div>
          {/* One column no wider than the aside: a long one-line sync error is cut, not widening it past the screen. */}
          <aside className="grid w-full shrink-0 grid-cols-[minmax(0,1fr)] content-start gap-3 lg:w-80 xl:w-96">
            <CaixaSincronizacao />
            <CaixaSessao />
            <CaixaNotificacoes />
          </aside>
        </div>
        <footer className="flex items-center justify-between bg-primary px-4 py-1.5 text-xs text-primary-foreground">
          <span>{t('inicio.credito')}</span>
          <span data-testid="versao">{t('inicio.versao', { versao: versaoApp })}</span>
        </footer>
      </div>
      {Dialogo && <Dialogo aberto aoFechar={() => setDialogo(null)} />}
      {abrindoNavegador && (
        <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40 text-white" data-testid="abrindo-navegador">
          <span className="inline-flex items-center gap-2 rounded-lg bg-black/70 px-4 py-3 text-sm">
            <Loader2 className="size-4 animate-spin" /> {t('inicio.abrindoNavegador')}
          </span>
        </div>
      )}
    </AppScreen>
  )
}
