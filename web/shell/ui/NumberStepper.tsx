// A whole number between a minus and a plus button, kept within its limits.

import { Minus, Plus } from 'lucide-react'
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
  const mudar = (v: unknown) => onChange(limitarInteiro(v, min, max))
  return (
    <div className="flex items-center gap-1">
      <Button variant="outline" size="icon" aria-label={t('common.decrease')} title={t('common.decrease')} disabled={atual <= min} onClick={() => mudar(atual - step)}>
        <Minus />
      </Button>
      <Input
        className="w-20 text-center"
        inputMode="numeric"
        value={String(atual)}
        {...(focoInicial ? { [marcaFocoInicial]: '' } : {})}
        onChange={(e) => mudar(e.target.value)}
      />
      <Button variant="outline" size="icon" aria-label={t('common.increase')} title={t('common.increase')} disabled={atual >= max} onClick={() => mudar(atual + step)}>
        <Plus />
      </Button>
    </div>
  )
}
