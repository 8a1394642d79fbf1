// The CEP field with its look-up: Enter in the field or the search button asks the back
// office for the address of the eight digits and hands the fields found to the form.
import { Loader2, Search } from 'lucide-react'
import { useState } from 'react'
import { somenteDigitos } from '../../../shell/documentos'
import { useTraducao } from '../../../shell/i18n'
import { Button, Input, Label, toast } from '../../../shell/ui'
import { pessoasService, type ResultadoCep } from '../pessoasService'

export type EnderecoDoCep = Omit<ResultadoCep, 'encontrado'>

export interface CampoCepProps {
  value: string
  onChange: (texto: string) => void
  onResult: (endereco: EnderecoDoCep) => void
  label?: string
  placeholder?: string
  id?: string
}

export function CampoCep({ value, onChange, onResult, label, placeholder, id }: CampoCepProps) {
  const { t } = useTraducao()
  const [buscando, setBuscando] = useState(false)

  const buscar = async () => {
    if (buscando) return
    const digitos = somenteDigitos(value)
    if (digitos.length !== 8) {
      toast.error(t('seletores.cepOitoDigitos'))
      return
    }
    setBuscando(true)
    try {
      const { encontrado, ...endereco } = await pessoasService.buscarCep(digitos)
      if (encontrado) {
        onResult(endereco)
        toast.success(t('seletores.cepEncontrado'))
      } else toast.error(t('seletores.cepNaoEncontrado'))
    } catch {
      toast.error(t('seletores.erroCep'))
    } finally {
      setBuscando(false)
    }
  }

  return (
    <div className="flex flex-col gap-1.5">
      <Label htmlFor={id}>{label ?? t('seletores.cep')}</Label>
      <div className="flex gap-1.5">
        <Input
          id={id}
          value={value}
          inputMode="numeric"
          placeholder={placeholder ?? t('seletores.cepPlaceholder')}
          onChange={(e) => onChange(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault()
              e.stopPropagation()
              void buscar()
            }
          }}
        />
        <Button type="button" variant="outline" size="icon" disabled={buscando} onClick={() => void buscar()} aria-label={t('seletores.buscarCep')} title={t('seletores.buscarCep')}>
          {buscando ? <Loader2 className="size-4 animate-spin" /> : <Search className="size-4" />}
        </Button>
      </div>
    </div>
  )
}
