// @vitest-environment jsdom
import { act, cleanup, renderHook } from '@testing-library/react'
import { afterEach, describe, expect, it } from 'vitest'
import { definirFonteMoeda, formatoMoedaPadrao, type FonteMoeda, type FormatoMoeda } from './fontesEmpresa'
import { useCurrency } from './useCurrency'

// A store of the shape the data layer provides: one value, observers, load once.
function lojaDeMoeda(carregado: Partial<FormatoMoeda>) {
  let valor: FormatoMoeda = { ...formatoMoedaPadrao }
  let carregou = false
  const observadores = new Set<() => void>()
  const loja = {
    cargas: 0,
    atual: () => valor,
    subscribe(fn: () => void) {
      observadores.add(fn)
      return () => observadores.delete(fn)
    },
    async garantirCarregado() {
      if (carregou) return
      carregou = true
      loja.cargas++
      loja.trocar(carregado)
    },
    trocar(parcial: Partial<FormatoMoeda>) {
      valor = { ...valor, ...parcial }
      observadores.forEach((fn) => fn())
    },
    observadores: () => observadores.size,
  }
  return loja satisfies FonteMoeda
}

afterEach(() => {
  cleanup()
  definirFonteMoeda(null)
})

describe('useCurrency', () => {
  it('shows the defaults while no store is there', () => {
    const { result } = renderHook(() => useCurrency())
    const m = result.current
    expect([m.moedaId, m.simbolo, m.decimais, m.decimaisUnitario, m.decimaisQuantidade]).toEqual([null, 'R$', 2, 2, 2])
    expect(m.formatCurrency('1234.5')).toBe('R$ 1.234,50')
    expect(m.formatValor(null)).toBe('')
    expect(m.formatCurrency('')).toBe('')
    expect(m.formatCurrency(null)).toBe('')
    expect(m.formatCurrencyUnit('2.5000000')).toBe('R$ 2,50')
    expect(m.formatCurrencyUnit('2.1234567')).toBe('R$ 2,1234567')
    expect(m.formatQuantidade('3.000')).toBe('3')
    expect(m.formatQuantidade('2.12345')).toBe('2,1235')
  })

  it('loads the store on first use and re-renders with what it loaded', async () => {
    const loja = lojaDeMoeda({ moedaId: 3, simbolo: '₲', casasTotalizador: 0, casasUnitario: 3, casasQuantidade: 3 })
    definirFonteMoeda(loja)
    const { result, rerender } = renderHook(() => useCurrency())
    await act(async () => {})
    expect(loja.cargas).toBe(1)
    const m = result.current
    expect([m.moedaId, m.simbolo, m.decimais, m.decimaisUnitario, m.decimaisQuantidade]).toEqual([3, '₲', 0, 3, 3])
    expect(m.formatCurrency('15000.5')).toBe('₲ 15.001')
    expect(m.formatCurrencyUnit('2.5')).toBe('₲ 2,500')
    rerender()
    expect(loja.cargas).toBe(1)
  })

  it('never shows more than 7 unit places', async () => {
    const loja = lojaDeMoeda({ casasUnitario: 9 })
    definirFonteMoeda(loja)
    const { result } = renderHook(() => useCurrency())
    await act(async () => {})
    expect(result.current.decimaisUnitario).toBe(7)
    expect(result.current.formatCurrencyUnit('1.123456789')).toBe('R$ 1,1234568')
    expect(result.current.formatCurrencyUnit('1')).toBe('R$ 1,0000000')
  })

  it('follows later changes of the store and stops observing on unmount', async () => {
    const loja = lojaDeMoeda({})
    definirFonteMoeda(loja)
    const { result, unmount } = renderHook(() => useCurrency())
    await act(async () => {})
    act(() => loja.trocar({ simbolo: 'US$', casasTotalizador: 3 }))
    expect(result.current.formatCurrency('1.5')).toBe('US$ 1,500')
    unmount()
    expect(loja.observadores()).toBe(0)
  })

  it('picks up a store handed in after the screen is shown', async () => {
    const { result } = renderHook(() => useCurrency())
    expect(result.current.simbolo).toBe('R$')
    const loja = lojaDeMoeda({ simbolo: 'Gs.' })
    await act(async () => definirFonteMoeda(loja))
    expect(loja.cargas).toBe(1)
    expect(result.current.simbolo).toBe('Gs.')
  })

  it('keeps the defaults when the load fails', async () => {
    const falha: FonteMoeda = {
      atual: () => formatoMoedaPadrao,
      subscribe: () => () => {},
      garantirCarregado: () => Promise.reject(new Error('no such table: parametros_venda')),
    }
    definirFonteMoeda(falha)
    const { result } = renderHook(() => useCurrency())
    await act(async () => {})
    expect(result.current.formatCurrency('1')).toBe('R$ 1,00')
  })
})
