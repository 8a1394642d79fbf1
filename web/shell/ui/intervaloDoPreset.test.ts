import { describe, expect, it } from 'vitest'
import { intervaloDoPreset } from './intervaloDoPreset'

const dia = (d: Date | null) =>
  d === null ? null : `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')} ${d.getHours()}h`

describe('intervaloDoPreset', () => {
  it.each([
    // 15 May 2025 is a Thursday
    ['ultimos_2_meses', new Date(2025, 4, 15, 9), '2025-03-01 12h', '2025-05-31 12h'],
    ['ultimos_3_meses', new Date(2025, 4, 15, 9), '2025-02-01 12h', '2025-05-31 12h'],
    ['hoje', new Date(2025, 4, 15, 23, 59), '2025-05-15 12h', '2025-05-15 12h'],
    ['qualquer', new Date(2025, 4, 15, 0, 1), '2025-05-15 12h', '2025-05-15 12h'],
    ['esta_semana', new Date(2025, 4, 15, 9), '2025-05-11 12h', '2025-05-17 12h'],
    // a Sunday starts its own week; a Saturday ends it
    ['esta_semana', new Date(2025, 4, 11, 8), '2025-05-11 12h', '2025-05-17 12h'],
    ['esta_semana', new Date(2025, 4, 17, 22), '2025-05-11 12h', '2025-05-17 12h'],
    // a week across a month and a year
    ['esta_semana', new Date(2025, 0, 1, 10), '2024-12-29 12h', '2025-01-04 12h'],
    ['este_mes', new Date(2024, 1, 10), '2024-02-01 12h', '2024-02-29 12h'],
    ['este_mes', new Date(2025, 1, 10), '2025-02-01 12h', '2025-02-28 12h'],
    ['mes_anterior', new Date(2025, 0, 20), '2024-12-01 12h', '2024-12-31 12h'],
    ['mes_anterior', new Date(2025, 2, 31), '2025-02-01 12h', '2025-02-28 12h'],
    ['ultimos_2_meses', new Date(2025, 0, 31), '2024-11-01 12h', '2025-01-31 12h'],
    ['ultimos_3_meses', new Date(2025, 1, 28), '2024-11-01 12h', '2025-02-28 12h'],
  ])('%s on %s', (preset, agora, inicio, fim) => {
    const r = intervaloDoPreset(preset, agora)
    expect([dia(r.dataInicio), dia(r.dataFinal)]).toEqual([inicio, fim])
  })

  it('none has no dates', () => {
    expect(intervaloDoPreset('none', new Date(2025, 4, 15))).toEqual({ dataInicio: null, dataFinal: null })
  })
})
