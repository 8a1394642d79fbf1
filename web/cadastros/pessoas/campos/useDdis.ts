// The telephone prefixes (local table first, the back office's library otherwise) and the
// country list, read side by side when a phone field mounts.
import { createElement, useEffect, useState } from 'react'
import type { Opcao } from '../../../shell/ui'
import { pessoasService, type Pais } from '../pessoasService'
import type { PrefixoTelefone } from '../pessoaHelper'
import { BandeiraPais } from './BandeiraPais'

export function opcoesDeDdi(ddis: readonly PrefixoTelefone[]): Opcao[] {
  return ddis.map((d) => ({
    value: d.codigo,
    label: '+' + d.codigo,
    description: d.pais,
    searchText: d.pais,
    icon: createElement(BandeiraPais, { iso2: d.iso2 }),
  }))
}

export function useDdis(): { paises: Pais[]; ddi: PrefixoTelefone[]; opcoesDdi: Opcao[] } {
  const [estado, setEstado] = useState<{ paises: Pais[]; ddi: PrefixoTelefone[] }>({ paises: [], ddi: [] })
  useEffect(() => {
    let vivo = true
    void Promise.all([pessoasService.ddis().catch(() => []), pessoasService.listasDePais().catch(() => ({ paises: [], ddi: [] }))]).then(
      ([ddi, listas]) => vivo && setEstado({ ddi, paises: listas.paises }),
    )
    return () => {
      vivo = false
    }
  }, [])
  return { ...estado, opcoesDdi: opcoesDeDdi(estado.ddi) }
}
