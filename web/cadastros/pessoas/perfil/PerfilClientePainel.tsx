// The customer profile panel as the people screens place it. The panel itself, with its
// charts and animations, loads the first time a customer is given, not with the screen.
import { lazy, Suspense, useRef } from 'react'
import type { PerfilClientePainelProps } from './PainelDoPerfil'

export type { PerfilClientePainelProps } from './PainelDoPerfil'

const PainelDoPerfil = /* @__PURE__ */ lazy(() => import('./PainelDoPerfil').then((m) => ({ default: m.PainelDoPerfil })))

export function PerfilClientePainel(props: PerfilClientePainelProps) {
  // kept once opened, so that its closing still animates
  const aberto = useRef(false)
  if (props.pessoaId) aberto.current = true
  if (!aberto.current) return null
  return (
    <Suspense fallback={null}>
      <PainelDoPerfil {...props} />
    </Suspense>
  )
}
