// The country rules of the shop this terminal sells for, following the company record.
import { useSyncExternalStore } from 'react'
import { empresaStore } from '../../../dados/empresa'
import { regrasDoPais, type RegrasPais } from '../pais'

const paisDaEmpresa = () => empresaStore.atual()?.pais ?? ''

export function useRegrasPais(): RegrasPais {
  const pais = useSyncExternalStore(empresaStore.subscribe, paisDaEmpresa, paisDaEmpresa)
  return regrasDoPais(pais)
}
