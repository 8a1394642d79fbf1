// Date formatters bound to the company's time zone (local time while it is unknown).
// Re-renders when the company store changes.

import { useMemo, useSyncExternalStore } from 'react'
import { diaIso, formatarData, formatarDataHora, formatarHora, type ValorData } from './datas'
import { fusoAtual, observarEmpresa, versaoEmpresa } from './fontesEmpresa'

export interface DataEmpresa {
  fuso: string | null
  deslocamento: string | null
  formatarData(v: ValorData): string
  formatarHora(v: ValorData): string
  formatarDataHora(v: ValorData): string
  diaIso(v: ValorData): string
}

export function dataDaEmpresa(): DataEmpresa {
  const f = fusoAtual()
  const fuso = f?.nome?.trim() ? f.nome.trim() : null
  return {
    fuso,
    deslocamento: fuso ? (f?.deslocamento ?? null) : null,
    formatarData: (v) => formatarData(v, fuso),
    formatarHora: (v) => formatarHora(v, fuso),
    formatarDataHora: (v) => formatarDataHora(v, fuso),
    diaIso: (v) => diaIso(v, fuso),
  }
}

export function useDataEmpresa(): DataEmpresa {
  const versao = useSyncExternalStore(observarEmpresa, versaoEmpresa, versaoEmpresa)
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the version stands for the store's value
  return useMemo(() => dataDaEmpresa(), [versao])
}
