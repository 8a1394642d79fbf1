// A panel that opens below the fold brings itself into view once it has settled.
import { useEffect, type RefObject } from 'react'

export function useRolarParaVista(el: RefObject<HTMLElement | null>, ativo: boolean): void {
  useEffect(() => {
    if (!ativo) return
    const t = setTimeout(() => el.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' }), 350)
    return () => clearTimeout(t)
  }, [el, ativo])
}
