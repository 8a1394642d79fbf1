// F6 concludes the current screen or dialog. A screen's F6 must not fire while a menu
// or dialog covers it; a dialog passes itself as the scope so only it answers.
// The key is heard from the commit that puts the form on the page (a layout effect): a
// passive effect runs a task later, and input goes ahead of such tasks, so an F6 pressed
// as the form appears would be lost.

import { useLayoutEffect, type RefObject } from 'react'
import { overlayAberto, overlayAcimaDe } from './foco'
import { useAtual } from '../useAtual'

export interface OpcoesTeclaConcluir {
  ativo?: boolean
  escopo?: RefObject<HTMLElement | null> | HTMLElement | null
}

function resolverEscopo(escopo: OpcoesTeclaConcluir['escopo']): HTMLElement | null {
  if (!escopo) return null
  return escopo instanceof HTMLElement ? escopo : escopo.current
}

export function useTeclaConcluir(acao: () => void, opcoes: OpcoesTeclaConcluir = {}): void {
  const { ativo = true } = opcoes
  const comEscopo = 'escopo' in opcoes && opcoes.escopo !== undefined
  const acaoRef = useAtual(acao)
  const escopoRef = useAtual(opcoes.escopo)

  useLayoutEffect(() => {
    if (!ativo) return
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key !== 'F6') return
      if (comEscopo) {
        const el = resolverEscopo(escopoRef.current)
        if (!el || !el.isConnected || overlayAcimaDe(el)) return
      } else if (overlayAberto()) {
        return
      }
      e.preventDefault()
      e.stopPropagation()
      acaoRef.current()
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [ativo, comEscopo, acaoRef, escopoRef])
}
