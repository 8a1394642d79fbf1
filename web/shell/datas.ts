// Dates as the terminal shows and reads them.
//
// Two kinds of value arrive here. A plain calendar date "YYYY-MM-DD" names a day (a
// birthday, a due date): it is read as local midnight of that day and always shown as
// that day, whatever the time zone. Anything else is an instant (ISO 8601 with or without
// an offset, or a Date) and is shown in the company's time zone when one is given, else in
// local time. An unknown zone name falls back to local time, silently.
// Day and month names are never used: every format is digits.

export type ValorData = string | Date | null | undefined

export const anoMinimoData = 1850

const formaDataPura = /^(\d{4})-(\d{2})-(\d{2})$/

/** True for a text whose trimmed form is exactly "YYYY-MM-DD". */
export function ehDataPura(v: unknown): v is string {
  return typeof v === 'string' && formaDataPura.test(v.trim())
}

function diasNoMes(ano: number, mes: number): number {
  if (mes === 2) return (ano % 4 === 0 && ano % 100 !== 0) || ano % 400 === 0 ? 29 : 28
  return [4, 6, 9, 11].includes(mes) ? 30 : 31
}

function meiaNoiteLocal(ano: number, mes: number, dia: number): Date {
  const d = new Date(ano, mes - 1, dia)
  // Years below 100 would be read as 19xx.
  if (ano < 100) d.setFullYear(ano, mes - 1, dia)
  return d
}

/**
 * A date or null. A plain calendar date is local midnight of its day; a day that does not
 * exist ("2024-02-30") is no date rather than a silent roll into the next month.
 */
export function lerData(v: ValorData): Date | null {
  if (v === null || v === undefined) return null
  if (v instanceof Date) return Number.isNaN(v.getTime()) ? null : v
  if (typeof v !== 'string') return null
  const t = v.trim()
  if (t === '') return null
  const m = formaDataPura.exec(t)
  if (m) {
    const ano = Number(m[1])
    const mes = Number(m[2])
    const dia = Number(m[3])
    if (mes < 1 || mes > 12 || dia < 1 || dia > diasNoMes(ano, mes)) return null
    return meiaNoiteLocal(ano, mes, dia)
  }
  // ISO 8601 without an offset is local time here, as the platform reads it.
  const d = new Date(t)
  return Number.isNaN(d.getTime()) ? null : d
}

export interface PartesData {
  ano: string
  mes: string
  dia: string
  hora: string
  minuto: string
}

const formatadores = new Map<string, Intl.DateTimeFormat | null>()

function formatadorDoFuso(fuso: string): Intl.DateTimeFormat | null {
  let f = formatadores.get(fuso)
  if (f === undefined) {
    try {
      f = new Intl.DateTimeFormat('en-US', {
        timeZone: fuso,
        year: 'numeric',
        month: '2-digit',
        day: '2-digit',
        hour: '2-digit',
        minute: '2-digit',
        hourCycle: 'h23',
      })
    } catch {
      f = null
    }
    formatadores.set(fuso, f)
  }
  return f
}

const dois = (n: number) => String(n).padStart(2, '0')
const quatro = (n: number) => String(n).padStart(4, '0')

/** Year, month, day, hour (00–23) and minute of the instant in that zone; null for an unknown zone. */
export function partesNoFuso(data: Date, fuso: string | null | undefined): PartesData | null {
  if (!fuso || Number.isNaN(data.getTime())) return null
  const f = formatadorDoFuso(fuso)
  if (!f) return null
  const p: Record<string, string> = {}
  for (const parte of f.formatToParts(data)) p[parte.type] = parte.value
  return {
    ano: quatro(Number(p.year)),
    mes: p.month,
    dia: p.day,
    // Some engines write midnight as "24" even with a 23-hour cycle.
    hora: p.hour === '24' ? '00' : p.hour,
    minuto: p.minute,
  }
}

function partesLocais(d: Date): PartesData {
  return {
    ano: quatro(d.getFullYear()),
    mes: dois(d.getMonth() + 1),
    dia: dois(d.getDate()),
    hora: dois(d.getHours()),
    minuto: dois(d.getMinutes()),
  }
}

/** The parts to show: in the zone for an instant, in local time for a plain date or no zone. */
function partesParaMostrar(v: ValorData, fuso: string | null | undefined): PartesData | null {
  const d = lerData(v)
  if (!d) return null
  if (ehDataPura(v)) return partesLocais(d)
  return partesNoFuso(d, fuso) ?? partesLocais(d)
}

/** "dd/mm/aaaa"; empty for an empty or invalid value. */
export function formatarData(v: ValorData, fuso?: string | null): string {
  const p = partesParaMostrar(v, fuso)
  return p ? `${p.dia}/${p.mes}/${p.ano}` : ''
}

/** "HH:MM"; empty for an empty or invalid value. */
export function formatarHora(v: ValorData, fuso?: string | null): string {
  const p = partesParaMostrar(v, fuso)
  return p ? `${p.hora}:${p.minuto}` : ''
}

/** "dd/mm/aaaa HH:MM"; empty for an empty or invalid value. */
export function formatarDataHora(v: ValorData, fuso?: string | null): string {
  const p = partesParaMostrar(v, fuso)
  return p ? `${p.dia}/${p.mes}/${p.ano} ${p.hora}:${p.minuto}` : ''
}

/** "YYYY-MM-DD" of the day; a plain calendar date is answered as it is. */
export function diaIso(v: ValorData, fuso?: string | null): string {
  if (ehDataPura(v)) return lerData(v) ? v.trim() : ''
  const p = partesParaMostrar(v, fuso)
  return p ? `${p.ano}-${p.mes}-${p.dia}` : ''
}

function isoLocal(d: Date): string {
  const p = partesLocais(d)
  return `${p.ano}-${p.mes}-${p.dia}`
}

/** Today's local date "YYYY-MM-DD". */
export function hojeIso(): string {
  return isoLocal(new Date())
}

/**
 * The instant `agora` as the zone's wall clock, held as a local date with the same year,
 * month, day, hour and minute: what calendar rules that work on local dates (today, this
 * week, this month) need to count the zone's days. `agora` itself without a known zone.
 */
export function relogioDoFuso(agora: Date, fuso: string | null | undefined): Date {
  const p = partesNoFuso(agora, fuso)
  if (!p) return agora
  const d = meiaNoiteLocal(Number(p.ano), Number(p.mes), Number(p.dia))
  d.setHours(Number(p.hora), Number(p.minuto), agora.getSeconds(), agora.getMilliseconds())
  return d
}

/** "HH:MM" of a date-time or of a time text; "--:--" when empty. */
export function horaCurta(texto: string | null | undefined): string {
  if (texto === null || texto === undefined || texto === '') return '--:--'
  if (texto.includes('T') || texto.includes(' ')) {
    const d = lerData(texto)
    return d ? `${dois(d.getHours())}:${dois(d.getMinutes())}` : texto
  }
  return texto.slice(0, 5)
}

/** Whole years from the date to today; null for an invalid date or a date in the future. */
export function idadeEmAnos(v: ValorData, agora: Date = new Date()): number | null {
  const d = lerData(v)
  if (!d) return null
  let anos = agora.getFullYear() - d.getFullYear()
  const mes = agora.getMonth()
  if (mes < d.getMonth() || (mes === d.getMonth() && agora.getDate() < d.getDate())) anos--
  return anos < 0 ? null : anos
}

const umDia = 86400000

/** Days from the calendar day of a to that of b (local days, so a DST change counts as one day). */
export function diasEntre(a: ValorData, b: ValorData): number | null {
  const da = lerData(a)
  const db = lerData(b)
  if (!da || !db) return null
  const ia = new Date(da.getFullYear(), da.getMonth(), da.getDate())
  const ib = new Date(db.getFullYear(), db.getMonth(), db.getDate())
  ia.setFullYear(da.getFullYear())
  ib.setFullYear(db.getFullYear())
  return Math.round((ib.getTime() - ia.getTime()) / umDia)
}

export function diasDesde(v: ValorData, agora: Date = new Date()): number | null {
  return diasEntre(v, agora)
}

/** Local midnight of the day of v (today when v is invalid) plus n calendar days. */
export function somarDias(v: ValorData, n: number): Date {
  const base = lerData(v) ?? new Date()
  const r = new Date(base.getFullYear(), base.getMonth(), base.getDate())
  r.setFullYear(base.getFullYear(), base.getMonth(), base.getDate() + n)
  return r
}

/**
 * The local day of v at the given "HH:MM", as "YYYY-MM-DDTHH:MM:00±hh:mm" with the local
 * UTC offset of that moment; empty for an invalid date.
 */
export function dataHoraComFuso(v: ValorData, horaMinuto: string | null | undefined): string {
  const d = lerData(v)
  if (!d) return ''
  const [h, m] = (horaMinuto ?? '').split(':').map((x) => Number.parseInt(x, 10))
  const r = new Date(d.getFullYear(), d.getMonth(), d.getDate(), Number.isFinite(h) ? h : 0, Number.isFinite(m) ? m : 0, 0)
  r.setFullYear(d.getFullYear())
  const deslocamento = -r.getTimezoneOffset()
  const sinal = deslocamento < 0 ? '-' : '+'
  const abs = Math.abs(deslocamento)
  return `${isoLocal(r)}T${dois(r.getHours())}:${dois(r.getMinutes())}:00${sinal}${dois(Math.floor(abs / 60))}:${dois(abs % 60)}`
}

/** "HH:MM:SS" from one hour on, else "MM:SS"; "00:00" for a negative or non-finite count. */
export function formatarDuracao(segundos: number): string {
  if (!Number.isFinite(segundos) || segundos < 0) return '00:00'
  const total = Math.floor(segundos)
  const h = Math.floor(total / 3600)
  const m = Math.floor((total % 3600) / 60)
  const s = total % 60
  return h > 0 ? `${dois(h)}:${dois(m)}:${dois(s)}` : `${dois(m)}:${dois(s)}`
}

/** The first 8 digits typed, shown as "dd", "dd/mm", "dd/mm/aaaa" as they arrive. */
export function mascararDataDigitada(texto: string | null | undefined): string {
  const d = (texto ?? '').replace(/\D/g, '').slice(0, 8)
  if (d.length <= 2) return d
  if (d.length <= 4) return d.slice(0, 2) + '/' + d.slice(2)
  return d.slice(0, 2) + '/' + d.slice(2, 4) + '/' + d.slice(4)
}

/** "aaaa-mm-dd" for exactly "dd/mm/aaaa" naming a day that exists, else null. */
export function lerDataDigitada(texto: string | null | undefined): string | null {
  const m = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(texto ?? '')
  if (!m) return null
  const dia = Number(m[1])
  const mes = Number(m[2])
  const ano = Number(m[3])
  if (mes < 1 || mes > 12 || dia < 1 || dia > diasNoMes(ano, mes)) return null
  return `${m[3]}-${m[2]}-${m[1]}`
}

/** "dd/mm/aaaa" from a text starting with "YYYY-MM-DD", else empty. */
export function dataParaDigitar(texto: string | null | undefined): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(texto ?? '')
  return m ? `${m[3]}/${m[2]}/${m[1]}` : ''
}

export type ProblemaData = 'futura' | 'antiga'

/**
 * "futura" after the latest day allowed, "antiga" before 1850, else null. Callers map the
 * codes to their translated texts.
 */
export function checarDataDigitada(iso: string, ultima: string = hojeIso()): ProblemaData | null {
  if (iso > ultima) return 'futura'
  if (Number(iso.slice(0, 4)) < anoMinimoData) return 'antiga'
  return null
}
