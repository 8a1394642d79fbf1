// The whole text of a grid cell that the column cuts with an ellipsis, in the kit's
// tooltip: shown under the cell while the pointer rests on it (after the tooltips' delay)
// and at once while the keyboard's focus is on it, so a cut phone, document or city can be
// read without widening the column. A cell whose text fits shows nothing.
import { useEffect, useRef, useState, type RefObject } from 'react'
import { createPortal, flushSync } from 'react-dom'
import { ESPERA_DICA_MS, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from '../ui/primitivos'

/** Whether the cell, or an element inside it, holds more text than its width shows. */
export function celulaCortada(celula: Element): boolean {
  for (const e of [celula, ...celula.querySelectorAll('*')]) {
    if (e instanceof HTMLElement && e.clientWidth > 0 && e.scrollWidth > e.clientWidth + 1) return true
  }
  return false
}

interface Dica {
  texto: string
  caixa: DOMRect
}

export function DicaDaCelula({ raiz }: { raiz: RefObject<HTMLElement | null> }) {
  const [dica, setDica] = useState<Dica | null>(null)
  const atual = useRef<Element | null>(null)
  const focada = useRef<Element | null>(null)
  const espera = useRef<ReturnType<typeof setTimeout> | null>(null)
  const pendente = useRef<Element | null>(null)

  useEffect(() => {
    const el = raiz.current
    if (!el) return
    const cancelarEspera = () => {
      if (espera.current) clearTimeout(espera.current)
      espera.current = null
      pendente.current = null
    }
    const mostrar = (celula: Element | null) => {
      cancelarEspera()
      atual.current = celula
      const texto = celula instanceof HTMLElement ? celula.innerText.trim() : ''
      if (!celula || !texto || !celulaCortada(celula)) return setDica(null)
      setDica({ texto, caixa: celula.getBoundingClientRect() })
    }
    const celulaDe = (alvo: EventTarget | null) => (alvo instanceof Element ? alvo.closest('.ag-cell') : null)

    const aoFocar = (e: FocusEvent) => {
      focada.current = celulaDe(e.target)
      mostrar(focada.current)
    }
    const aoDesfocar = (e: FocusEvent) => {
      if (celulaDe(e.relatedTarget) !== null && el.contains(e.relatedTarget as Node)) return
      focada.current = null
      if (atual.current === celulaDe(e.target)) mostrar(null)
    }
    const aoPassar = (e: MouseEvent) => {
      const celula = celulaDe(e.target)
      if (celula !== null && celula === pendente.current) return
      cancelarEspera()
      if (celula === atual.current) return
      if (celula === null) return mostrar(focada.current)
      pendente.current = celula
      espera.current = setTimeout(() => mostrar(celula), ESPERA_DICA_MS)
    }
    const aoSair = () => mostrar(focada.current)
    const aoRolar = () => mostrar(null)
    // An open tooltip takes Esc for itself; this one only shows a text, so it goes away
    // before the key reaches it and Esc does what it does on the screen (back, close).
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || atual.current === null) return
      flushSync(() => mostrar(null))
    }
    el.addEventListener('focusin', aoFocar)
    el.addEventListener('focusout', aoDesfocar)
    el.addEventListener('mouseover', aoPassar)
    el.addEventListener('mouseleave', aoSair)
    el.addEventListener('scroll', aoRolar, true)
    // eslint-disable-next-line no-restricted-syntax -- the grid's element is a later sibling's ref, not yet set in this component's layout effect; this Esc only takes the tooltip away
    window.addEventListener('keydown', aoTeclar, true)
    return () => {
      cancelarEspera()
      el.removeEventListener('focusin', aoFocar)
      el.removeEventListener('focusout', aoDesfocar)
      el.removeEventListener('mouseover', aoPassar)
      el.removeEventListener('mouseleave', aoSair)
      el.removeEventListener('scroll', aoRolar, true)
      window.removeEventListener('keydown', aoTeclar, true)
    }
  }, [raiz])

  if (!dica) return null
  const { caixa } = dica
  // The tooltip hangs on a stand-in of the cell's box, kept out of the grid (a dialog's
  // transform would move a fixed box inside it) and out of the pointer's way; its own
  // provider lets a grid show it wherever it is drawn.
  return createPortal(
    <TooltipProvider delayDuration={ESPERA_DICA_MS}>
      <Tooltip open>
        <TooltipTrigger asChild>
          <span aria-hidden className="pointer-events-none fixed" style={{ left: caixa.left, top: caixa.top, width: caixa.width, height: caixa.height }} />
        </TooltipTrigger>
        <TooltipContent
          data-dica-celula=""
          side="bottom"
          align="start"
          className="pointer-events-none max-w-[32rem] whitespace-pre-wrap break-words"
          style={{ minWidth: Math.min(caixa.width, 512) }}
        >
          {dica.texto}
        </TooltipContent>
      </Tooltip>
    </TooltipProvider>,
    document.body,
  )
}
