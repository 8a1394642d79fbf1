// The frame every sub-panel of the closing sits in, and the Esc each one answers: a
// panel with steps steps back itself and says so; otherwise Esc goes back to the menu.
import { createContext, useContext, useEffect, useRef, type ReactNode } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Kbd } from '../../../shell/ui'

type AoEsc = () => boolean
export const ContextoEsc = createContext<{ registrar(fn: AoEsc | null): void } | null>(null)

/** Registers the sub-panel's own Esc: answer true when it stepped back inside itself. */
export function useEscDoPainel(fn: AoEsc): void {
  const ctx = useContext(ContextoEsc)
  const ref = useRef(fn)
  ref.current = fn
  useEffect(() => {
    ctx?.registrar(() => ref.current())
    return () => ctx?.registrar(null)
  }, [ctx])
}

export function Moldura({ titulo, children, testid }: { titulo: string; children: ReactNode; testid?: string }) {
  const { t } = useTraducao()
  return (
    <section className="flex min-h-0 flex-1 flex-col rounded-lg border bg-card" data-testid={testid} aria-label={titulo}>
      <header className="flex items-center justify-between gap-3 border-b px-4 py-2">
        <h3 className="text-base font-semibold">{titulo}</h3>
        <span className="flex items-center gap-1 text-xs text-muted-foreground">
          <Kbd>Esc</Kbd>
          {t('fechamento.escVolta')}
        </span>
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto p-4">{children}</div>
    </section>
  )
}

/** A red line under a field, or nothing. */
export function Recusa({ texto }: { texto: string | null | undefined }) {
  return texto ? (
    <p className="text-sm text-destructive" role="alert" data-testid="recusa">
      {texto}
    </p>
  ) : null
}
