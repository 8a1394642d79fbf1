// The company currency for screens: symbol, decimal places and the formatters bound to
// them. Re-renders when the currency store changes; loads the store on first use.

import { useEffect, useMemo, useSyncExternalStore } from 'react'
import type { ValorDecimal } from './decimais'
import { casasMaximasQuantidade, casasMaximasUnitario } from './decimais'
import { garantirMoedaCarregada, moedaAtual, observarMoeda, versaoMoeda } from './fontesEmpresa'
import { formatarDecimalFlexivel, formatarNumero } from './numeros'

export interface Moeda {
  moedaId: number | string | null
  simbolo: string
  /** Places of totals. */
  decimais: number
  /** Least places shown for unit values (never above 7). */
  decimaisUnitario: number
  decimaisQuantidade: number
  formatValor(v: ValorDecimal): string
  formatCurrency(v: ValorDecimal): string
  formatCurrencyUnit(v: ValorDecimal): string
  formatQuantidade(v: ValorDecimal): string
}

/** The currency record as screens use it; also usable outside React. */
export function moedaDoFormato(f = moedaAtual()): Moeda {
  const decimaisUnitario = Math.min(f.casasUnitario, casasMaximasUnitario)
  const formatValor = (v: ValorDecimal) => formatarNumero(v, f.casasTotalizador)
  return {
    moedaId: f.moedaId,
    simbolo: f.simbolo,
    decimais: f.casasTotalizador,
    decimaisUnitario,
    decimaisQuantidade: f.casasQuantidade,
    formatValor,
    formatCurrency: (v) => {
      const t = formatValor(v)
      return t === '' ? '' : f.simbolo + ' ' + t
    },
    formatCurrencyUnit: (v) => f.simbolo + ' ' + formatarDecimalFlexivel(v, decimaisUnitario, casasMaximasUnitario),
    formatQuantidade: (v) => formatarDecimalFlexivel(v, 0, casasMaximasQuantidade),
  }
}

export function useCurrency(): Moeda {
  const versao = useSyncExternalStore(observarMoeda, versaoMoeda, versaoMoeda)
  useEffect(() => {
    garantirMoedaCarregada()
  }, [])
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the version stands for the store's value
  return useMemo(() => moedaDoFormato(), [versao])
}
