// A date typed as digits ("dd/mm/aaaa"), reported as an ISO day only when it is whole,
// real and (by default) not in the future nor before 1850.

import { useEffect, useRef, useState } from 'react'
import { anoMinimoData, checarDataDigitada, dataParaDigitar, hojeIso, idadeEmAnos, lerDataDigitada, mascararDataDigitada } from '../datas'
import { useTraducao } from '../i18n'
import { Input } from './basicos'
import { juntarClasses } from './juntarClasses'

export interface CampoDataProps {
  value: string
  onChange: (iso: string) => void
  mostrarIdade?: boolean
  somentePassado?: boolean
  disabled?: boolean
  id?: string
}

export type Erro = 'invalida' | 'futura' | 'antiga' | null

/** The ISO day a typed text stands for under the field's rules, else an empty text. */
export function isoDoDigitado(texto: string, somentePassado: boolean, hoje = hojeIso()): string {
  const iso = lerDataDigitada(texto)
  if (!iso) return ''
  if (somentePassado && checarDataDigitada(iso, hoje) !== null) return ''
  return iso
}

/** The error the field shows for a typed text; an unfinished date only once the field was left. */
export function erroDoDigitado(texto: string, saiu: boolean, somentePassado: boolean, hoje = hojeIso()): Erro {
  const iso = lerDataDigitada(texto)
  if (!iso) return saiu && texto !== '' ? 'invalida' : null
  if (!somentePassado) return Number(iso.slice(0, 4)) < anoMinimoData ? 'antiga' : null
  return checarDataDigitada(iso, hoje)
}

export function CampoData({ value, onChange, mostrarIdade = false, somentePassado = true, disabled, id }: CampoDataProps) {
  const { t } = useTraducao()
  const [texto, setTexto] = useState(() => dataParaDigitar(value))
  const [saiu, setSaiu] = useState(false)
  const ultimo = useRef(value ?? '')

  useEffect(() => {
    if ((value ?? '') !== ultimo.current) {
      ultimo.current = value ?? ''
      setTexto(dataParaDigitar(value))
      setSaiu(false)
    }
  }, [value])

  const mudar = (bruto: string) => {
    const mascarado = mascararDataDigitada(bruto)
    setTexto(mascarado)
    const iso = isoDoDigitado(mascarado, somentePassado)
    if (iso !== ultimo.current) {
      ultimo.current = iso
      onChange(iso)
    }
  }

  const erro = erroDoDigitado(texto, saiu, somentePassado)
  const mensagem = erro ? t(`campoData.${erro}`) : undefined
  const iso = isoDoDigitado(texto, somentePassado)
  const idade = mostrarIdade && iso ? idadeEmAnos(iso) : null

  return (
    <div className="relative">
      <Input
        id={id}
        value={texto}
        disabled={disabled}
        inputMode="numeric"
        placeholder={t('campoData.placeholder')}
        title={mensagem}
        aria-invalid={erro ? true : undefined}
        className={juntarClasses(erro && 'border-destructive ring-1 ring-destructive', idade !== null && 'pr-20')}
        onChange={(e) => mudar(e.target.value)}
        onBlur={() => setSaiu(true)}
        onFocus={() => setSaiu(false)}
      />
      {idade !== null ? (
        <span className="pointer-events-none absolute right-3 top-1/2 -translate-y-1/2 text-xs text-muted-foreground">{t('campoData.idade', { count: idade })}</span>
      ) : null}
    </div>
  )
}
