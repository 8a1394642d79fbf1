// The seller's agenda and weekly working hours, read from and written to the back office
// on every use: nothing of them is kept in the local database or queued for later, so
// without the back office these screens have nothing to show and nothing to change.
import { catalogoApi } from '../../dados/catalogoApi'
import { textoParaCabecalho } from '../../dados/caminhos'
import { clienteErp } from '../../dados/clienteErp'
import { listasCurtas } from '../../dados/listasCurtas'
import { dadosOuErro } from '../../dados/respostaApi'
import { dataHoraComFuso, type ValorData } from '../../shell/datas'

const W = catalogoApi.WORKSPACE

export interface PeriodoExpediente {
  hora_inicio: string
  hora_fim: string
  [outro: string]: unknown
}

export interface DiaExpediente {
  dia_semana: number
  periodos: PeriodoExpediente[]
  [outro: string]: unknown
}

export interface BloqueioSlot {
  id: number
  motivo?: string
  status?: string
  [outro: string]: unknown
}

export interface TarefaSlot {
  id: number
  cliente: string
  tipo: string
  icone?: string
  titulo: string | null
  status: string
  observacao: string | null
  conclusao: string | null
  empresa: unknown
  horario_execucao_inicial: string | null
  horario_execucao_final: string | null
  tempo_execucao: unknown
}

export interface Slot {
  inicio: string
  fim: string
  tipo: string
  bloqueio?: BloqueioSlot
  tarefa?: TarefaSlot
}

export interface DiaAgenda {
  data: string
  slots: Slot[]
}

export interface ValoresCompromisso {
  tipoId: number
  data: ValorData
  horaInicio: string
  horaFim?: string
  responsavelId: number
  observacao?: string
  pessoaId?: number
  notificarWhatsapp?: boolean
}

export interface CorpoBloqueio {
  inicio: string
  fim: string
  motivo: string
}

export interface TipoTarefa {
  id: number
  descricao: string
  icone?: string | null
  ativo: boolean
}

export interface UsuarioPipeline {
  id: number
  descricao: string
  default?: boolean
}

export interface OpcoesCompromisso {
  tipo_tarefa: TipoTarefa[]
  usuario_pipeline: UsuarioPipeline[]
}

export interface DadosConclusao {
  data: string
  horaInicio: string
  horaFim: string
  conclusao: string
}

type Bruto = Record<string, unknown>

const texto = (v: unknown, padrao = ''): string => (v === undefined || v === null ? padrao : String(v))
const ouNulo = <T,>(v: T | undefined | null): T | null => (v === undefined || v === null ? null : v)

export const estaConcluido = (status: string | null | undefined): boolean => status === 'concluido' || status === 'concluida'

function tarefaDe(fonte: Bruto): TarefaSlot {
  const t: TarefaSlot = {
    id: Number(fonte.id),
    cliente: texto(fonte.cliente),
    tipo: texto(fonte.tipo),
    titulo: ouNulo(fonte.titulo as string | null),
    status: texto(fonte.status, 'aberta'),
    observacao: ouNulo(fonte.observacao as string | null),
    conclusao: ouNulo(fonte.conclusao as string | null),
    empresa: ouNulo(fonte.empresa),
    horario_execucao_inicial: ouNulo((fonte.execucao_inicio ?? fonte.horario_execucao_inicial) as string | null),
    horario_execucao_final: ouNulo((fonte.execucao_fim ?? fonte.horario_execucao_final) as string | null),
    tempo_execucao: ouNulo(fonte.tempo_execucao),
  }
  if (fonte.icone !== undefined && fonte.icone !== null) t.icone = String(fonte.icone)
  return t
}

function slotDe(s: Bruto): Slot {
  const slot: Slot = { inicio: texto(s.inicio), fim: texto(s.fim), tipo: texto(s.tipo, 'livre') }
  if (s.bloqueio !== undefined) slot.bloqueio = s.bloqueio as BloqueioSlot
  const fonte = (s.compromisso ?? s.tarefa) as Bruto | undefined | null
  if (fonte && typeof fonte === 'object') slot.tarefa = tarefaDe(fonte)
  return slot
}

/** The month answer as days of slots; anything that is not a list is no days. */
export function normalizarAgenda(resposta: unknown): DiaAgenda[] {
  if (!Array.isArray(resposta)) return []
  return resposta.map((d: Bruto) => ({
    data: d?.data as string,
    slots: Array.isArray(d?.slots) ? (d.slots as Bruto[]).map(slotDe) : [],
  }))
}

const minutosDoDia = (hora: string): number => {
  const [h, m] = hora.split(':').map((x) => Number.parseInt(x, 10))
  return (Number.isFinite(h) ? h : 0) * 60 + (Number.isFinite(m) ? m : 0)
}

/** Minutes from start to end; an appointment without an end, or ending before it starts, lasts 30. */
export function duracaoEmMinutos(inicio: string, fim?: string | null): number {
  if (!fim) return 30
  const d = minutosDoDia(fim) - minutosDoDia(inicio)
  return d > 0 ? d : 30
}

/** The request body of an appointment, its members in the back office's order. */
export function corpoDoCompromisso(v: ValoresCompromisso): Record<string, unknown> {
  const corpo: Record<string, unknown> = {
    tipo_id: v.tipoId,
    inicio: dataHoraComFuso(v.data, v.horaInicio),
    duracao_estimada: duracaoEmMinutos(v.horaInicio, v.horaFim),
    observacao: v.observacao ? v.observacao : null,
    responsavel_id: v.responsavelId,
    notificar_whatsapp: v.notificarWhatsapp ?? false,
  }
  if (v.pessoaId) corpo.pessoa_id = v.pessoaId
  return corpo
}

/** The week as the back office stores it: one row per period whose two times are filled. */
export function corpoDoExpediente(dias: DiaExpediente[]): { expediente: { dia_semana: number; hora_inicio: string; hora_fim: string }[] } {
  const expediente = []
  for (const d of dias)
    for (const p of d.periodos ?? [])
      if (p.hora_inicio && p.hora_fim) expediente.push({ dia_semana: d.dia_semana, hora_inicio: p.hora_inicio, hora_fim: p.hora_fim })
  return { expediente }
}

/** A plain local date-time, without offset: how the back office records when an appointment was carried out. */
export const dataHoraLocal = (dia: string, hora: string): string => `${dia}T${hora}:00`

export const agendaService = {
  async obterExpediente(): Promise<DiaExpediente[]> {
    return dadosOuErro(await clienteErp.get<DiaExpediente[]>(W.AGENDA_EXPEDIENTE))
  },
  async salvarExpediente(dias: DiaExpediente[]): Promise<void> {
    dadosOuErro(await clienteErp.post(W.AGENDA_EXPEDIENTE, corpoDoExpediente(dias)))
  },
  async obterMes(mes: number, ano: number): Promise<DiaAgenda[]> {
    return normalizarAgenda(dadosOuErro(await clienteErp.post(W.AGENDA_SLOTS, { mes, ano })))
  },
  async obterCompromisso(id: number): Promise<Record<string, unknown>> {
    return dadosOuErro(await clienteErp.get<Record<string, unknown>>(W.AGENDA_BY_ID(id)))
  },
  async agendar(v: ValoresCompromisso): Promise<void> {
    dadosOuErro(await clienteErp.post(W.AGENDA_CREATE, corpoDoCompromisso(v)))
  },
  async editar(id: number, v: ValoresCompromisso): Promise<void> {
    dadosOuErro(await clienteErp.put(W.AGENDA_BY_ID(id), corpoDoCompromisso(v)))
  },
  async concluirCompromisso(id: number, c: DadosConclusao): Promise<void> {
    const corpo = {
      conclusao: c.conclusao,
      execucao_inicio: dataHoraLocal(c.data, c.horaInicio),
      execucao_fim: dataHoraLocal(c.data, c.horaFim),
    }
    dadosOuErro(await clienteErp.post(W.AGENDA_FINISH(id), corpo))
  },
  /** The reason goes in a header, as the other inactivations send theirs: only what a header can carry. */
  async cancelarCompromisso(id: number, motivo: string): Promise<void> {
    dadosOuErro(await clienteErp.post(W.AGENDA_INACTIVE(id), {}, { headers: { motivo: textoParaCabecalho(motivo) } }))
  },
  async criarBloqueio(corpo: CorpoBloqueio): Promise<void> {
    dadosOuErro(await clienteErp.post(W.AGENDA_BLOQUEIO, corpo))
  },
  async atualizarBloqueio(id: number, motivo: string): Promise<void> {
    dadosOuErro(await clienteErp.put(W.AGENDA_BLOQUEIO_BY_ID(id), { motivo }))
  },
  async removerBloqueio(id: number): Promise<void> {
    dadosOuErro(await clienteErp.post(W.AGENDA_BLOQUEIO_INACTIVE(id), {}))
  },
}

export const pipelineService = {
  /** The appointment types and the people who may be responsible; a list the answer lacks is empty. */
  async getCompromissoShortLists(): Promise<OpcoesCompromisso> {
    const l = await listasCurtas.obter(['tipo_tarefa', 'usuario_pipeline', 'tipo_arquivo'])
    return { tipo_tarefa: l.tipo_tarefa as TipoTarefa[], usuario_pipeline: l.usuario_pipeline as UsuarioPipeline[] }
  },
}
