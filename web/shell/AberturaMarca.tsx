// The brand splash over the whole window during the first seconds of a run: once per
// run of the program, never again after a logout. The mark's entrance is a CSS
// animation, not a script-driven one: it takes nothing from the boot running under it.
import { useEffect, useState, type ReactNode } from 'react'

export const temposAbertura = { marcaMs: 900, inicioSaidaMs: 1800, saidaMs: 600 }

let jaMostrada = false

/** For tests of the screens that place it. */
export function reiniciarAbertura(): void {
  jaMostrada = false
}

export function AberturaMarca({ marca }: { marca: ReactNode }) {
  const [fase, setFase] = useState<'entrando' | 'saindo' | 'fim'>(() => (jaMostrada ? 'fim' : 'entrando'))
  useEffect(() => {
    if (fase === 'fim') return
    jaMostrada = true
    const saida = setTimeout(() => setFase('saindo'), temposAbertura.inicioSaidaMs)
    const fim = setTimeout(() => setFase('fim'), temposAbertura.inicioSaidaMs + temposAbertura.saidaMs)
    return () => {
      clearTimeout(saida)
      clearTimeout(fim)
    }
    // runs once per mount: the phase only moves forward
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [])
  if (fase === 'fim') return null
  return (
    <div
      data-testid="abertura-marca"
      aria-hidden
      className="fixed inset-0 z-[100] flex items-center justify-center bg-primary"
      style={{
        opacity: fase === 'saindo' ? 0 : 1,
        transition: `opacity ${temposAbertura.saidaMs}ms ease-out`,
      }}
    >
      <div className="text-6xl" style={{ animation: `abertura-marca ${temposAbertura.marcaMs}ms ease-out both` }}>
        {marca}
      </div>
    </div>
  )
}
