// The Paraguayan address fields of the person form: department, then district and
// locality, each narrowing the next; the value lives in the address's `dados`.
import { useEffect, useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Label, SearchableSelect } from '../../../shell/ui'
import {
  emitirParaguai,
  escolherCidade,
  escolherDepartamento,
  escolherDistrito,
  listasParaguai,
  opcoesDeCidade,
  opcoesDeDistrito,
  valorParaguai,
  type EnderecoParaguai,
  type ListasParaguai,
  type PartesParaguai,
} from '../paraguai'

export type AoMudarParaguai = (valor: EnderecoParaguai, endereco: { uf: string; cidade: string }) => void

const VAZIAS: ListasParaguai = { pais: [], departamento: [], distrito: [], cidade: [] }

export function useEnderecoParaguai({ valor, onChange }: { valor: unknown; onChange: AoMudarParaguai }) {
  const [listas, setListas] = useState<ListasParaguai>(VAZIAS)
  useEffect(() => {
    let vivo = true
    void listasParaguai().then((l) => vivo && setListas(l))
    return () => {
      vivo = false
    }
  }, [])
  const atual = valorParaguai(valor)
  const emitir = (partes: PartesParaguai) => {
    const { valor: novo, uf, cidade } = emitirParaguai(partes, listas)
    onChange(novo, { uf, cidade })
  }
  return {
    listas,
    atual,
    emitir,
    depCodigo: atual.departamento?.codigo !== undefined ? String(atual.departamento.codigo) : '',
    disCodigo: atual.distrito?.codigo !== undefined ? String(atual.distrito.codigo) : '',
    cidCodigo: atual.cidade?.codigo !== undefined ? String(atual.cidade.codigo) : '',
  }
}

interface Props {
  valor: unknown
  onChange: AoMudarParaguai
  obrigatorio?: boolean
}

export function SeletorDepartamento({ valor, onChange, obrigatorio }: Props) {
  const { t } = useTraducao()
  const { listas, atual, emitir, depCodigo } = useEnderecoParaguai({ valor, onChange })
  return (
    <div className="flex flex-col gap-1.5">
      <Label>{t('regiao.departamento') + (obrigatorio ? ' *' : '')}</Label>
      <SearchableSelect
        options={listas.departamento.map((d) => ({ value: String(d.codigo), label: d.nome }))}
        value={depCodigo}
        onValueChange={(codigo) => emitir(escolherDepartamento(codigo, atual, listas))}
      />
    </div>
  )
}

export function SeletorDistritoLocalidade({ valor, onChange, obrigatorio }: Props) {
  const { t } = useTraducao()
  const { listas, atual, emitir, depCodigo, disCodigo, cidCodigo } = useEnderecoParaguai({ valor, onChange })
  const marca = obrigatorio ? ' *' : ''
  return (
    <div className="grid grid-cols-2 gap-3">
      <div className="flex min-w-0 flex-col gap-1.5">
        <Label>{t('regiao.pyCidade') + marca}</Label>
        <SearchableSelect options={opcoesDeDistrito(depCodigo, listas)} value={disCodigo} onValueChange={(c) => emitir(escolherDistrito(c, atual, listas))} />
      </div>
      <div className="flex min-w-0 flex-col gap-1.5">
        <Label>{t('regiao.pyLocalidade') + marca}</Label>
        <SearchableSelect options={opcoesDeCidade(disCodigo, listas)} value={cidCodigo} onValueChange={(c) => emitir(escolherCidade(c, atual, listas))} />
      </div>
    </div>
  )
}
