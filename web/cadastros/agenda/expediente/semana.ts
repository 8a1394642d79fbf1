// The working week being edited against the one last read or saved: which days show,
// which fields differ, which were empty at the last save attempt.
import type { DiaExpediente, PeriodoExpediente } from '../agendaService'

/** Monday first, Sunday last. */
export const ORDEM_DOS_DIAS = [1, 2, 3, 4, 5, 6, 0] as const

export const CHAVE_DO_DIA: Record<number, string> = { 0: 'dom', 1: 'seg', 2: 'ter', 3: 'qua', 4: 'qui', 5: 'sex', 6: 'sab' }

export type Campo = 'inicio' | 'fim'
export const marca = (dia: number, periodo: number, campo: Campo) => `${dia}:${periodo}:${campo}`

const hhmm = (v: unknown): string => (v === undefined || v === null ? '' : String(v).slice(0, 5))

/** The week as read: every time cut to hours and minutes, an absent one empty. */
export function lerSemana(resposta: unknown): DiaExpediente[] {
  if (!Array.isArray(resposta)) return []
  return resposta.map((d: DiaExpediente) => ({
    ...d,
    periodos: (Array.isArray(d?.periodos) ? d.periodos : []).map((p: PeriodoExpediente) => ({ ...p, hora_inicio: hhmm(p?.hora_inicio), hora_fim: hhmm(p?.hora_fim) })),
  }))
}

/** The days that get a card, in display order: only those the back office sent, matched as numbers. */
export function diasExibidos(semana: DiaExpediente[]): DiaExpediente[] {
  const saida: DiaExpediente[] = []
  for (const n of ORDEM_DOS_DIAS) {
    const d = semana.find((x) => typeof x.dia_semana === 'number' && x.dia_semana === n)
    if (d) saida.push(d)
  }
  return saida
}

export const comAlteracoes = (editada: DiaExpediente[], salva: DiaExpediente[]): boolean => JSON.stringify(editada) !== JSON.stringify(salva)

/** Whether a field differs from the saved week (no such day, no such period, or another value). */
export function difere(salva: DiaExpediente[], dia: number, periodo: number, campo: Campo, valor: string): boolean {
  const d = salva.find((x) => x.dia_semana === dia)
  const p = d?.periodos[periodo]
  if (!p) return true
  return (campo === 'inicio' ? p.hora_inicio : p.hora_fim) !== valor
}

/** Every empty start and end of the week. */
export function marcasDeVazios(semana: DiaExpediente[]): Set<string> {
  const m = new Set<string>()
  for (const d of semana)
    d.periodos.forEach((p, i) => {
      if (!p.hora_inicio) m.add(marca(d.dia_semana, i, 'inicio'))
      if (!p.hora_fim) m.add(marca(d.dia_semana, i, 'fim'))
    })
  return m
}

function alterarDia(semana: DiaExpediente[], dia: number, f: (periodos: PeriodoExpediente[]) => PeriodoExpediente[]): DiaExpediente[] {
  return semana.map((d) => (d.dia_semana === dia ? { ...d, periodos: f(d.periodos) } : d))
}

export const adicionarPeriodo = (semana: DiaExpediente[], dia: number) => alterarDia(semana, dia, (ps) => [...ps, { hora_inicio: '', hora_fim: '' }])

export const removerPeriodo = (semana: DiaExpediente[], dia: number, periodo: number) => alterarDia(semana, dia, (ps) => ps.filter((_, i) => i !== periodo))

export const definirHora = (semana: DiaExpediente[], dia: number, periodo: number, campo: Campo, valor: string) =>
  alterarDia(semana, dia, (ps) => ps.map((p, i) => (i === periodo ? { ...p, [campo === 'inicio' ? 'hora_inicio' : 'hora_fim']: valor } : p)))

/** The marks after a period is removed: its own go, those of the later periods of that day move up one place. */
export function marcasSemPeriodo(marcas: Set<string>, dia: number, periodo: number): Set<string> {
  const saida = new Set<string>()
  for (const m of marcas) {
    const [d, p, c] = m.split(':')
    const i = Number(p)
    if (Number(d) !== dia || i < periodo) saida.add(m)
    else if (i > periodo) saida.add(marca(dia, i - 1, c as Campo))
  }
  return saida
}
