// A customer's pending pieces across all their open consignments, to take back
// ("devolver") or to carry into a sale ("faturar"): pieces are marked by scanning or with
// the − and + buttons, never past what each may still take.
import { Loader2, Minus, Plus } from 'lucide-react'
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react'
import { textoDoErro } from '../../dados/sql'
import { useTraducao } from '../../shell/i18n'
import {
  Badge,
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Kbd,
  juntarClasses,
  toast,
  useTeclaConcluir,
} from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { condicionalService, devolverPorCondicional } from './condicionalService'
import { agruparPorCondicional, bipar, lerLeituraDePeca, maximoDaPeca } from './leituraDePecas'
import { algumaGradeEm, CabecalhoDaPeca, CampoDeBipe, CelulasDaPeca } from './PartesDaPeca'
import { diasDesde, formatarDiaCurto } from './textosCondicional'
import { emAtraso, type PecaCondicional } from './tipos'

export interface PecaMarcada {
  item: PecaCondicional
  quantidade: number
}

export interface DialogoPecasPendentesProps {
  open: boolean
  onClose: () => void
  clienteId: number | null
  clienteNome?: string | null
  onDone?: () => void
  finalidade?: 'devolver' | 'faturar'
  aoFaturar?: (marcadas: PecaMarcada[]) => Promise<unknown> | unknown
  /** Pieces already in the customer's open sale: piece id → quantity. */
  reservadas?: Readonly<Record<number, number>>
}

interface DadosDaCondicional {
  n_vendedor: string | null
  emAtraso: boolean
  dias: number | null
}

// One colour per consignment when the pieces come from several.
const PALETA = ['#2563eb', '#16a34a', '#d97706', '#9333ea', '#dc2626', '#0891b2', '#db2777', '#65a30d', '#7c3aed', '#ea580c']

export function DialogoPecasPendentes({ open, onClose, clienteId, clienteNome, onDone, finalidade = 'devolver', aoFaturar, reservadas }: DialogoPecasPendentesProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const conteudo = useRef<HTMLDivElement>(null)
  const campo = useRef<HTMLInputElement>(null)
  const linhas = useRef(new Map<number, HTMLTableRowElement>())
  const [pecas, setPecas] = useState<PecaCondicional[]>([])
  const [dadosDe, setDadosDe] = useState<Record<number, DadosDaCondicional>>({})
  const [marcas, setMarcas] = useState<Record<number, number>>({})
  const [carregando, setCarregando] = useState(false)
  const [erro, setErro] = useState<string | null>(null)
  const [texto, setTexto] = useState('')
  const [ultima, setUltima] = useState<{ descricao: string; quantidade: number } | null>(null)
  const [piscando, setPiscando] = useState<number[]>([])
  const [enviando, setEnviando] = useState(false)
  const devolveuAlgo = useRef(false)

  useEffect(() => {
    if (!open || clienteId === null) return
    let vivo = true
    setMarcas({})
    setPecas([])
    setDadosDe({})
    setErro(null)
    setUltima(null)
    setTexto('')
    devolveuAlgo.current = false
    setCarregando(true)
    condicionalService
      .pendentesDoCliente(clienteId)
      .then(async (lidas) => {
        if (!vivo) return
        setPecas(lidas)
        const ids = [...new Set(lidas.map((p) => p.condicional_id))]
        const detalhes = await Promise.all(ids.map((id) => condicionalService.getDetail(id).then((d) => [id, d] as const, () => null)))
        if (!vivo) return
        const mapa: Record<number, DadosDaCondicional> = {}
        for (const par of detalhes) {
          if (!par) continue
          const [id, d] = par
          mapa[id] = { n_vendedor: d.n_vendedor ?? null, emAtraso: emAtraso(d), dias: d.dias_em_atraso === null || d.dias_em_atraso === undefined ? null : Number(d.dias_em_atraso) }
        }
        setDadosDe(mapa)
      })
      .catch((e) => vivo && setErro(textoDoErro(e, t('condicional.pecas.erroCarregar'))))
      .finally(() => vivo && setCarregando(false))
    return () => {
      vivo = false
    }
  }, [open, clienteId, t])

  // The field is disabled while the pieces load: it takes the focus once the enabled field is on screen.
  useEffect(() => {
    if (open && !carregando) campo.current?.focus()
  }, [open, carregando])

  const condicionais = useMemo(() => [...new Set(pecas.map((p) => p.condicional_id))], [pecas])
  const corDe = (id: number) => (condicionais.length > 1 ? PALETA[condicionais.indexOf(id) % PALETA.length] : undefined)
  const algumaGrade = algumaGradeEm(pecas)
  const totalPendente = pecas.reduce((s, p) => s + (Number(p.quantidade) || 0), 0)
  const totalMarcado = Object.values(marcas).reduce((s, q) => s + q, 0)
  const devolver = finalidade === 'devolver'

  function ajustar(p: PecaCondicional, delta: number) {
    setMarcas((m) => {
      const q = Math.min(maximoDaPeca(p, reservadas), Math.max(0, (m[p.id] ?? 0) + delta))
      const novo = { ...m }
      if (q > 0) novo[p.id] = q
      else delete novo[p.id]
      return novo
    })
  }

  function lerCampo(lido: string) {
    const leitura = lerLeituraDePeca(lido)
    setTexto('')
    campo.current?.focus()
    if (leitura.codigo === '') return
    const r = bipar(pecas, marcas, leitura, reservadas)
    if (r.tipo === 'comGrade') return void toast.warning(t('condicional.pecas.comGrade'))
    if (r.tipo === 'naoLocalizado') return void toast.error(t('condicional.pecas.naoLocalizado'))
    setMarcas(r.marcas)
    if (r.colocadas.length) {
      const primeira = pecas.find((p) => p.id === r.colocadas[0].pecaId)
      setUltima({ descricao: primeira?.descricao ?? '', quantidade: r.colocadas.reduce((s, c) => s + c.quantidade, 0) })
      setPiscando(r.colocadas.map((c) => c.pecaId))
      linhas.current.get(r.colocadas[0].pecaId)?.scrollIntoView({ block: 'nearest' })
      window.setTimeout(() => setPiscando([]), 900)
    }
    if (r.sobra > 0) toast.warning(t('condicional.pecas.quantidadeSuperior', { qtd: r.sobra }))
  }

  function teclaNoCampo(e: KeyboardEvent<HTMLInputElement>) {
    if (e.key !== 'Enter') return
    e.preventDefault()
    // the field's own value: a scanner's burst can end in Enter before the last keys re-render
    lerCampo(e.currentTarget.value)
  }

  function fechar() {
    if (enviando) return
    if (devolveuAlgo.current) onDone?.()
    onClose()
  }

  async function confirmar() {
    if (enviando) return
    if (totalMarcado <= 0) return void toast.warning(t(devolver ? 'condicional.pecas.nadaParaDevolver' : 'condicional.pecas.nadaParaFaturar'))
    setEnviando(true)
    try {
      if (!devolver) {
        await aoFaturar?.(pecas.map((p) => ({ item: p, quantidade: marcas[p.id] ?? 0 })))
        onClose()
        return
      }
      const grupos = agruparPorCondicional(pecas, marcas)
      const desfecho = await devolverPorCondicional(grupos, (id, registro) => {
        devolveuAlgo.current = true
        // the consignment's marks are spent and its pieces hold what the back office now says
        const pendentes = new Map((registro.itens ?? []).map((i) => [i.id, i.quantidade]))
        setMarcas((m) => Object.fromEntries(Object.entries(m).filter(([pecaId]) => pecas.find((p) => p.id === Number(pecaId))?.condicional_id !== id)))
        setPecas((lista) =>
          lista
            .map((p) => (p.condicional_id === id && pendentes.has(p.id) ? { ...p, quantidade: pendentes.get(p.id)! } : p))
            .filter((p) => p.condicional_id !== id || Number(p.quantidade) > 0),
        )
      })
      if (desfecho.falha) {
        const motivo = textoDoErro(desfecho.falha.erro, t('condicional.pecas.erroDevolver'))
        toast.error(
          desfecho.devolvidas.length
            ? t('condicional.pecas.falhaParcial', { erro: motivo, devolvidas: desfecho.devolvidas.map((id) => `#${id}`).join(', '), falhou: `#${desfecho.falha.condicionalId}` })
            : motivo,
        )
        return
      }
      toast.success(t('condicional.pecas.devolucaoConcluida', { count: desfecho.devolvidas.length }))
      onDone?.()
      onClose()
    } catch (e) {
      // the caller reports a failed billing and the dialog stays open
      if (devolver) toast.error(textoDoErro(e, t('condicional.pecas.erroDevolver')))
    } finally {
      setEnviando(false)
    }
  }

  useTeclaConcluir(() => void confirmar(), { ativo: open, escopo: conteudo })

  const hoje = new Date()
  const valor = (p: PecaCondicional) => moeda.formatCurrencyUnit(p.valor_final !== null && p.valor_final !== undefined && p.valor_final !== '' ? p.valor_final : p.valor_unitario)

  return (
    <Dialog open={open} onOpenChange={(aberto) => (!aberto ? fechar() : undefined)}>
      <DialogContent
        ref={conteudo}
        className="flex max-h-[90vh] w-[min(1200px,96vw)] max-w-none flex-col"
        data-dialogo="pecas-pendentes"
        data-finalidade={finalidade}
        onInteractOutside={(e) => e.preventDefault()}
      >
        <DialogHeader>
          <DialogTitle>{t(devolver ? 'condicional.pecas.tituloDevolver' : 'condicional.pecas.tituloFaturar')}</DialogTitle>
          <DialogDescription className="flex flex-wrap items-center gap-x-6 gap-y-1">
            <span className="font-medium text-foreground" data-campo="cliente">
              {clienteNome ?? ''}
            </span>
            <span>
              {t('condicional.pecas.pendente')}: <strong data-total="pendente">{moeda.formatQuantidade(totalPendente)}</strong>
            </span>
            <span>
              {t(devolver ? 'condicional.pecas.devolvendo' : 'condicional.pecas.faturando')}: <strong data-total="marcado">{moeda.formatQuantidade(totalMarcado)}</strong>
            </span>
          </DialogDescription>
        </DialogHeader>

        <div className="flex items-center gap-3">
          <CampoDeBipe
            ref={campo}
            value={texto}
            onChange={(e) => setTexto(e.target.value)}
            onKeyDown={teclaNoCampo}
            placeholder={t('condicional.pecas.campoBipe')}
            disabled={carregando || enviando}
            data-foco-inicial=""
          />
          {ultima ? (
            <span className="max-w-[40%] truncate text-sm text-muted-foreground" data-ultima-bipagem="">
              {t('condicional.pecas.ultimaBipagem')} <span className="font-medium text-foreground">{ultima.descricao}</span> ×{moeda.formatQuantidade(ultima.quantidade)}
            </span>
          ) : null}
        </div>

        <div className="min-h-[12rem] flex-1 overflow-auto rounded-md border" data-grade="pecas">
          {carregando ? (
            <div className="flex h-40 items-center justify-center">
              <Loader2 className="size-6 animate-spin text-muted-foreground" />
            </div>
          ) : erro ? (
            <p role="alert" className="p-6 text-center text-sm text-destructive" data-estado="erro">
              {erro}
            </p>
          ) : pecas.length === 0 ? (
            <p className="p-6 text-center text-sm text-muted-foreground" data-estado="vazio">
              {t('condicional.pecas.nenhum')}
            </p>
          ) : (
            <table className="w-full border-collapse text-sm">
              <thead className="sticky top-0 z-10 bg-muted text-left text-xs uppercase text-muted-foreground">
                <tr className="h-9">
                  <CabecalhoDaPeca algumaGrade={algumaGrade} />
                  <th className="px-2">{t('condicional.pecas.condicional')}</th>
                  <th className="px-2 text-right">{t('condicional.pecas.pendente')}</th>
                  <th className="px-2 text-center">{t(devolver ? 'condicional.pecas.devolvendo' : 'condicional.pecas.faturando')}</th>
                  <th className="px-2 text-right">{t('condicional.pecas.valor')}</th>
                </tr>
              </thead>
              <tbody>
                {pecas.map((p) => {
                  const d = dadosDe[p.condicional_id]
                  const marcada = (marcas[p.id] ?? 0) > 0
                  const maximo = maximoDaPeca(p, reservadas)
                  const dias = diasDesde(p.data_emissao, hoje)
                  return (
                    <tr
                      key={p.id}
                      ref={(el) => {
                        if (el) linhas.current.set(p.id, el)
                        else linhas.current.delete(p.id)
                      }}
                      className={juntarClasses('h-[46px] border-t', marcada ? 'bg-emerald-50 dark:bg-emerald-950/40' : d?.emAtraso ? 'bg-red-50 dark:bg-red-950/30' : '')}
                      data-peca={p.id}
                      data-marcada={marcada ? '' : undefined}
                      data-atraso={d?.emAtraso ? '' : undefined}
                    >
                      <CelulasDaPeca
                        peca={p}
                        algumaGrade={algumaGrade}
                        largura="max-w-[28rem]"
                        selos={
                          <>
                            {d?.n_vendedor ? (
                              <Badge variant="secondary" className="h-5 shrink-0 px-1.5 text-[11px]">
                                {d.n_vendedor}
                              </Badge>
                            ) : null}
                            {d ? (
                              <Badge variant={d.emAtraso ? 'destructive' : 'outline'} className="h-5 shrink-0 px-1.5 text-[11px]" data-chip="prazo">
                                {d.emAtraso ? (d.dias !== null && d.dias > 0 ? t('condicional.pecas.emAtraso', { dias: `${d.dias}d` }) : t('condicional.pecas.atraso')) : t('condicional.pecas.noPrazo')}
                              </Badge>
                            ) : null}
                          </>
                        }
                      />
                      <td className="whitespace-nowrap px-2">
                        <span className="font-medium" style={{ color: corDe(p.condicional_id) }} data-condicional={p.condicional_id}>
                          #{p.condicional_id}
                        </span>
                        <span className="ml-2 text-xs text-muted-foreground">
                          {formatarDiaCurto(p.data_emissao)}
                          {dias !== null ? ` · ${t('condicional.pecas.ha')}${dias}d` : ''}
                        </span>
                      </td>
                      <td className="px-2 text-right tabular-nums">{moeda.formatQuantidade(p.quantidade)}</td>
                      <td className="px-2">
                        <div className={juntarClasses('mx-auto flex w-fit items-center gap-1 rounded', piscando.includes(p.id) && 'animate-pulse ring-2 ring-emerald-500')} data-marca={p.id}>
                          <Button type="button" size="icon" variant="outline" className="size-7" tabIndex={-1} disabled={!marcada || enviando} onClick={() => ajustar(p, -1)} aria-label="−">
                            <Minus className="size-3.5" />
                          </Button>
                          <span className="w-8 text-center font-semibold tabular-nums" data-quantidade-marcada="">
                            {moeda.formatQuantidade(marcas[p.id] ?? 0)}
                          </span>
                          <Button type="button" size="icon" variant="outline" className="size-7" tabIndex={-1} disabled={(marcas[p.id] ?? 0) >= maximo || enviando} onClick={() => ajustar(p, 1)} aria-label="+">
                            <Plus className="size-3.5" />
                          </Button>
                        </div>
                      </td>
                      <td className="whitespace-nowrap px-2 text-right tabular-nums">{valor(p)}</td>
                    </tr>
                  )
                })}
              </tbody>
            </table>
          )}
        </div>

        <DialogFooter className="gap-2 sm:justify-between">
          <Button variant="outline" onClick={() => setMarcas({})} disabled={enviando || totalMarcado === 0} data-acao="limpar">
            {t('condicional.pecas.limpar')}
          </Button>
          <div className="flex gap-2">
            <Button variant="secondary" onClick={fechar} disabled={enviando} data-acao="fechar">
              {t('common.close')}
            </Button>
            <Button onClick={() => void confirmar()} disabled={enviando || totalMarcado === 0} className="gap-2" data-acao="confirmar">
              {enviando ? <Loader2 className="size-4 animate-spin" /> : <Kbd variant="on-primary">F6</Kbd>}
              {t('condicional.pecas.confirmar')}
              {totalMarcado > 0 ? ` (${moeda.formatQuantidade(totalMarcado)})` : ''}
            </Button>
          </div>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
