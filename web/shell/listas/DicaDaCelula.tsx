// The whole text of a grid cell that the column cuts with an ellipsis: shown under the
// cell while the pointer rests on it (after the tooltips' 200 ms) and at once while the
// keyboard's focus is on it, so a cut phone, document or city can be read without
// widening the column. A cell whose text fits shows nothing.
import { useEffect, useRef, useState, type RefObject } from 'react'
import { createPortal } from 'react-dom'

const ESPERA_MS = 200

/** Whether the cell, or an element inside it, holds more text than its width shows. */
export function celulaCortada(celula: Element): boolean {
  for (const e of [celula, ...celula.querySelectorAll('*')]) {
    if (e instanceof HTMLElement && e.clientWidth > 0 && e.scrollWidth > e.clientWidth + 1) return true
  }
  return false
}

interface Dica {
  texto: string
  x: number
  y: number
  largura: number
  acima: boolean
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
      const r = celula.getBoundingClientRect()
      // near the window's bottom the text goes above the cell
      const acima = r.bottom + 48 > window.innerHeight
      setDica({ texto, x: r.left, y: acima ? r.top - 4 : r.bottom + 4, largura: r.width, acima })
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
      espera.current = setTimeout(() => mostrar(celula), ESPERA_MS)
    }
    const aoSair = () => mostrar(focada.current)
    const aoRolar = () => mostrar(null)
    el.addEventListener('focusin', aoFocar)
    el.addEventListener('focusout', aoDesfocar)
    el.addEventListener('mouseover', aoPassar)
    el.addEventListener('mouseleave', aoSair)
    el.addEventListener('scroll', aoRolar, true)
    return () => {
      cancelarEspera()
      el.removeEventListener('focusin', aoFocar)
      el.removeEventListener('focusout', aoDesfocar)
      el.removeEventListener('mouseover', aoPassar)
      el.removeEventListener('mouseleave', aoSair)
      el.removeEventListener('scroll', aoRolar, true)
    }
  }, [raiz])

  if (!dica) return null
  return createPortal(
    <div
      role="tooltip"
      data-dica-celula=""
      className="pointer-events-none fixed z-50 max-w-[32rem] whitespace-pre-wrap break-words rounded-md border bg-popover px-3 py-1.5 text-xs text-popover-foreground shadow-md"
      style={{ left: dica.x, top: dica.y, minWidth: Math.min(dica.largura, 512), transform: dica.acima ? 'translateY(-100%)' : undefined }}
    >
      {dica.texto}
    </div>,
    document.body,
  )
}
