// The periods of the date-range filter. Every day is taken at 12:00 local time, so a
// daylight-saving change at midnight never moves a range to the neighbouring day.
// Weeks start on Sunday.

export const presetsPeriodo = ['none', 'hoje', 'esta_semana', 'este_mes', 'mes_anterior', 'ultimos_2_meses', 'ultimos_3_meses', 'personalizado'] as const
export type PresetPeriodo = (typeof presetsPeriodo)[number]

export interface IntervaloDatas {
  dataInicio: Date | null
  dataFinal: Date | null
}

export function meioDia(ano: number, mes: number, dia: number): Date {
  return new Date(ano, mes, dia, 12, 0, 0, 0)
}

export function noMeioDia(d: Date): Date {
  return meioDia(d.getFullYear(), d.getMonth(), d.getDate())
}

function ultimoDiaDoMes(ano: number, mes: number): Date {
  // day 0 of the next month is the last day of this one
  return meioDia(ano, mes + 1, 0)
}

export function intervaloDoPreset(preset: string, agora: Date = new Date()): IntervaloDatas {
  const ano = agora.getFullYear()
  const mes = agora.getMonth()
  const dia = agora.getDate()
  switch (preset) {
    case 'none':
      return { dataInicio: null, dataFinal: null }
    case 'esta_semana': {
      const domingo = dia - agora.getDay()
      return { dataInicio: meioDia(ano, mes, domingo), dataFinal: meioDia(ano, mes, domingo + 6) }
    }
    case 'este_mes':
      return { dataInicio: meioDia(ano, mes, 1), dataFinal: ultimoDiaDoMes(ano, mes) }
    case 'mes_anterior':
      return { dataInicio: meioDia(ano, mes - 1, 1), dataFinal: ultimoDiaDoMes(ano, mes - 1) }
    case 'ultimos_2_meses':
      return { dataInicio: meioDia(ano, mes - 2, 1), dataFinal: ultimoDiaDoMes(ano, mes) }
    case 'ultimos_3_meses':
      return { dataInicio: meioDia(ano, mes - 3, 1), dataFinal: ultimoDiaDoMes(ano, mes) }
    default:
      return { dataInicio: meioDia(ano, mes, dia), dataFinal: meioDia(ano, mes, dia) }
  }
}
