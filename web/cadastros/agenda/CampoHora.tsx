// A time of day typed as digits: "0830" shows as "08:30" while it is typed.
import { forwardRef, type ComponentProps } from 'react'
import { Input } from '../../shell/ui'

/** The first four digits typed, as "HH", "HH:M" or "HH:MM". */
export function mascararHora(texto: string): string {
  const d = texto.replace(/\D/g, '').slice(0, 4)
  return d.length > 2 ? `${d.slice(0, 2)}:${d.slice(2)}` : d
}

type Props = Omit<ComponentProps<typeof Input>, 'value' | 'onChange'> & { value: string; onChange: (hora: string) => void }

export const CampoHora = forwardRef<HTMLInputElement, Props>(function CampoHora({ value, onChange, ...props }, ref) {
  return (
    <Input
      ref={ref}
      inputMode="numeric"
      placeholder="--:--"
      maxLength={5}
      value={value}
      onChange={(e) => onChange(mascararHora(e.target.value))}
      {...props}
      className={'w-20 text-center tabular-nums ' + (props.className ?? '')}
    />
  )
})
