// What the agenda screen draws from a month read: the day summaries of the calendar, the
// day's cards (neighbouring slots of one appointment or one block as one card), the month
// grid, the overdue rule and the run of free slots the operator selects.
import { estaConcluido, type DiaAgenda, type Slot } from './agendaService'

export const MINUTOS_POR_SLOT = 30

const dois = (n: number) => String(n).padStart(2, '0')

/** The yyyy-MM-dd key of a local date. */
export const chaveDoDia = (d: Date): string => `${d.getFullYear()}-${dois(d.getMonth() + 1)}-${dois(d.getDate())}`

export const diaPassado = (chave: string, hoje: string): boolean => chave < hoje

export interface ResumoDia {
  livres: number
  ocupados: number
  bloqueios: number
  minutosOcupados: number
  total: number
}

export function resumoDoDia(dia: DiaAgenda | undefined, chave: string, hoje: string): ResumoDia | null {
  if (!dia || dia.slots.length === 0) return null
  const passado = diaPassado(chave, hoje)
  const tarefas = new Set<number>()
  const bloqueios = new Set<number>()
  let slotsOcupados = 0
  let livres = 0
  for (const s of dia.slots) {
    if (s.tipo === 'livre') livres++
    if (s.bloqueio) {
      bloqueios.add(Number(s.bloqueio.id))
      continue
    }
    if (s.tarefa && s.tarefa.status !== 'cancelado') {
      tarefas.add(s.tarefa.id)
      slotsOcupados++
    }
  }
  const r: ResumoDia = {
    livres: passado ? 0 : livres,
    ocupados: tarefas.size,
    bloqueios: bloqueios.size,
    minutosOcupados: MINUTOS_POR_SLOT * slotsOcupados,
    total: dia.slots.length,
  }
  return r.ocupados === 0 && r.bloqueios === 0 && r.livres === 0 ? null : r
}

const mesmaOrigem = (a: Slot, b: Slot): boolean =>
  (!!a.tarefa && !!b.tarefa && a.tarefa.id === b.tarefa.id) || (!!a.bloqueio && !!b.bloqueio && a.bloqueio.id === b.bloqueio.id)

/** Neighbouring slots of one appointment or one block as one entry; free slots stay apart. */
export function juntarSlots(slots: Slot[]): Slot[] {
  const saida: Slot[] = []
  for (const s of slots) {
    const ant = saida[saida.length - 1]
    if (ant && s.tipo !== 'livre' && ant.tipo !== 'livre' && ant.fim === s.inicio && mesmaOrigem(ant, s)) {
      saida[saida.length - 1] = { ...ant, fim: s.fim }
    } else saida.push(s)
  }
  return saida
}

/** The cards of a day: a past day only what happened in it. */
export function slotsExibidos(dia: DiaAgenda | undefined, chave: string, hoje: string): Slot[] {
  const slots = dia?.slots ?? []
  return juntarSlots(diaPassado(chave, hoje) ? slots.filter((s) => s.tipo !== 'livre') : slots)
}

/** The month's cells, weeks from Monday: null for the cells outside the month. */
export function diasDoMes(ano: number, mes: number): (number | null)[] {
  const primeiro = new Date(ano, mes - 1, 1)
  primeiro.setFullYear(ano)
  const antes = (primeiro.getDay() + 6) % 7
  const dias = new Date(ano, mes, 0).getDate()
  const celulas: (number | null)[] = Array.from({ length: antes }, () => null)
  for (let d = 1; d <= dias; d++) celulas.push(d)
  while (celulas.length % 7 !== 0) celulas.push(null)
  return celulas
}

/** 90 → "1h30", 60 → "1h", 30 → "30min", nothing for 0 or less. */
export function formatarMinutos(minutos: number): string {
  if (!(minutos > 0)) return ''
  const h = Math.floor(minutos / 60)
  const m = minutos % 60
  if (h && m) return `${h}h${dois(m)}`
  if (h) return `${h}h`
  return `${m}min`
}

/** An open appointment whose end has passed. */
export function atrasado(slot: Slot, chave: string, agora: Date = new Date()): boolean {
  if (slot.tipo === 'livre' || !slot.tarefa || estaConcluido(slot.tarefa.status)) return false
  const [a, m, d] = chave.split('-').map(Number)
  const [h, min] = slot.fim.split(':').map(Number)
  const fim = new Date(a, m - 1, d, h || 0, min || 0, 0)
  fim.setFullYear(a)
  return fim.getTime() < agora.getTime()
}

export type ResultadoSelecao = { selecao: number[] } | { recusa: 'entreOcupados' }

/** The run of consecutive positions from the lowest one. */
function corridaInicial(posicoes: number[]): number[] {
  const ordem = [...posicoes].sort((a, b) => a - b)
  const saida: number[] = []
  for (const p of ordem) {
    if (saida.length && p !== saida[saida.length - 1] + 1) break
    saida.push(p)
  }
  return saida
}

/**
 * A click on the free card at `idx`: the first click selects it, a click on a selected
 * card drops it (keeping the unbroken run from the lowest one left), any other click
 * stretches the selection from its first card to the clicked one, unless a card that
 * is not free lies in between.
 */
export function tocarSelecao(selecao: number[], idx: number, slots: Slot[]): ResultadoSelecao {
  if (selecao.length === 0) return { selecao: [idx] }
  if (selecao.includes(idx)) return { selecao: corridaInicial(selecao.filter((p) => p !== idx)) }
  const primeiro = Math.min(...selecao)
  const [de, ate] = idx < primeiro ? [idx, primeiro] : [primeiro, idx]
  const faixa: number[] = []
  for (let p = de; p <= ate; p++) {
    if (slots[p]?.tipo !== 'livre') return { recusa: 'entreOcupados' }
    faixa.push(p)
  }
  return { selecao: faixa }
}

export const NOMES_DOS_MESES = [
  'Janeiro',
  'Fevereiro',
  'Março',
  'Abril',
  'Maio',
  'Junho',
  'Julho',
  'Agosto',
  'Setembro',
  'Outubro',
  'Novembro',
  'Dezembro',
] as const

/** The month after (+1) or before (-1), across the turn of the year. */
export function outroMes(mes: number, ano: number, passo: 1 | -1): { mes: number; ano: number } {
  const m = mes + passo
  if (m < 1) return { mes: 12, ano: ano - 1 }
  if (m > 12) return { mes: 1, ano: ano + 1 }
  return { mes: m, ano }
}

/** The tooltip of a day cell. */
export function dicaDoDia(r: ResumoDia): string {
  const partes: string[] = []
  if (r.ocupados) partes.push(`${r.ocupados} ${r.ocupados > 1 ? 'compromissos' : 'compromisso'}`)
  if (r.minutosOcupados) partes.push(`${formatarMinutos(r.minutosOcupados)} ocupadas`)
  if (r.bloqueios) partes.push(`${r.bloqueios} ${r.bloqueios > 1 ? 'bloqueios' : 'bloqueio'}`)
  if (r.livres) partes.push(`${formatarMinutos(MINUTOS_POR_SLOT * r.livres)} livres`)
  return partes.join(' · ')
}

/** "segunda-feira, 05 de maio"; the screen shows it with initial capitals. */
export function tituloDoDia(d: Date): string {
  const semana = ['domingo', 'segunda-feira', 'terça-feira', 'quarta-feira', 'quinta-feira', 'sexta-feira', 'sábado'][d.getDay()]
  return `${semana}, ${dois(d.getDate())} de ${NOMES_DOS_MESES[d.getMonth()].toLowerCase()}`
}
