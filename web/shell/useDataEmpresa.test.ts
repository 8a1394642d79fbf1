// @vitest-environment jsdom
import { act, cleanup, renderHook } from '@testing-library/react'
import { afterEach, describe, expect, it } from 'vitest'
import { definirFonteEmpresa, type FonteEmpresa, type FusoEmpresa } from './fontesEmpresa'
import { useDataEmpresa } from './useDataEmpresa'

process.env.TZ = 'Asia/Tokyo'

function lojaDeEmpresa(inicial: FusoEmpresa | null) {
  let fuso = inicial
  const observadores = new Set<() => void>()
  const loja = {
    fuso: () => fuso,
    subscribe(fn: () => void) {
      observadores.add(fn)
      return () => observadores.delete(fn)
    },
    trocar(novo: FusoEmpresa | null) {
      fuso = novo
      observadores.forEach((fn) => fn())
    },
  }
  return loja satisfies FonteEmpresa
}

afterEach(() => {
  cleanup()
  definirFonteEmpresa(null)
})

const instante = '2025-03-01T02:00:00Z'

describe('useDataEmpresa', () => {
  it('uses local time while the company zone is unknown', () => {
    const { result } = renderHook(() => useDataEmpresa())
    expect(result.current.fuso).toBeNull()
    expect(result.current.deslocamento).toBeNull()
    expect(result.current.formatarDataHora(instante)).toBe('01/03/2025 11:00')
  })

  it('binds the formatters to the company zone and follows its changes', () => {
    const loja = lojaDeEmpresa({ nome: 'America/Sao_Paulo', deslocamento: '-03:00' })
    definirFonteEmpresa(loja)
    const { result } = renderHook(() => useDataEmpresa())
    expect(result.current.fuso).toBe('America/Sao_Paulo')
    expect(result.current.deslocamento).toBe('-03:00')
    expect(result.current.formatarData(instante)).toBe('28/02/2025')
    expect(result.current.formatarHora(instante)).toBe('23:00')
    expect(result.current.formatarDataHora(instante)).toBe('28/02/2025 23:00')
    expect(result.current.diaIso(instante)).toBe('2025-02-28')
    // A plain calendar date keeps its day in any zone.
    expect(result.current.formatarData('2025-03-01')).toBe('01/03/2025')
    expect(result.current.diaIso('2025-03-01')).toBe('2025-03-01')

    act(() => loja.trocar({ nome: 'Pacific/Pago_Pago', deslocamento: '-11:00' }))
    expect(result.current.formatarDataHora(instante)).toBe('28/02/2025 15:00')
    act(() => loja.trocar(null))
    expect(result.current.fuso).toBeNull()
    expect(result.current.formatarDataHora(instante)).toBe('01/03/2025 11:00')
  })

  it('falls back to local time for an unknown zone name', () => {
    definirFonteEmpresa(lojaDeEmpresa({ nome: 'Nao/Existe', deslocamento: '+01:00' }))
    const { result } = renderHook(() => useDataEmpresa())
    expect(result.current.fuso).toBe('Nao/Existe')
    expect(result.current.formatarDataHora(instante)).toBe('01/03/2025 11:00')
  })

  it('picks up a store handed in after the screen is shown', () => {
    const { result } = renderHook(() => useDataEmpresa())
    act(() => definirFonteEmpresa(lojaDeEmpresa({ nome: 'UTC', deslocamento: '+00:00' })))
    expect(result.current.formatarHora(instante)).toBe('02:00')
  })
})
