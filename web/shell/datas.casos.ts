// The date cases, run by one test file per process time zone (datas.*.test.ts): each file
// sets TZ before any date is made, so the same table shows that plain calendar dates
// never move and that instants follow the zone asked, whatever the machine's zone is.

import { describe, expect, it } from 'vitest'
import {
  checarDataDigitada,
  dataHoraComFuso,
  dataParaDigitar,
  diaIso,
  diasDesde,
  diasEntre,
  ehDataPura,
  formatarData,
  formatarDataHora,
  formatarDuracao,
  formatarHora,
  hojeIso,
  horaCurta,
  idadeEmAnos,
  lerData,
  lerDataDigitada,
  mascararDataDigitada,
  partesNoFuso,
  relogioDoFuso,
  somarDias,
} from './datas'

export interface FusoDoProcesso {
  tz: string
  /** getTimezoneOffset() in March 2025, to prove the zone really took effect. */
  deslocamentoMinutos: number
  /** The local offset text of that moment. */
  deslocamentoTexto: string
  /** 2025-03-01T02:00:00Z in local time, "dd/mm/aaaa HH:MM". */
  instanteLocal: string
}

const zonas = [undefined, null, 'America/Sao_Paulo', 'Asia/Tokyo', 'Pacific/Kiritimati', 'Pacific/Pago_Pago', 'UTC', 'Nao/Existe']
const instante = '2025-03-01T02:00:00Z'

export function casosDeDatas(fuso: FusoDoProcesso): void {
  describe(`dates with the process in ${fuso.tz}`, () => {
    it('runs in the zone it asked for', () => {
      expect(new Date(2025, 2, 1, 12).getTimezoneOffset()).toBe(fuso.deslocamentoMinutos)
    })

    describe('a plain calendar date is never shifted', () => {
      it.each(zonas)('zone %s', (zona) => {
        expect(formatarData('2025-03-01', zona)).toBe('01/03/2025')
        expect(formatarData(' 2025-03-01 ', zona)).toBe('01/03/2025')
        expect(formatarDataHora('2025-03-01', zona)).toBe('01/03/2025 00:00')
        expect(formatarHora('2025-03-01', zona)).toBe('00:00')
        expect(diaIso(' 2025-03-01 ', zona)).toBe('2025-03-01')
        expect(formatarData('2024-12-31', zona)).toBe('31/12/2024')
        expect(formatarData('2024-02-29', zona)).toBe('29/02/2024')
      })

      it('reads as local midnight of that day', () => {
        const d = lerData('2025-03-01')!
        expect([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes()]).toEqual([2025, 2, 1, 0, 0])
        expect(lerData('0050-06-15')!.getFullYear()).toBe(50)
      })
    })

    describe('an instant is shown in the zone asked', () => {
      it.each([
        ['America/Sao_Paulo', '28/02/2025 23:00', '2025-02-28'],
        ['Asia/Tokyo', '01/03/2025 11:00', '2025-03-01'],
        ['Pacific/Kiritimati', '01/03/2025 16:00', '2025-03-01'],
        ['Pacific/Pago_Pago', '28/02/2025 15:00', '2025-02-28'],
        ['UTC', '01/03/2025 02:00', '2025-03-01'],
        ['Asia/Kolkata', '01/03/2025 07:30', '2025-03-01'],
      ])('%s', (zona, dataHora, dia) => {
        expect(formatarDataHora(instante, zona)).toBe(dataHora)
        expect(formatarData(instante, zona)).toBe(dataHora.slice(0, 10))
        expect(formatarHora(instante, zona)).toBe(dataHora.slice(11))
        expect(diaIso(instante, zona)).toBe(dia)
        expect(formatarDataHora(new Date(instante), zona)).toBe(dataHora)
      })

      it('in local time without a zone or with an unknown one', () => {
        for (const zona of [undefined, null, '', 'Nao/Existe']) {
          expect(formatarDataHora(instante, zona)).toBe(fuso.instanteLocal)
        }
      })

      it('with hours from 00 to 23', () => {
        expect(formatarHora('2025-03-01T03:00:00Z', 'America/Sao_Paulo')).toBe('00:00')
        expect(formatarHora('2025-03-01T02:59:00Z', 'America/Sao_Paulo')).toBe('23:59')
      })

      it('reads a text without an offset as local time', () => {
        expect(formatarDataHora('2025-03-01T10:30:00')).toBe('01/03/2025 10:30')
        expect(formatarDataHora('2025-03-01T10:30')).toBe('01/03/2025 10:30')
        expect(formatarDataHora('2025-03-01T10:30:00-03:00', 'America/Sao_Paulo')).toBe('01/03/2025 10:30')
      })

      it('answers the parts of the instant, or null for an unknown zone', () => {
        expect(partesNoFuso(new Date(instante), 'Asia/Kolkata')).toEqual({ ano: '2025', mes: '03', dia: '01', hora: '07', minuto: '30' })
        expect(partesNoFuso(new Date(instante), 'Nao/Existe')).toBeNull()
        expect(partesNoFuso(new Date(instante), null)).toBeNull()
      })

      it.each([
        ['America/Sao_Paulo', [2025, 1, 28, 23, 0]],
        ['Pacific/Kiritimati', [2025, 2, 1, 16, 0]],
        ['Asia/Kolkata', [2025, 2, 1, 7, 30]],
      ])("as the wall clock of %s, held on a local date", (zona, campos) => {
        const d = relogioDoFuso(new Date(instante), zona)
        expect([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes()]).toEqual(campos)
      })

      it.each([null, 'Nao/Existe'])('without a known zone (%s) the wall clock is the instant itself', (zona) => {
        expect(relogioDoFuso(new Date(instante), zona).getTime()).toBe(Date.parse(instante))
      })
    })

    describe('empty and invalid values', () => {
      it.each(['', '   ', null, undefined, 'abc', '2025-02-30', '2025-13-01', '2025-00-10', new Date(NaN)])('%j', (v) => {
        expect(lerData(v)).toBeNull()
        expect(formatarData(v, 'America/Sao_Paulo')).toBe('')
        expect(formatarHora(v)).toBe('')
        expect(formatarDataHora(v, 'UTC')).toBe('')
        expect(diaIso(v, 'UTC')).toBe('')
        expect(dataHoraComFuso(v, '10:00')).toBe('')
        expect(idadeEmAnos(v)).toBeNull()
        expect(diasEntre(v, '2025-01-01')).toBeNull()
        expect(diasEntre('2025-01-01', v)).toBeNull()
      })
    })

    it('ehDataPura', () => {
      expect(ehDataPura(' 2025-03-01 ')).toBe(true)
      expect(ehDataPura('2025-03-01T00:00')).toBe(false)
      expect(ehDataPura('2025-3-1')).toBe(false)
      expect(ehDataPura(new Date())).toBe(false)
    })

    it('hojeIso is the local day', () => {
      const agora = new Date()
      const esperado = `${agora.getFullYear()}-${String(agora.getMonth() + 1).padStart(2, '0')}-${String(agora.getDate()).padStart(2, '0')}`
      expect(hojeIso()).toBe(esperado)
      expect(diaIso(agora)).toBe(esperado)
    })

    it.each([
      ['', '--:--'],
      [null, '--:--'],
      ['2025-03-01T10:05:00', '10:05'],
      ['2025-03-01 10:05', '10:05'],
      ['10:05:33', '10:05'],
      ['7:05', '7:05'],
      ['xT y', 'xT y'],
    ])('horaCurta(%j) → %j', (t, r) => expect(horaCurta(t)).toBe(r))

    it.each([
      ['2000-03-02', new Date(2025, 2, 1), 24],
      ['2000-03-02', new Date(2025, 2, 2), 25],
      ['2000-02-29', new Date(2025, 1, 28), 24],
      ['2000-02-29', new Date(2025, 2, 1), 25],
      ['2025-03-01', new Date(2025, 2, 1), 0],
      ['2025-03-02', new Date(2025, 2, 1), null],
    ])('idadeEmAnos(%j) at %s → %s', (v, agora, r) => expect(idadeEmAnos(v, agora)).toBe(r))

    it.each([
      ['2025-03-01', '2025-03-31', 30],
      ['2025-03-31', '2025-03-01', -30],
      ['2024-02-28', '2024-03-01', 2],
      ['2018-11-03', '2018-11-05', 2], // São Paulo's clocks skipped midnight on 2018-11-04
      ['2025-10-25', '2025-10-27', 2], // a European DST change
      ['2025-03-01T23:59:00', '2025-03-02T00:01:00', 1],
      ['2025-03-01T00:01:00', '2025-03-01T23:59:00', 0],
    ])('diasEntre(%j, %j) → %i', (a, b, r) => expect(diasEntre(a, b)).toBe(r))

    it('diasDesde counts up to now', () => {
      expect(diasDesde(somarDias(null, -3))).toBe(3)
      expect(diasDesde('2025-03-01', new Date(2025, 2, 11, 15))).toBe(10)
    })

    it.each([
      ['2025-01-31', 1, '2025-02-01'],
      ['2024-02-28', 1, '2024-02-29'],
      ['2025-03-01', -1, '2025-02-28'],
      ['2024-12-31', 1, '2025-01-01'],
      ['2018-11-03', 1, '2018-11-04'],
      ['2018-11-03', 2, '2018-11-05'],
      ['2025-03-01T22:30:00', 0, '2025-03-01'],
    ])('somarDias(%j, %i) → %j', (v, n, r) => {
      const d = somarDias(v, n)
      expect(diaIso(d)).toBe(r)
      expect(d.getMinutes()).toBe(0)
    })

    it('somarDias starts from today for an invalid date', () => {
      expect(diaIso(somarDias('abc', 0))).toBe(hojeIso())
      expect(diasEntre(hojeIso(), somarDias(null, 5))).toBe(5)
    })

    it.each([
      ['2025-03-01', '08:30', '2025-03-01T08:30:00'],
      ['2025-03-01', '', '2025-03-01T00:00:00'],
      ['2025-03-01', null, '2025-03-01T00:00:00'],
      ['2025-03-01', '7', '2025-03-01T07:00:00'],
      ['2025-03-01T22:10:00', '23:59', '2025-03-01T23:59:00'],
    ])('dataHoraComFuso(%j, %j)', (v, hora, inicio) => {
      const r = dataHoraComFuso(v, hora)
      expect(r).toBe(inicio + fuso.deslocamentoTexto)
      expect(new Date(r).getTime()).toBe(lerData(inicio)!.getTime())
    })

    it.each([
      [0, '00:00'], [59.9, '00:59'], [61, '01:01'], [3599, '59:59'], [3600, '01:00:00'], [86399, '23:59:59'],
      [90061, '25:01:01'], [-1, '00:00'], [NaN, '00:00'], [Infinity, '00:00'],
    ])('formatarDuracao(%s) → %j', (s, r) => expect(formatarDuracao(s)).toBe(r))

    it.each([
      ['', ''], ['1', '1'], ['12', '12'], ['123', '12/3'], ['1203', '12/03'], ['12032', '12/03/2'],
      ['12032025', '12/03/2025'], ['120320251', '12/03/2025'], ['12/03/2025', '12/03/2025'], ['ab12c', '12'], [null, ''],
    ])('mascararDataDigitada(%j) → %j', (t, r) => expect(mascararDataDigitada(t)).toBe(r))

    it.each([
      ['29/02/2024', '2024-02-29'],
      ['29/02/2023', null],
      ['29/02/1900', null],
      ['29/02/2000', '2000-02-29'],
      ['31/04/2024', null],
      ['30/04/2024', '2024-04-30'],
      ['31/12/2024', '2024-12-31'],
      ['00/01/2024', null],
      ['01/13/2024', null],
      ['01/00/2024', null],
      ['1/2/2024', null],
      ['01/02/24', null],
      [' 01/02/2024', null],
      ['', null],
      [null, null],
    ])('lerDataDigitada(%j) → %j', (t, r) => expect(lerDataDigitada(t)).toBe(r))

    it.each([
      ['2025-03-01', '01/03/2025'], ['2025-03-01T10:00:00Z', '01/03/2025'], ['01/03/2025', ''], ['', ''], [null, ''],
    ])('dataParaDigitar(%j) → %j', (t, r) => expect(dataParaDigitar(t)).toBe(r))

    it.each([
      ['2025-03-02', '2025-03-01', 'futura'],
      ['2025-03-01', '2025-03-01', null],
      ['1849-12-31', '2025-03-01', 'antiga'],
      ['1850-01-01', '2025-03-01', null],
    ])('checarDataDigitada(%j, %j) → %s', (iso, ultima, r) => expect(checarDataDigitada(iso, ultima)).toBe(r))

    it('checarDataDigitada stops at today by default', () => {
      expect(checarDataDigitada(hojeIso())).toBeNull()
      expect(checarDataDigitada(diaIso(somarDias(null, 1)))).toBe('futura')
    })
  })
}
