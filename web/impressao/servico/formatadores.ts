// The number formatters receipt models receive, bound to the company currency, and the
// hook that hands them out with the store and the printer's column count.

import { useMemo } from 'react'
import { empresaStore } from '../../dados/empresa'
import { casasMaximasQuantidade, casasMaximasUnitario, type ValorDecimal } from '../../shell/decimais'
import { formatarDecimalFlexivel, formatarNumero } from '../../shell/numeros'
import { useCurrency, type Moeda } from '../../shell/useCurrency'
import type { DadosLoja, FormatadoresCupom } from '../documento'
import { empresaLocal } from '../textosCupom'
import { configImpressora } from './impressao'

function vazio(v: unknown): boolean {
  return v === null || v === undefined || (typeof v === 'string' && v.trim() === '')
}

function comoDecimal(v: unknown): ValorDecimal {
  return typeof v === 'number' || typeof v === 'string' ? v : String(v)
}

/** Formatters over a currency: "." between thousands, "," before decimals, half away from zero. */
export function formatadoresDaMoeda(moeda: Pick<Moeda, 'simbolo' | 'decimais' | 'decimaisUnitario'>): FormatadoresCupom {
  const simbolo = moeda.simbolo || 'R$'
  const casas = Number.isFinite(moeda.decimais) ? moeda.decimais : 2
  const minimoUnitario = Math.min(Number.isFinite(moeda.decimaisUnitario) ? moeda.decimaisUnitario : 2, casasMaximasUnitario)
  const valor = (v: unknown) => (vazio(v) ? '' : formatarNumero(comoDecimal(v), casas))
  return {
    moeda: valor,
    moedaDestaque: (v) => (vazio(v) ? '' : simbolo + ' ' + valor(v)),
    quantidade: (v) => (vazio(v) ? '' : formatarDecimalFlexivel(comoDecimal(v), 0, casasMaximasQuantidade)),
    unitario: (v) => (vazio(v) ? '' : formatarDecimalFlexivel(comoDecimal(v), minimoUnitario, casasMaximasUnitario)),
  }
}

export interface UsoFormatoImpressao {
  formato: FormatadoresCupom
  lojaLocal(): DadosLoja
  colunas: number
}

/** The store of this terminal as receipts print it. */
export function lojaLocal(): DadosLoja {
  return empresaLocal(empresaStore.atual())
}

export function useFormatoImpressao(): UsoFormatoImpressao {
  const moeda = useCurrency()
  const formato = useMemo(() => formatadoresDaMoeda(moeda), [moeda])
  return { formato, lojaLocal, colunas: configImpressora().colunas }
}
