// The machinery of the sub-panels that go in steps: the current step, Esc going back
// one, the row of choices made so far (each a button back to its step) and the value
// step that goes on with Enter once the amount is above zero.
import { useState, type RefObject } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, Label } from '../../../shell/ui'
import { CampoValor } from './CampoValor'
import { useEscDoPainel } from './moldura'

export interface Etapas<E extends string> {
  etapa: E
  /** Moves to a step; a refusal shown for the last one goes. */
  irPara(e: E): void
  recusa: string | null
  setRecusa(texto: string | null): void
}

/** `anterior` names the step Esc goes back to from each one; null leaves the panel. */
export function useEtapas<E extends string>(inicial: E, anterior: (etapa: E) => E | null): Etapas<E> {
  const [etapa, setEtapa] = useState<E>(inicial)
  const [recusa, setRecusa] = useState<string | null>(null)
  const irPara = (e: E) => {
    setRecusa(null)
    setEtapa(e)
  }
  useEscDoPainel(() => {
    const volta = anterior(etapa)
    if (volta === null) return false
    irPara(volta)
    return true
  })
  return { etapa, irPara, recusa, setRecusa }
}

export function Escolhas<E extends string>({ feitas, aoIr }: { feitas: readonly { etapa: E; rotulo: string }[]; aoIr: (e: E) => void }) {
  if (!feitas.length) return null
  return (
    <div className="flex flex-wrap gap-2" data-testid="escolhas">
      {feitas.map((f) => (
        <Button key={f.etapa} variant="secondary" size="sm" tabIndex={-1} onClick={() => aoIr(f.etapa)}>
          {f.rotulo}
        </Button>
      ))}
    </div>
  )
}

export function EtapaValor(p: { id: string; campo: RefObject<HTMLInputElement | null>; valor: string; aoMudar(valor: string): void; aoSeguir(): void }) {
  const { t } = useTraducao()
  return (
    <div className="grid gap-1.5">
      <Label htmlFor={p.id}>{t('fechamento.valor')}</Label>
      <CampoValor
        id={p.id}
        ref={p.campo}
        value={p.valor}
        onChange={(n) => p.aoMudar(n === null ? '' : String(n))}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault()
            if (Number(p.valor) > 0) p.aoSeguir()
          }
        }}
      />
    </div>
  )
}
