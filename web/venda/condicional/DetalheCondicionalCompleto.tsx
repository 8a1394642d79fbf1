// One consignment: who took it and until when, what it is worth, its pieces (pending,
// returned, billed), sending pieces by scanning, taking them back one line at a time,
// notes, history, printing and concluding the visit (F6). The same body is shown read-only
// in a dialog by the price check and the customer history.
import { useNavigate, useParams } from '@tanstack/react-router'
import { Loader2, MessageSquare, PackageOpen, Pencil, Search, Undo2, User, X } from 'lucide-react'
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react'
import { textoDoErro } from '../../dados/sql'
import { EscolhaFormatoImpressao, type FormatoImpressao, useImpressaoAoConcluir, VisualizadorPdf } from '../../impressao/servico'
import { formatarData, formatarDataHora } from '../../shell/datas'
import { mascararTelefone } from '../../shell/documentos'
import { useTraducao } from '../../shell/i18n'
import { DialogoAuditoria } from '../../shell/listas/DialogoAuditoria'
import { logger } from '../../shell/logger'
import { formatarNumero, lerNumeroDigitado } from '../../shell/numeros'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import {
  Badge,
  Button,
  ConfirmDialog,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Kbd,
  juntarClasses,
  toast,
  useTeclaConcluir,
} from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { EscolhaDeItem } from '../busca/EscolhaDeItem'
import { PesquisaProduto } from '../busca/PesquisaProduto'
import { condicionalService } from './condicionalService'
import { subtotalDaPeca, subtotalDigitado } from './contasDaPeca'
import { enderecoDoCliente } from './cupomCondicional'
import { FotoDaPeca } from './FotoDaPeca'
import { algumaGradeEm, CabecalhoDaPeca, CampoDeBipe, CelulasDaPeca } from './PartesDaPeca'
import { codigoDoCliente } from './textosCondicional'
import { concluida, emAtraso, rotuloConclusao, type ClienteDoRelatorio, type NotaCondicional, type PecaCondicional, type RegistroCondicional } from './tipos'
import { useCupomCondicional } from './useCupomCondicional'
import { useEnvioDePecas } from './useEnvioDePecas'

export type Aba = 'itens' | 'devolvido' | 'faturado'

const status = (r: RegistroCondicional) => String(r.status ?? '').trim().toLowerCase()
const pendentes = (r: RegistroCondicional) => (r.itens ?? []).filter((i) => Number(i.quantidade) > 0)

/** Which tabs a consignment shows. */
export function abasVisiveis(r: RegistroCondicional): Record<Aba, boolean> {
  const s = status(r)
  const fechada = s === 'devolvido' || s === 'cancelado'
  return {
    itens: !concluida(s) || pendentes(r).length > 0,
    devolvido: (r.devolvido ?? []).length > 0 || fechada,
    faturado: (r.faturado ?? []).length > 0 && !fechada,
  }
}

/** The tab a consignment opens on. */
export function abaInicial(r: RegistroCondicional): Aba {
  const v = abasVisiveis(r)
  const s = status(r)
  if (s === 'faturado' && v.faturado) return 'faturado'
  if ((s === 'devolvido' || s === 'cancelado') && v.devolvido) return 'devolvido'
  if (v.itens) return 'itens'
  if (v.faturado) return 'faturado'
  return 'devolvido'
}

/** The colour of a status text, by what it contains. */
export function corDoStatus(texto: string): 'vermelho' | 'verde' | 'cinza' | 'azul' | 'ambar' | 'neutro' {
  const s = texto.toLowerCase()
  if (s.includes('cancel')) return 'vermelho'
  if (['conclu', 'fatur', 'vend', 'convert'].some((p) => s.includes(p))) return 'verde'
  if (s.includes('devolv')) return 'cinza'
  if (s.includes('andamento')) return 'azul'
  if (s.includes('pendente')) return 'ambar'
  return 'neutro'
}

const classesDaCor: Record<ReturnType<typeof corDoStatus>, string> = {
  vermelho: 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-200',
  verde: 'bg-emerald-100 text-emerald-800 dark:bg-emerald-950 dark:text-emerald-200',
  cinza: 'bg-zinc-200 text-zinc-700 dark:bg-zinc-800 dark:text-zinc-200',
  azul: 'bg-blue-100 text-blue-800 dark:bg-blue-950 dark:text-blue-200',
  ambar: 'bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-200',
  neutro: 'bg-muted text-foreground',
}

const temTexto = (v: unknown) => typeof v === 'string' && v.trim() !== ''
const precoDe = (p: PecaCondicional) => (p.valor_final !== null && p.valor_final !== undefined && p.valor_final !== '' ? p.valor_final : p.valor_unitario)
const membroDaAba: Record<Aba, 'quantidade' | 'devolvido' | 'faturado'> = { itens: 'quantidade', devolvido: 'devolvido', faturado: 'faturado' }

export interface DetalheCondicionalCompletoProps {
  condicionalId: number
  somenteLeitura?: boolean
  aoFechar?: () => void
}

/** The route /condicional/$id. */
export function TelaDetalheCondicional() {
  const { t } = useTraducao()
  const { id } = useParams({ strict: false }) as { id?: string }
  const n = Number(id)
  const numero = Number.isInteger(n) && n > 0 ? n : 0
  const navegar = useNavigate()
  const voltar = useCallback(() => void navegar({ to: '/condicional', replace: true }), [navegar])
  const fechar = useSaidaDaTela(voltar)
  return (
    <AppScreen title={t('condicional.detalhe.titulo')} subtitle={`#${id ?? ''}`} icon={<PackageOpen className="size-5" />}>
      <div className="mx-auto h-full max-w-7xl p-4">
        <DetalheCondicionalCompleto condicionalId={numero} aoFechar={fechar} />
      </div>
    </AppScreen>
  )
}

export function VisualizarCondicionalDialog({ open, condicionalId, onClose }: { open: boolean; condicionalId: number | null; onClose: () => void }) {
  const { t } = useTraducao()
  return (
    <Dialog open={open && condicionalId !== null} onOpenChange={(a) => (a ? undefined : onClose())}>
      <DialogContent className="flex h-[90vh] w-[min(80rem,96vw)] max-w-none flex-col" data-dialogo="visualizar-condicional">
        <DialogHeader>
          <DialogTitle>{t('condicional.detalhe.tituloDialogo', { numero: condicionalId ?? '' })}</DialogTitle>
          <DialogDescription>{t('condicional.detalhe.somenteLeitura')}</DialogDescription>
        </DialogHeader>
        <div className="min-h-0 flex-1 overflow-y-auto">{condicionalId !== null ? <DetalheCondicionalCompleto condicionalId={condicionalId} somenteLeitura aoFechar={onClose} /> : null}</div>
      </DialogContent>
    </Dialog>
  )
}

function Info({ rotulo, children, campo }: { rotulo: string; children: ReactNode; campo: string }) {
  return (
    <div className="flex min-w-0 flex-col" data-info={campo}>
      <span className="text-xs text-muted-foreground">{rotulo}</span>
      <span className="truncate text-sm font-medium">{children}</span>
    </div>
  )
}

export function DetalheCondicionalCompleto({ condicionalId, somenteLeitura = false, aoFechar }: DetalheCondicionalCompletoProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const navegar = useNavigate()
  const raiz = useRef<HTMLDivElement>(null)
  const campo = useRef<HTMLInputElement>(null)
  const [registro, setRegistro] = useState<RegistroCondicional | null>(null)
  const [cliente, setCliente] = useState<ClienteDoRelatorio | null>(null)
  const [carregando, setCarregando] = useState(true)
  const [aba, setAba] = useState<Aba>('itens')
  const [texto, setTexto] = useState('')
  const [selecionada, setSelecionada] = useState<number | null>(null)
  const [aDevolver, setADevolver] = useState<PecaCondicional | null>(null)
  const [perguntaDevolver, setPerguntaDevolver] = useState<PecaCondicional | null>(null)
  const [devolvendo, setDevolvendo] = useState(false)
  const [notasAbertas, setNotasAbertas] = useState(false)
  const [contagemNotas, setContagemNotas] = useState(0)
  const [historico, setHistorico] = useState(false)
  const [pdf, setPdf] = useState<string | null>(null)
  const [gerando, setGerando] = useState(false)
  const { temImpressora, documentoDaCondicional, imprimirCondicional } = useCupomCondicional()
  const impressaoAoConcluir = useImpressaoAoConcluir()
  const abaEscolhida = useRef<Aba | null>(null)

  // The field is disabled while a request runs: a focus asked for then waits until it is
  // usable again, and is given in the very commit that makes it usable (a layout effect,
  // below), not a frame later: a scanner that fires the moment the field comes back would
  // otherwise type into nothing.
  const querFoco = useRef<{ selecionar: boolean } | null>(null)
  const tentarFoco = useCallback(() => {
    const c = campo.current
    const pedido = querFoco.current
    if (!pedido || !c || c.disabled) return
    querFoco.current = null
    c.focus()
    if (pedido.selecionar) c.select()
  }, [])
  const focarCampo = useCallback(
    (selecionar = false) => {
      querFoco.current = { selecionar }
      requestAnimationFrame(tentarFoco)
    },
    [tentarFoco],
  )

  // A change of the record moves the tab only when the tab it would open on changes.
  const aplicar = useCallback((r: RegistroCondicional) => {
    setRegistro(r)
    const inicial = abaInicial(r)
    if (abaEscolhida.current !== inicial) {
      abaEscolhida.current = inicial
      setAba(inicial)
    }
  }, [])

  useEffect(() => {
    if (!condicionalId) return
    let vivo = true
    setCarregando(true)
    abaEscolhida.current = null
    condicionalService
      .getDetail(condicionalId)
      .then((r) => vivo && aplicar(r))
      .catch(() => vivo && toast.error(t('condicional.detalhe.erroCarregar')))
      .finally(() => vivo && setCarregando(false))
    condicionalService.getDetailReport(condicionalId).then(
      (r) => {
        if (!vivo) return
        const c = r.cliente ?? null
        setCliente(c)
        const fone = c ? (c.fone ?? c.celular ?? null) : null
        const endereco = enderecoDoCliente(c)
        if (!temTexto(fone) || !endereco)
          void logger.general(
            'condicional.contato',
            `condicional ${condicionalId}: fone=${temTexto(fone) ? fone : '—'} endereco=${endereco ?? '—'} | campos: ${c ? Object.keys(c).join(', ') : 'sem bloco cliente'}`,
          )
      },
      (e) => void logger.general('condicional.contato', `condicional ${condicionalId}: ${textoDoErro(e)}`),
    )
    condicionalService.notas(condicionalId).then(
      (n) => vivo && setContagemNotas(n.length),
      () => undefined,
    )
    return () => {
      vivo = false
    }
  }, [condicionalId, aplicar, t])

  const envio = useEnvioDePecas({ condicionalId, registro, aoAtualizar: aplicar, focarCampo })
  useLayoutEffect(() => {
    if (!envio.ocupado) tentarFoco()
  }, [envio.ocupado, tentarFoco])
  const aberta = registro ? !concluida(registro.status) : false
  const atrasada = registro ? emAtraso(registro) : false
  const podeEnviar = !somenteLeitura && aberta && !atrasada && aba === 'itens'

  useEffect(() => {
    if (registro && podeEnviar && !envio.emPreco) focarCampo()
  }, [registro?.id, podeEnviar, envio.emPreco, focarCampo]) // eslint-disable-line react-hooks/exhaustive-deps

  const fechar = useCallback(() => {
    if (aoFechar) aoFechar()
    else void navegar({ to: '/condicional', replace: true })
  }, [aoFechar, navegar])

  const concluir = useCallback(() => {
    if (somenteLeitura) return
    if (registro && temImpressora && pendentes(registro).length > 0) {
      impressaoAoConcluir.aoConcluir(documentoDaCondicional(registro), { rotulo: t('impressao.documentoCondicional'), direto: false, aoTerminar: fechar })
      return
    }
    fechar()
  }, [somenteLeitura, registro, temImpressora, impressaoAoConcluir, documentoDaCondicional, fechar, t])

  useTeclaConcluir(concluir, { ativo: !somenteLeitura && !!condicionalId })

  async function devolver(p: PecaCondicional, quantidade: number) {
    setDevolvendo(true)
    try {
      const r = await condicionalService.devolverItem(condicionalId, [{ id: p.id, produto_id: p.produto_id, grade_id: p.grade_id ?? null, quantidade }])
      aplicar(r)
      toast.success(t('condicional.detalhe.itemDevolvido'))
      setADevolver(null)
    } catch (e) {
      toast.error(textoDoErro(e, t('condicional.detalhe.erroDevolver')))
    } finally {
      setDevolvendo(false)
    }
  }

  function pedirDevolucao(p: PecaCondicional) {
    if (somenteLeitura || devolvendo) return
    if (Number(p.quantidade) <= 1) setPerguntaDevolver(p)
    else setADevolver(p)
  }

  async function imprimir(formato: FormatoImpressao) {
    if (!registro) return
    if (formato === 'termica') return void (await imprimirCondicional(registro))
    if (!condicionalId) return void toast.error(t('condicional.detalhe.invalidaParaImprimir'))
    setGerando(true)
    try {
      setPdf(await condicionalService.pdf(condicionalId, formato))
    } catch (e) {
      toast.error(textoDoErro(e, t('condicional.detalhe.erroPdf')))
    } finally {
      setGerando(false)
    }
  }

  async function teclaNoCampo(e: KeyboardEvent<HTMLInputElement>) {
    if (e.key === 'Escape' && texto !== '') {
      e.preventDefault()
      e.stopPropagation()
      setTexto('')
      return
    }
    if (e.key !== 'Enter') return
    e.preventDefault()
    // the field's own value: a scanner's burst can end in Enter before the last keys re-render
    if (await envio.aoEnter(e.currentTarget.value)) setTexto('')
  }

  const visiveis = registro ? abasVisiveis(registro) : { itens: true, devolvido: false, faturado: false }
  const linhasDaAba = useMemo(() => {
    if (!registro) return []
    if (aba === 'itens') return pendentes(registro)
    return (aba === 'devolvido' ? registro.devolvido : registro.faturado) ?? []
  }, [registro, aba])

  if (!condicionalId) return <p className="p-6 text-sm text-destructive">{t('condicional.detalhe.idInvalido')}</p>

  const s = registro ? String(registro.status ?? '') : ''
  const cancelada = s.toLowerCase().includes('cancel')
  const diasConclusao = registro?.dias_conclusao
  const chip =
    registro && !cancelada && ((diasConclusao !== null && diasConclusao !== undefined) || atrasada)
      ? [
          diasConclusao !== null && diasConclusao !== undefined ? t('condicional.detalhe.levou', { dias: t('condicional.dias', { count: Number(diasConclusao) }) }) : null,
          atrasada ? t('condicional.detalhe.atrasoDe', { dias: t('condicional.dias', { count: Number(registro.dias_em_atraso ?? 0) }) }) : t('condicional.detalhe.noPrazo'),
        ]
          .filter(Boolean)
          .join(' · ')
      : null
  const contagem = (lista: PecaCondicional[] | undefined, membro: 'quantidade' | 'devolvido' | 'faturado') => {
    const n = (lista ?? []).reduce((soma, p) => soma + (Number(p[membro]) || 0), 0)
    return n === 1 ? t('condicional.detalhe.peca', { n: moeda.formatQuantidade(n) }) : t('condicional.detalhe.pecas', { n: moeda.formatQuantidade(n) })
  }
  const fone = cliente ? (temTexto(cliente.fone) ? cliente.fone : temTexto(cliente.celular) ? cliente.celular : null) : null
  const endereco = enderecoDoCliente(cliente)

  return (
    <div ref={raiz} className="flex h-full min-h-0 gap-4" data-detalhe-condicional={condicionalId} data-somente-leitura={somenteLeitura ? '' : undefined}>
      <div className="flex min-w-0 flex-1 flex-col gap-3">
        <div className="flex flex-wrap items-end gap-x-6 gap-y-2 rounded-md border bg-card p-3">
          <Info rotulo={t('condicional.detalhe.id')} campo="id">
            #{condicionalId}
          </Info>
          <Info rotulo={t('condicional.detalhe.emissao')} campo="emissao">
            {registro?.data_emissao ? formatarDataHora(registro.data_emissao) : '—'}
          </Info>
          {registro && concluida(s) ? (
            <Info rotulo={t(`condicional.conclusao.${rotuloConclusao(s)}`)} campo="conclusao">
              {registro.data_conclusao ? formatarDataHora(registro.data_conclusao) : '—'}
            </Info>
          ) : registro?.data_limite_conclusao ? (
            <Info rotulo={t('condicional.detalhe.prazo')} campo="prazo">
              <span className={atrasada ? 'text-destructive' : undefined}>{formatarData(registro.data_limite_conclusao)}</span>
            </Info>
          ) : null}
          <Info rotulo={t('condicional.detalhe.tipo')} campo="tipo">
            {registro ? t(registro.tipo_operacao === 2 ? 'condicional.operacao.reserva' : 'condicional.operacao.condicional') : '—'}
          </Info>
          <div className="flex flex-col" data-info="status">
            <span className="text-xs text-muted-foreground">{t('condicional.detalhe.status')}</span>
            <span className="flex items-center gap-1.5">
              {registro ? <span className={juntarClasses('rounded px-2 py-0.5 text-xs font-semibold uppercase', classesDaCor[corDoStatus(s)])}>{s}</span> : '—'}
              {chip ? (
                <Badge variant={atrasada ? 'destructive' : 'outline'} className="text-[11px]" data-chip="dias">
                  {chip}
                </Badge>
              ) : null}
            </span>
          </div>
          {registro && (status(registro) === 'faturado' || status(registro) === 'devolvido') ? (
            <Info rotulo={t('condicional.detalhe.score')} campo="score">
              {String(registro.score_condicional ?? 0)}
            </Info>
          ) : null}
          <Info rotulo={t('condicional.detalhe.unidade')} campo="unidade">
            {registro?.n_empresa || '—'}
          </Info>
          <Info rotulo={t('condicional.detalhe.vendedor')} campo="vendedor">
            {registro?.n_vendedor || '—'}
          </Info>
          <Button variant={notasAbertas ? 'default' : 'outline'} size="sm" className="ml-auto gap-1.5" onClick={() => setNotasAbertas((a) => !a)} data-acao="notas">
            <MessageSquare className="size-4" />
            {t('condicional.notas.botao')}
            {contagemNotas > 0 ? ` (${contagemNotas})` : ''}
          </Button>
        </div>

        {carregando ? (
          <div className="flex flex-1 items-center justify-center">
            <Loader2 className="size-6 animate-spin text-muted-foreground" />
          </div>
        ) : registro ? (
          <>
            <div className="grid gap-3 lg:grid-cols-[minmax(0,2fr)_repeat(4,minmax(0,1fr))]">
              <div className="flex min-w-0 flex-col gap-1 rounded-md border bg-card p-3" data-cartao="cliente">
                <span className="text-xs text-muted-foreground">{t('condicional.detalhe.cliente')}</span>
                <span className="break-words font-semibold">
                  #{codigoDoCliente(registro.cliente_id)} — {registro.n_cliente}
                </span>
                {fone ? <span className="text-xs text-muted-foreground">{mascararTelefone(fone)}</span> : null}
                {endereco ? <span className="break-words text-xs text-muted-foreground">{endereco}</span> : null}
                {registro.cliente_id ? (
                  <Button variant="link" size="sm" className="h-auto w-fit gap-1 p-0" onClick={() => void navegar({ to: '/pessoas/$id', params: { id: String(registro.cliente_id) } })}>
                    <User className="size-3.5" />
                    {t('condicional.detalhe.abrirCadastro')}
                  </Button>
                ) : null}
              </div>
              {(
                [
                  ['devolvido', registro.total_devolvido, contagem(registro.devolvido, 'devolvido')],
                  ['pendente', registro.total_pendente, contagem(registro.itens, 'quantidade')],
                  ['faturado', registro.total_vendido, contagem(registro.faturado, 'faturado')],
                ] as const
              ).map(([chave, valor, pecas]) => (
                <div key={chave} className="flex min-w-0 flex-col gap-1 rounded-md border bg-card p-3" data-cartao={chave}>
                  <span className="text-xs text-muted-foreground">{t(`condicional.detalhe.${chave}`)}</span>
                  <span className="truncate text-lg font-semibold tabular-nums">{moeda.formatCurrency(valor ?? 0)}</span>
                  <span className="text-xs text-muted-foreground">{pecas}</span>
                </div>
              ))}
              <div className="flex min-w-0 flex-col gap-1 rounded-md border bg-card p-3" data-cartao="aproveitamento">
                <span className="text-xs text-muted-foreground">{t('condicional.detalhe.aproveitamento')}</span>
                <span className="text-lg font-semibold tabular-nums">{`${formatarNumero(Number(registro.aproveitamento ?? 0) || 0, 2)}%`}</span>
              </div>
            </div>

            <div className="flex items-center gap-1 border-b" role="tablist">
              {(['itens', 'devolvido', 'faturado'] as const)
                .filter((a) => visiveis[a])
                .map((a) => (
                  <button
                    key={a}
                    role="tab"
                    aria-selected={aba === a}
                    className={juntarClasses('-mb-px border-b-2 px-3 py-2 text-sm font-medium', aba === a ? 'border-primary text-primary' : 'border-transparent text-muted-foreground hover:text-foreground')}
                    onClick={() => setAba(a)}
                    data-aba={a}
                  >
                    {t(`condicional.detalhe.aba.${a}`, { count: a === 'itens' ? pendentes(registro).length : ((a === 'devolvido' ? registro.devolvido : registro.faturado) ?? []).length })}
                  </button>
                ))}
            </div>

            {aba === 'itens' && !somenteLeitura && aberta ? (
              atrasada ? (
                <p role="alert" className="rounded-md border border-red-300 bg-red-50 p-3 text-sm font-medium text-red-800 dark:border-red-900 dark:bg-red-950 dark:text-red-200" data-aviso="atraso">
                  {t('condicional.detalhe.prazoVenceu', { data: formatarData(registro.data_limite_conclusao ?? null) })}
                </p>
              ) : envio.emPreco ? (
                <PainelDePreco
                  peca={envio.emPreco}
                  aoConfirmar={envio.confirmarPreco}
                  aoCancelar={envio.cancelarPreco}
                />
              ) : (
                <div className="flex items-center gap-2">
                  <CampoDeBipe
                    ref={campo}
                    value={texto}
                    onChange={(e) => setTexto(e.target.value)}
                    onKeyDown={(e) => void teclaNoCampo(e)}
                    placeholder={t('condicional.detalhe.campoBipe')}
                    disabled={envio.ocupado}
                  />
                  {envio.ocupado ? <Loader2 className="size-5 animate-spin text-muted-foreground" data-estado="enviando" /> : null}
                  <Button variant="outline" className="gap-1.5" disabled={envio.ocupado} onClick={() => void envio.aoEnter('')} data-acao="buscar">
                    <Search className="size-4" />
                    {t('condicional.detalhe.buscar')}
                  </Button>
                </div>
              )
            ) : null}

            <GradeDePecas
              linhas={linhasDaAba}
              aba={aba}
              selecionada={selecionada}
              aoSelecionar={setSelecionada}
              aoDevolver={!somenteLeitura && aba === 'itens' && aberta ? pedirDevolucao : undefined}
            />
          </>
        ) : null}

        <div className="mt-auto flex flex-wrap items-center justify-end gap-2 border-t pt-3">
          <EscolhaFormatoImpressao aoEscolher={(f) => void imprimir(f)} desabilitado={!registro || gerando} />
          <Button variant="outline" onClick={() => setHistorico(true)} data-acao="historico">
            {t('condicional.detalhe.historico')}
          </Button>
          <Button variant="secondary" onClick={fechar} data-acao="fechar">
            {t('common.close')}
          </Button>
          {!somenteLeitura ? (
            <Button onClick={concluir} className="gap-2" data-acao="concluir">
              <Kbd variant="on-primary">F6</Kbd>
              {t('condicional.detalhe.concluir')}
            </Button>
          ) : null}
        </div>
      </div>

      {notasAbertas ? (
        <PainelDeNotas condicionalId={condicionalId} podeIncluir={!somenteLeitura && aberta} aoFechar={() => setNotasAbertas(false)} aoContar={setContagemNotas} />
      ) : null}

      <ConfirmDialog
        aberta={perguntaDevolver !== null}
        titulo={t('condicional.detalhe.devolverItem')}
        descricao={
          perguntaDevolver
            ? t('condicional.detalhe.perguntaDevolver', {
                item: perguntaDevolver.descricao ?? '',
                grade: [perguntaDevolver.grade_1, perguntaDevolver.grade_2].filter(Boolean).length ? ` — ${[perguntaDevolver.grade_1, perguntaDevolver.grade_2].filter(Boolean).join(' / ')}` : '',
              })
            : ''
        }
        rotuloSim={t('condicional.detalhe.devolver')}
        aoResponder={(sim) => {
          const p = perguntaDevolver
          setPerguntaDevolver(null)
          if (sim && p) void devolver(p, 1)
        }}
      />
      <DialogoQuantidadeADevolver peca={aDevolver} enviando={devolvendo} aoDevolver={(q) => aDevolver && void devolver(aDevolver, q)} aoFechar={() => setADevolver(null)} />
      <ConfirmDialog
        aberta={envio.pergunta !== null}
        titulo={envio.pergunta?.titulo ?? ''}
        descricao={<span className="whitespace-pre-line">{envio.pergunta?.mensagem ?? ''}</span>}
        rotuloSim={envio.pergunta?.acaoLabel}
        aoResponder={envio.responder}
        aoDevolverFoco={() => focarCampo()}
      />
      <PesquisaProduto
        open={envio.pesquisa !== null}
        onClose={() => {
          envio.fecharPesquisa()
          focarCampo()
        }}
        onSelect={envio.escolherDaPesquisa}
        armazenamentoId={Number(registro?.estoque_id) || null}
        tabelaPrecoId={Number(registro?.tabela_preco_id) || null}
        initialDescricao={envio.pesquisa?.descricao ?? ''}
      />
      <EscolhaDeItem
        open={envio.escolha !== null}
        onClose={envio.fecharEscolha}
        itens={envio.escolha?.itens ?? []}
        onSelect={(i) => envio.escolha?.aoEscolher(i)}
        aoDevolverFoco={() => focarCampo()}
      />
      <DialogoAuditoria aberto={historico} aoFechar={() => setHistorico(false)} titulo={t('condicional.detalhe.tituloHistorico', { id: condicionalId })} carregar={() => condicionalService.historico(condicionalId)} />
      {pdf ? <VisualizadorPdf url={pdf} titulo={t('condicional.detalhe.tituloPdf')} aoFechar={() => setPdf(null)} /> : null}
      {impressaoAoConcluir.dialogo}
    </div>
  )
}

function GradeDePecas({
  linhas,
  aba,
  selecionada,
  aoSelecionar,
  aoDevolver,
}: {
  linhas: PecaCondicional[]
  aba: Aba
  selecionada: number | null
  aoSelecionar: (id: number) => void
  aoDevolver?: (p: PecaCondicional) => void
}) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const membro = membroDaAba[aba]
  const algumaGrade = algumaGradeEm(linhas)
  const algumDesconto = linhas.some((l) => Number(l.sub_desconto) > 0)
  const ajustada = linhas.length <= 12
  const vazio = { itens: 'condicional.detalhe.nenhumPendente', devolvido: 'condicional.detalhe.nenhumDevolvido', faturado: 'condicional.detalhe.nenhumFaturado' }[aba]

  function tecla(e: KeyboardEvent<HTMLTableRowElement>, p: PecaCondicional) {
    if (e.key === 'Delete' && aoDevolver) {
      e.preventDefault()
      aoDevolver(p)
    }
  }

  return (
    <div className={juntarClasses('overflow-auto rounded-md border', ajustada ? '' : 'min-h-0 flex-1')} data-grade={aba}>
      {linhas.length === 0 ? (
        <p className="p-6 text-center text-sm text-muted-foreground" data-estado="vazio">
          {t(vazio)}
        </p>
      ) : (
        <table className="w-full border-collapse text-sm">
          <thead className="sticky top-0 z-10 bg-muted text-left text-xs uppercase text-muted-foreground">
            <tr className="h-9">
              <CabecalhoDaPeca algumaGrade={algumaGrade} />
              <th className="px-2">{t('condicional.detalhe.un')}</th>
              <th className="px-2 text-right">{t('condicional.detalhe.qtd')}</th>
              <th className="px-2 text-right">{t('condicional.detalhe.unitario')}</th>
              {algumDesconto ? <th className="px-2 text-right">{t('condicional.detalhe.desc')}</th> : null}
              <th className="px-2 text-right">{t('condicional.detalhe.subtotal')}</th>
              {aoDevolver ? <th className="w-12 px-2" /> : null}
            </tr>
          </thead>
          <tbody>
            {linhas.map((p) => {
              const q = Number(p[membro]) || 0
              return (
                <tr
                  key={p.id}
                  tabIndex={0}
                  className={juntarClasses('h-[46px] border-t outline-none focus:bg-accent', selecionada === p.id && 'bg-accent')}
                  onFocus={() => aoSelecionar(p.id)}
                  onClick={() => aoSelecionar(p.id)}
                  onKeyDown={(e) => tecla(e, p)}
                  data-peca={p.id}
                >
                  <CelulasDaPeca peca={p} algumaGrade={algumaGrade} largura="max-w-[30rem]" />
                  <td className="px-2">{p.unidade_medida ?? ''}</td>
                  <td className="px-2 text-right tabular-nums" data-quantidade="">
                    {moeda.formatQuantidade(q)}
                  </td>
                  <td className="whitespace-nowrap px-2 text-right tabular-nums">{moeda.formatCurrencyUnit(precoDe(p))}</td>
                  {algumDesconto ? <td className="whitespace-nowrap px-2 text-right tabular-nums">{Number(p.sub_desconto) > 0 ? moeda.formatCurrency(p.sub_desconto!) : ''}</td> : null}
                  <td className="whitespace-nowrap px-2 text-right font-semibold tabular-nums" data-subtotal="">{moeda.formatCurrency(subtotalDaPeca(p[membro], precoDe(p)))}</td>
                  {aoDevolver ? (
                    <td className="px-2">
                      <Button size="icon" variant="ghost" className="size-8" tabIndex={-1} title={t('condicional.detalhe.devolverRemover')} aria-label={t('condicional.detalhe.devolverRemover')} onClick={() => aoDevolver(p)} data-acao="devolver">
                        <Undo2 className="size-4" />
                      </Button>
                    </td>
                  ) : null}
                </tr>
              )
            })}
          </tbody>
        </table>
      )}
    </div>
  )
}

function PainelDePreco({ peca, aoConfirmar, aoCancelar }: { peca: { produto: import('./tipos').ProdutoDaCondicional; quantidade: number }; aoConfirmar: (q: string, p: string) => boolean; aoCancelar: () => void }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const p = peca.produto
  const [qtd, setQtd] = useState(String(peca.quantidade))
  const [preco, setPreco] = useState(() => {
    const v = Number(p.valor_venda)
    return Number.isFinite(v) ? v.toLocaleString('pt-BR', { minimumFractionDigits: moeda.decimaisUnitario, maximumFractionDigits: moeda.decimaisUnitario }) : ''
  })
  const campoQtd = useRef<HTMLInputElement>(null)
  const campoPreco = useRef<HTMLInputElement>(null)
  useEffect(() => {
    campoQtd.current?.focus()
    campoQtd.current?.select()
  }, [])
  const q = lerNumeroDigitado(qtd)
  const quantidade = q !== null && q > 0 ? q : 1
  const subtotal = subtotalDigitado(qtd, preco)
  const saldo = Number(p.saldo)
  const semSaldo = Number.isFinite(saldo) && quantidade > saldo
  const tecla = (e: KeyboardEvent<HTMLInputElement>, proximo?: () => void) => {
    if (e.key === 'Escape') {
      e.preventDefault()
      e.stopPropagation()
      aoCancelar()
    } else if (e.key === 'Enter') {
      e.preventDefault()
      if (proximo) proximo()
      else aoConfirmar(campoQtd.current?.value ?? qtd, campoPreco.current?.value ?? preco)
    }
  }
  const grades = [p.grade_1, p.grade_2].filter(Boolean).join(' / ')
  return (
    <div className="flex flex-wrap items-center gap-3 rounded-md border bg-card p-3" data-painel="preco">
      <FotoDaPeca url={p.url_view} tamanho="size-14" />
      <div className="min-w-0 flex-1">
        <div className="truncate font-semibold">{p.descricao}</div>
        <div className="flex flex-wrap items-center gap-1.5 text-xs">
          <span className="text-muted-foreground">#{p.id}</span>
          {p.n_marca ? <Badge variant="secondary">{p.n_marca}</Badge> : null}
          {grades ? <Badge variant="outline">{grades}</Badge> : null}
          <Badge variant={semSaldo ? 'destructive' : 'outline'} data-chip="saldo">
            {t('condicional.detalhe.saldo')}
            {moeda.formatQuantidade(p.saldo ?? 0)}
          </Badge>
          {p.jaEnviado ? <Badge variant="secondary">{t('condicional.detalhe.jaEnviadoAntes')}</Badge> : null}
        </div>
      </div>
      <label className="grid gap-1 text-xs">
        {t('condicional.detalhe.qtd')}
        <Input ref={campoQtd} value={qtd} onChange={(e) => setQtd(e.target.value)} onKeyDown={(e) => tecla(e, () => campoPreco.current?.focus())} className="h-9 w-20 text-right" data-campo="quantidade" />
      </label>
      <label className="grid gap-1 text-xs">
        {t('condicional.detalhe.valorProd')}
        <Input ref={campoPreco} value={preco} onChange={(e) => setPreco(e.target.value)} onKeyDown={(e) => tecla(e)} onFocus={(e) => e.currentTarget.select()} className="h-9 w-28 text-right" data-campo="preco" />
      </label>
      <div className="grid gap-1 text-xs">
        {t('condicional.detalhe.subtotal')}
        <span className="flex h-9 items-center font-semibold tabular-nums" data-subtotal="">{subtotal === null ? '—' : moeda.formatCurrency(subtotal)}</span>
      </div>
      <div className="flex gap-2">
        <Button onClick={() => aoConfirmar(qtd, preco)} data-acao="confirmar-preco">
          {t('condicional.detalhe.confirmar')}
        </Button>
        <Button variant="outline" onClick={aoCancelar} className="gap-1">
          <X className="size-4" />
          {t('condicional.detalhe.cancelarEsc')}
        </Button>
      </div>
    </div>
  )
}

function DialogoQuantidadeADevolver({ peca, enviando, aoDevolver, aoFechar }: { peca: PecaCondicional | null; enviando: boolean; aoDevolver: (q: number) => void; aoFechar: () => void }) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [texto, setTexto] = useState('1')
  useEffect(() => {
    if (peca) setTexto('1')
  }, [peca])
  const pendente = Number(peca?.quantidade) || 0
  const enviar = () => {
    const q = lerNumeroDigitado(texto)
    // never more than is pending nor less than one piece
    aoDevolver(Math.min(pendente, Math.max(1, q ?? 1)))
  }
  return (
    <Dialog open={peca !== null} onOpenChange={(a) => (!a && !enviando ? aoFechar() : undefined)}>
      <DialogContent className="max-w-md" data-dialogo="quantidade-devolver">
        <DialogHeader>
          <DialogTitle>{t('condicional.detalhe.devolverItem')}</DialogTitle>
          <DialogDescription>{t('condicional.detalhe.informeQuantidade')}</DialogDescription>
        </DialogHeader>
        {peca ? (
          <div className="flex items-center gap-3">
            <FotoDaPeca url={peca.url_view} tamanho="size-12" />
            <div className="min-w-0">
              <div className="truncate font-medium">{peca.descricao}</div>
              <div className="text-xs text-muted-foreground">
                {[peca.grade_1, peca.grade_2].filter(Boolean).join(' / ') || '—'} • {t('condicional.detalhe.totalItens')}
                {moeda.formatQuantidade(pendente)}
              </div>
            </div>
          </div>
        ) : null}
        <label className="grid gap-1.5 text-sm">
          {t('condicional.detalhe.quantidadeADevolver')}
          <Input
            value={texto}
            onChange={(e) => setTexto(e.target.value)}
            onFocus={(e) => e.currentTarget.select()}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault()
                enviar()
              }
            }}
            data-foco-inicial=""
            data-campo="quantidade-devolver"
            disabled={enviando}
          />
        </label>
        <DialogFooter className="gap-2">
          <Button variant="secondary" onClick={aoFechar} disabled={enviando}>
            {t('common.cancel')}
          </Button>
          <Button onClick={enviar} disabled={enviando} data-acao="devolver-quantidade">
            {enviando ? <Loader2 className="size-4 animate-spin" /> : null}
            {t('condicional.detalhe.devolver')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}

function PainelDeNotas({ condicionalId, podeIncluir, aoFechar, aoContar }: { condicionalId: number; podeIncluir: boolean; aoFechar: () => void; aoContar: (n: number) => void }) {
  const { t } = useTraducao()
  const [notas, setNotas] = useState<NotaCondicional[]>([])
  const [carregando, setCarregando] = useState(true)
  const [incluindo, setIncluindo] = useState(false)
  const [editando, setEditando] = useState<number | null>(null)
  const [texto, setTexto] = useState('')
  const [salvando, setSalvando] = useState(false)

  const carregar = useCallback(async () => {
    setCarregando(true)
    try {
      const n = await condicionalService.notas(condicionalId)
      setNotas(n)
      aoContar(n.length)
    } catch (e) {
      toast.error(textoDoErro(e, t('condicional.erro')))
    } finally {
      setCarregando(false)
    }
  }, [condicionalId, aoContar, t])

  useEffect(() => {
    void carregar()
  }, [carregar])

  async function salvar() {
    if (!texto.trim()) return void toast.warning(t('condicional.notas.escreva'))
    setSalvando(true)
    try {
      if (editando !== null) {
        const nota = await condicionalService.editarNota(condicionalId, editando, texto)
        setNotas((l) => l.map((n) => (n.id === editando ? { ...n, ...nota } : n)))
      } else {
        const nota = await condicionalService.criarNota(condicionalId, texto)
        setNotas((l) => {
          aoContar(l.length + 1)
          return [nota, ...l]
        })
      }
      setIncluindo(false)
      setEditando(null)
      setTexto('')
    } catch (e) {
      toast.error(textoDoErro(e, t('condicional.erro')))
      if (editando !== null) {
        setEditando(null)
        setTexto('')
        void carregar()
      }
    } finally {
      setSalvando(false)
    }
  }

  const formulario = (
    <div className="grid gap-2" data-formulario="nota">
      <textarea
        value={texto}
        onChange={(e) => setTexto(e.target.value)}
        placeholder={t('condicional.notas.placeholder')}
        rows={4}
        autoFocus
        disabled={salvando}
        className="w-full resize-y rounded-md border bg-background px-3 py-2 text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
        data-campo="nota"
      />
      <div className="flex justify-end gap-2">
        <Button
          variant="ghost"
          size="sm"
          onClick={() => {
            setIncluindo(false)
            setEditando(null)
            setTexto('')
          }}
          disabled={salvando}
        >
          {t('common.cancel')}
        </Button>
        <Button size="sm" onClick={() => void salvar()} disabled={salvando} data-acao="salvar-nota">
          {t('common.save')}
        </Button>
      </div>
    </div>
  )

  return (
    <aside className="flex w-80 shrink-0 flex-col gap-3 rounded-md border bg-card p-3" data-painel="notas">
      <div className="flex items-center justify-between">
        <span className="font-semibold">{t('condicional.notas.botao')}</span>
        <Button size="icon" variant="ghost" className="size-7" onClick={aoFechar} aria-label={t('common.close')}>
          <X className="size-4" />
        </Button>
      </div>
      {podeIncluir && !incluindo && editando === null ? (
        <Button variant="outline" size="sm" onClick={() => setIncluindo(true)} data-acao="incluir-nota">
          {t('condicional.notas.incluir')}
        </Button>
      ) : null}
      {incluindo ? formulario : null}
      <div className="min-h-0 flex-1 overflow-y-auto">
        {carregando ? (
          <p className="text-sm text-muted-foreground">{t('condicional.notas.carregando')}</p>
        ) : notas.length === 0 ? (
          <p className="text-sm text-muted-foreground" data-estado="vazio">
            {t('condicional.notas.nenhuma')}
          </p>
        ) : (
          <ul className="grid gap-2">
            {notas.map((n, i) => (
              <li key={n.id} className="rounded border p-2 text-sm" data-nota={n.id}>
                <div className="flex items-center justify-between gap-2 text-xs text-muted-foreground">
                  <span className="truncate">
                    {n.usuario || `#${n.usuario_id ?? ''}`} · {n.datacriacao ? formatarDataHora(n.datacriacao) : ''}
                  </span>
                  {i === 0 && podeIncluir && editando === null && !incluindo ? (
                    <Button
                      size="icon"
                      variant="ghost"
                      className="size-6"
                      title={t('condicional.notas.corrigir')}
                      aria-label={t('condicional.notas.corrigir')}
                      onClick={() => {
                        setEditando(n.id)
                        setTexto(n.mensagem)
                      }}
                    >
                      <Pencil className="size-3.5" />
                    </Button>
                  ) : null}
                </div>
                {editando === n.id ? formulario : <p className="whitespace-pre-line break-words">{n.mensagem}</p>}
              </li>
            ))}
          </ul>
        )}
      </div>
    </aside>
  )
}
