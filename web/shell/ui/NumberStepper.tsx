// A whole number between a minus and a plus button, kept within its limits.

import { Minus, Plus } from 'lucide-react'
import { useState } from 'react'
import { useTraducao } from '../i18n'
import { Button, Input } from './basicos'
import { marcaFocoInicial } from './foco'

/** Cut to a whole number within min and max; anything that is not a number becomes min. */
export function limitarInteiro(v: unknown, min: number, max: number): number {
  const n = typeof v === 'number' ? v : Number(String(v ?? '').trim().replace(',', '.'))
  if (!Number.isFinite(n) || (typeof v === 'string' && v.trim() === '')) return min
  return Math.min(max, Math.max(min, Math.trunc(n)))
}

export interface NumberStepperProps {
  value: number
  onChange: (v: number) => void
  min?: number
  max?: number
  step?: number
  focoInicial?: boolean
}

export function NumberStepper({ value, onChange, min = 0, max = 9999, step = 1, focoInicial = false }: NumberStepperProps) {
  const { t } = useTraducao()
  const atual = limitarInteiro(value, min, max)
  // What is being typed stays as typed until the field is left (the value reported is
  // already held within the limits), so "10" can be typed in a field whose least is 20.
  const [digitado, setDigitado] = useState<string | null>(null)
  const mudar = (v: unknown) => onChange(limitarInteiro(v, min, max))
  const passo = (v: number) => {
    setDigitado(null)
    mudar(v)
  }
  return (
    <div className="flex items-center gap-1">
      <Button variant="outline" size="icon" aria-label={t('common.decrease')} title={t('common.decrease')} disabled={atual <= min} onClick={() => passo(atual - step)}>
        <Minus />
      </Button>
      <Input
        className="w-20 text-center"
        inputMode="numeric"
        value={digitado ?? String(atual)}
        {...(focoInicial ? { [marcaFocoInicial]: '' } : {})}
        onChange={(e) => {
          setDigitado(e.target.value)
          mudar(e.target.value)
        }}
        onBlur={() => setDigitado(null)}
      />
      <Button variant="outline" size="icon" aria-label={t('common.increase')} title={t('common.increase')} disabled={atual >= max} onClick={() => passo(atual + step)}>
        <Plus />
      </Button>
    </div>
  )
}
