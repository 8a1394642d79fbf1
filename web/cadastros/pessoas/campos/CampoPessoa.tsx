// The person picker of the sale and cash screens: the local people of the kinds asked
// for, searched by name, trade name or document, answering the chosen record.
import { useEffect, useMemo, useState } from 'react'
import { mascararDocumento } from '../../../shell/documentos'
import { Label, SearchableSelect, type Opcao } from '../../../shell/ui'
import { pessoasService, type PessoaResumo } from '../pessoasService'

export interface PessoaEscolhida {
  id: number
  nome: string | null
  cpf_cnpj: string | null
}

export interface CampoPessoaProps {
  value: PessoaEscolhida | null
  onChange: (pessoa: PessoaEscolhida | null) => void
  label: string
  placeholder?: string
  required?: boolean
  disabled?: boolean
  /** The person kinds offered; customers by default. */
  tipoPessoa?: string[]
  id?: string
  /** After a person is chosen, once the list has closed (the next field takes the focus). */
  aposEscolher?: () => void
}

const LIMITE = 2000

export function CampoPessoa({ value, onChange, label, placeholder, required, disabled, tipoPessoa = ['cliente'], id, aposEscolher }: CampoPessoaProps) {
  const [pessoas, setPessoas] = useState<PessoaResumo[]>([])
  const tipos = tipoPessoa.join(',')
  useEffect(() => {
    let vivo = true
    pessoasService
      .listar({ tipoPessoa: tipos.split(','), limite: LIMITE })
      .then((l) => vivo && setPessoas(l))
      .catch(() => vivo && setPessoas([]))
    return () => {
      vivo = false
    }
  }, [tipos])

  const opcoes = useMemo<Opcao[]>(
    () =>
      pessoas.map((p) => ({
        value: String(p.id),
        label: (p.nome ?? '').trim() || String(p.id),
        description: p.cpf_cnpj ? mascararDocumento(p.cpf_cnpj) : undefined,
        searchText: [p.id, p.nome, p.fantasia, p.cpf_cnpj].filter(Boolean).join(' '),
      })),
    [pessoas],
  )

  const escolher = (v: string) => {
    const p = pessoas.find((x) => String(x.id) === v)
    onChange(p ? { id: p.id, nome: p.nome, cpf_cnpj: p.cpf_cnpj } : null)
  }

  return (
    <div className="flex flex-col gap-1.5">
      <Label htmlFor={id}>
        {label}
        {required ? <span className="text-destructive"> *</span> : null}
      </Label>
      <SearchableSelect id={id} options={opcoes} value={value ? String(value.id) : null} onValueChange={escolher} placeholder={placeholder} disabled={disabled} aposEscolher={aposEscolher} />
    </div>
  )
}
