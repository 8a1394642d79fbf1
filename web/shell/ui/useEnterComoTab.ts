// Enter moves to the next field, as counter operators expect from their old terminals.

import { useCallback, type KeyboardEvent } from 'react'
import { focarProximo, overlayAcimaDe } from './foco'

const tiposDeBotao = new Set(['submit', 'button', 'reset'])

function enterTemEfeitoProprio(alvo: HTMLElement): boolean {
  if (alvo instanceof HTMLTextAreaElement || alvo instanceof HTMLButtonElement) return true
  if (alvo instanceof HTMLInputElement && tiposDeBotao.has(alvo.type)) return true
  if (alvo.getAttribute('role') === 'combobox') return true
  return alvo.isContentEditable
}

/** A key handler for a form container: Enter focuses the next field and is swallowed when it moved. */
export function useEnterComoTab(): (e: KeyboardEvent<HTMLElement>) => void {
  return useCallback((e: KeyboardEvent<HTMLElement>) => {
    if (e.key !== 'Enter' || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey) return
    if (e.defaultPrevented || e.nativeEvent.isComposing) return
    const container = e.currentTarget
    const alvo = e.target as HTMLElement
    if (enterTemEfeitoProprio(alvo)) return
    if (overlayAcimaDe(container)) return
    if (focarProximo(container, alvo)) {
      e.preventDefault()
      e.stopPropagation()
    }
  }, [])
}
