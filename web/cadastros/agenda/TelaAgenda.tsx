// The operator's agenda, month by month: the calendar with a summary per day and the
// chosen day's cards; free slots of today and later selected as one run become an
// appointment or a block, appointments are concluded, edited or cancelled, blocks get a
// new reason or are removed. Everything is read from the back office; every change is
// followed by a new read of the month shown.
import { useQuery, useQueryClient } from '@tanstack/react-query'
import { Calendar, ChevronLeft, ChevronRight, Clock, Lock, X } from 'lucide-react'
import { useCallback, useMemo, useState } from 'react'
import { textoDoErro } from '../../dados/sql'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { useTraducao } from '../../shell/i18n'
import { Button, Tooltip, TooltipContent, TooltipTrigger, juntarClasses, toast } from '../../shell/ui'
import { agendaService, estaConcluido, type DiaAgenda, type Slot } from './agendaService'
import { AvisoErpOffline } from './AvisoErpOffline'
import {
  NOMES_DOS_MESES,
  atrasado,
  chaveDoDia,
  diaPassado,
  diasDoMes,
  dicaDoDia,
  outroMes,
  resumoDoDia,
  slotsExibidos,
  tituloDoDia,
  tocarSelecao,
} from './calendario'
import { CartaoSlot, type AcoesCartao, type EstadoCartao, type RegrasCartao } from './CartaoSlot'
import { FormularioBloqueio } from './paineis/FormularioBloqueio'
import { FormularioCompromisso } from './paineis/FormularioCompromisso'

const SEMANA = ['Seg', 'Ter', 'Qua', 'Qui', 'Sex', 'Sáb', 'Dom']
const dois = (n: number) => String(n).padStart(2, '0')

/** Local midnight of a yyyy-MM-dd key. */
function dataDaChave(chave: string): Date {
  const [a, m, d] = chave.split('-').map(Number)
  const r = new Date(a, m - 1, d)
  r.setFullYear(a)
  return r
}

function corDoSlot(slot: Slot, chave: string): string {
  if (slot.tipo === 'livre') return 'border-success/40 bg-success/10'
  if (slot.tipo === 'bloqueado') return 'border-warning/60 bg-warning/15'
  if (slot.tarefa && estaConcluido(slot.tarefa.status)) return 'border-success/20 bg-success/5'
  if (atrasado(slot, chave)) return 'border-destructive/50 bg-destructive/10'
  return 'border-primary/40 bg-primary/10'
}

interface EdicaoTarefa {
  id: number
  slot: Slot
  chave: string
}

export function TelaAgenda() {
  const { t } = useTraducao()
  return (
    <AppScreen title={t('agenda.titulo')} subtitle={t('agenda.subtitulo')} icon={<Calendar className="size-5" />}>
      <CorpoDaAgenda />
    </AppScreen>
  )
}

// Inside the frame, so Esc and the back arrow reach what is open here first.
function CorpoDaAgenda() {
  const { t } = useTraducao()
  const agora = new Date()
  const hoje = chaveDoDia(agora)
  const [mes, setMes] = useState(agora.getMonth() + 1)
  const [ano, setAno] = useState(agora.getFullYear())
  const [escolhido, setEscolhido] = useState<Date>(() => new Date(agora.getFullYear(), agora.getMonth(), agora.getDate()))
  const [expandido, setExpandido] = useState<string | null>(null)
  const [selecao, setSelecao] = useState<number[]>([])
  const [editandoBloqueio, setEditandoBloqueio] = useState<number | null>(null)
  const [confirmandoExclusao, setConfirmandoExclusao] = useState<number | null>(null)
  const [excluindoBloqueio, setExcluindoBloqueio] = useState<number | null>(null)
  const [salvandoBloqueio, setSalvandoBloqueio] = useState(false)
  const [cancelandoTarefa, setCancelandoTarefa] = useState<number | null>(null)
  const [cancelandoEmAndamento, setCancelandoEmAndamento] = useState(false)
  const [concluindoTarefa, setConcluindoTarefa] = useState<number | null>(null)
  const [editandoTarefa, setEditandoTarefa] = useState<EdicaoTarefa | null>(null)
  const [painelCompromisso, setPainelCompromisso] = useState(false)
  const [painelBloqueio, setPainelBloqueio] = useState(false)

  const queryClient = useQueryClient()
  const consulta = useQuery({
    queryKey: ['agenda-schedule', mes, ano],
    queryFn: () => agendaService.obterMes(mes, ano),
    retry: false,
    refetchOnWindowFocus: false,
  })
  const porDia = useMemo(() => new Map((consulta.data ?? []).map((d) => [d.data, d] as [string, DiaAgenda])), [consulta.data])

  const chave = chaveDoDia(escolhido)
  const futuro = !diaPassado(chave, hoje)
  const exibidos = useMemo(() => slotsExibidos(porDia.get(chave), chave, hoje), [porDia, chave, hoje])
  const selecionados = selecao.filter((i) => i < exibidos.length)

  const recarregar = useCallback(() => {
    setExpandido(null)
    setCancelandoTarefa(null)
    setConcluindoTarefa(null)
    void queryClient.invalidateQueries({ queryKey: ['agenda-schedule', mes, ano] })
  }, [queryClient, mes, ano])

  function mudarMes(passo: 1 | -1) {
    const o = outroMes(mes, ano, passo)
    setMes(o.mes)
    setAno(o.ano)
  }
  function escolherDia(d: Date) {
    setEscolhido(d)
    setSelecao([])
    setExpandido(null)
  }
  function irParaHoje() {
    const d = new Date()
    setMes(d.getMonth() + 1)
    setAno(d.getFullYear())
    escolherDia(new Date(d.getFullYear(), d.getMonth(), d.getDate()))
  }

  const estado: EstadoCartao = {
    expandido,
    editandoBloqueio,
    confirmandoExclusao,
    cancelandoTarefa,
    concluindoTarefa,
    salvandoBloqueio,
    excluindoBloqueio,
    cancelandoEmAndamento,
    hoje: futuro,
  }

  const acoes: AcoesCartao = {
    alternarExpandido: (k) => {
      setExpandido((e) => (e === k ? null : k))
      setEditandoBloqueio(null)
    },
    tocar: (slot, idx) => {
      if (slot.tipo !== 'livre' || !futuro) return
      const r = tocarSelecao(selecionados, idx, exibidos)
      if ('recusa' in r) toast.error('Há compromissos entre os slots selecionados')
      else setSelecao(r.selecao)
    },
    editarTarefa: (slot) => {
      if (slot.tarefa) setEditandoTarefa({ id: slot.tarefa.id, slot, chave })
    },
    aoConcluir: () => {
      setConcluindoTarefa(null)
      recarregar()
    },
    editarBloqueio: (id) => {
      setEditandoBloqueio(id)
      if (id === null) setExpandido(null)
    },
    confirmarExclusao: setConfirmandoExclusao,
    cancelarTarefa: setCancelandoTarefa,
    concluirTarefa: setConcluindoTarefa,
    salvarBloqueio: async (id, motivo) => {
      setSalvandoBloqueio(true)
      try {
        await agendaService.atualizarBloqueio(id, motivo)
        toast.success('Bloqueio atualizado com sucesso')
        setEditandoBloqueio(null)
        recarregar()
      } catch {
        toast.error('Erro ao atualizar bloqueio')
      } finally {
        setSalvandoBloqueio(false)
      }
    },
    excluirBloqueio: async (id) => {
      setConfirmandoExclusao(null)
      setExcluindoBloqueio(id)
      try {
        await agendaService.removerBloqueio(id)
        toast.success('Bloqueio removido com sucesso')
        recarregar()
      } catch {
        toast.error('Erro ao remover bloqueio')
      } finally {
        setExcluindoBloqueio(null)
      }
    },
    cancelarComMotivo: async (id, motivo) => {
      setCancelandoEmAndamento(true)
      try {
        await agendaService.cancelarCompromisso(id, motivo)
        toast.success('Compromisso cancelado')
        setCancelandoTarefa(null)
        recarregar()
      } catch (e) {
        toast.error(textoDoErro(e, 'Erro ao cancelar compromisso'))
      } finally {
        setCancelandoEmAndamento(false)
      }
    },
  }

  const regras: RegrasCartao = {
    cor: corDoSlot,
    atrasado: (s, k) => atrasado(s, k),
    selecionado: (i) => selecionados.includes(i),
  }

  // Esc and the back arrow close what is open on the screen before they leave it.
  const fecharAberto = useMemo(() => {
    if (painelCompromisso || painelBloqueio)
      return () => {
        setPainelCompromisso(false)
        setPainelBloqueio(false)
        setSelecao([])
      }
    if (editandoTarefa)
      return () => {
        setEditandoTarefa(null)
        setExpandido(null)
      }
    if (cancelandoTarefa !== null) return () => setCancelandoTarefa(null)
    if (concluindoTarefa !== null) return () => setConcluindoTarefa(null)
    if (editandoBloqueio !== null) return () => setEditandoBloqueio(null)
    if (confirmandoExclusao !== null) return () => setConfirmandoExclusao(null)
    if (expandido !== null) return () => setExpandido(null)
    if (selecionados.length) return () => setSelecao([])
    return undefined
  }, [painelCompromisso, painelBloqueio, editandoTarefa, cancelandoTarefa, concluindoTarefa, editandoBloqueio, confirmandoExclusao, expandido, selecionados.length])
  useSaidaDaTela(fecharAberto)

  const primeiro = selecionados.length ? exibidos[selecionados[0]] : undefined
  const ultimo = selecionados.length ? exibidos[selecionados[selecionados.length - 1]] : undefined

  let conteudo: React.ReactNode
  if (consulta.isError) {
    conteudo = <AvisoErpOffline message={textoDoErro(consulta.error, t('agenda.erpIndisponivel'))} />
  } else if (painelCompromisso) {
    conteudo = (
      <FormularioCompromisso
        visible
        initialDate={escolhido}
        initialTime={primeiro?.inicio ?? '09:00'}
        initialEndTime={ultimo?.fim ?? ''}
        onClose={() => {
          setPainelCompromisso(false)
          setSelecao([])
        }}
        onCreated={() => {
          setSelecao([])
          recarregar()
        }}
      />
    )
  } else if (painelBloqueio) {
    conteudo = (
      <FormularioBloqueio
        visible
        initialDate={escolhido}
        initialTime={primeiro?.inicio ?? '09:00'}
        initialEndTime={ultimo?.fim ?? ''}
        onClose={() => {
          setPainelBloqueio(false)
          setSelecao([])
        }}
        onCreated={() => {
          setSelecao([])
          recarregar()
        }}
      />
    )
  } else if (editandoTarefa) {
    conteudo = (
      <FormularioCompromisso
        visible
        initialDate={dataDaChave(editandoTarefa.chave)}
        initialTime={editandoTarefa.slot.inicio}
        initialEndTime={editandoTarefa.slot.fim}
        editTaskId={editandoTarefa.id}
        pessoaNome={editandoTarefa.slot.tarefa?.cliente}
        editAssunto={editandoTarefa.slot.tarefa?.observacao}
        onClose={() => {
          setEditandoTarefa(null)
          setExpandido(null)
        }}
        onCreated={() => {
          setEditandoTarefa(null)
          recarregar()
        }}
      />
    )
  } else {
    const celulas = diasDoMes(ano, mes)
    const lendo = consulta.fetchStatus === 'fetching' && !consulta.data
    conteudo = (
      <div className="mx-auto grid w-full max-w-[1600px] gap-4 p-4 lg:grid-cols-[minmax(0,3fr)_minmax(0,2fr)]" data-agenda="">
        <section className="rounded-lg border bg-card p-4" data-calendario="">
          <div className="mb-3 flex items-center justify-between gap-2">
            <div className="flex items-center gap-1">
              <Button type="button" variant="ghost" size="icon" onClick={() => mudarMes(-1)} title="Mês anterior" data-mes-anterior="">
                <ChevronLeft />
              </Button>
              <h2 className="min-w-44 text-center text-lg font-semibold" data-mes-ano="">
                {NOMES_DOS_MESES[mes - 1]} {ano}
              </h2>
              <Button type="button" variant="ghost" size="icon" onClick={() => mudarMes(1)} title="Próximo mês" data-mes-seguinte="">
                <ChevronRight />
              </Button>
            </div>
            <Button type="button" variant="outline" size="sm" onClick={irParaHoje} data-hoje="">
              Hoje
            </Button>
          </div>
          <div className="grid grid-cols-7 gap-1 text-center text-xs font-medium text-muted-foreground">
            {SEMANA.map((d) => (
              <div key={d} className="py-1">
                {d}
              </div>
            ))}
          </div>
          <div className="grid grid-cols-7 gap-1" data-grade="">
            {lendo
              ? Array.from({ length: 35 }, (_, i) => <div key={i} className="h-16 animate-pulse rounded-md bg-muted xl:h-20" />)
              : celulas.map((dia, i) => {
                  if (dia === null) return <div key={i} className="h-16 xl:h-20" />
                  const k = `${ano}-${dois(mes)}-${dois(dia)}`
                  const r = resumoDoDia(porDia.get(k), k, hoje)
                  const ehHoje = k === hoje
                  const ehEscolhido = k === chave
                  const celula = (
                    <button
                      type="button"
                      onClick={() => escolherDia(dataDaChave(k))}
                      className={juntarClasses(
                        'flex h-16 flex-col items-start gap-0.5 overflow-hidden rounded-md border p-1 text-left text-[11px] leading-tight hover:bg-accent/40 xl:h-20',
                        ehEscolhido ? 'border-primary ring-1 ring-primary' : ehHoje ? 'border-accent-foreground/40 bg-accent/30' : 'border-transparent',
                      )}
                      data-dia={k}
                      data-escolhido={ehEscolhido ? '' : undefined}
                    >
                      <span
                        className={juntarClasses(
                          'flex size-6 items-center justify-center rounded-full text-xs font-semibold',
                          (ehHoje || ehEscolhido) && 'bg-primary text-primary-foreground',
                        )}
                      >
                        {dia}
                      </span>
                      {r && r.ocupados > 0 && <span className="truncate text-primary">{r.ocupados} comp.</span>}
                      {r && r.bloqueios > 0 && <span className="truncate text-warning">{r.bloqueios === 1 ? 'bloqueado' : `${r.bloqueios} bloqueios`}</span>}
                      {r && r.livres > 0 && <span className="truncate text-success">{r.livres} livre</span>}
                    </button>
                  )
                  if (!r) return <div key={i}>{celula}</div>
                  return (
                    <Tooltip key={i}>
                      <TooltipTrigger asChild>{celula}</TooltipTrigger>
                      <TooltipContent>{dicaDoDia(r)}</TooltipContent>
                    </Tooltip>
                  )
                })}
          </div>
        </section>

        <section className="rounded-lg border bg-card p-4" data-painel-dia="">
          <h3 className="mb-3 text-base font-semibold capitalize" data-titulo-dia="">
            {tituloDoDia(escolhido)}
          </h3>
          {exibidos.length === 0 ? (
            <div className="flex flex-col items-center gap-2 py-10 text-sm text-muted-foreground" data-dia-vazio="">
              <Clock className="size-8" aria-hidden />
              {futuro ? 'Nenhum horário' : 'Não houve compromissos'}
            </div>
          ) : (
            <div className="grid max-h-[60vh] grid-cols-1 gap-1.5 overflow-y-auto pr-1" data-cartoes="">
              {exibidos.map((s, i) => {
                const k = `d-${chave}-${i}`
                return <CartaoSlot key={k} slot={s} idx={i} slotKey={k} dayKey={chave} compact estado={estado} acoes={acoes} regras={regras} />
              })}
            </div>
          )}
        </section>

        {selecionados.length > 0 && primeiro && ultimo && (
          <div className="fixed inset-x-0 bottom-0 z-40 flex justify-center p-3" data-barra-selecao="">
            <div className="flex w-full max-w-3xl animate-in slide-in-from-bottom items-center gap-3 rounded-lg border bg-popover px-4 py-3 shadow-lg">
              <div className="min-w-0 flex-1">
                <p className="text-sm font-semibold" data-contagem-selecao="">
                  {selecionados.length} {selecionados.length > 1 ? 'slots selecionados' : 'slot selecionado'}
                </p>
                <p className="text-xs text-muted-foreground" data-faixa-selecao="">
                  {primeiro.inicio} — {ultimo.fim} • {dois(escolhido.getDate())}/{dois(escolhido.getMonth() + 1)}
                </p>
              </div>
              <Button type="button" variant="ghost" size="icon" onClick={() => setSelecao([])} title="Limpar seleção" data-limpar-selecao="">
                <X />
              </Button>
              <Button type="button" variant="outline" size="icon" onClick={() => setPainelBloqueio(true)} title="Bloquear agenda" data-abrir-bloqueio="">
                <Lock />
              </Button>
              <Button type="button" onClick={() => setPainelCompromisso(true)} data-criar-compromisso="">
                <span className="hidden sm:inline">Criar compromisso</span>
                <span className="sm:hidden">Criar</span>
              </Button>
            </div>
          </div>
        )}
      </div>
    )
  }

  return conteudo
}
