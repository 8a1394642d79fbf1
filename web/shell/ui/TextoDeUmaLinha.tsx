// A text kept on one line: what the box cannot hold is cut with an ellipsis, and then the
// whole text shows in a tooltip while the pointer rests on it or the keyboard's focus is on
// it (a cut text takes a Tab stop so that it can be read without a mouse). A text that fits
// is plain text, with no stop and no tooltip.
import { useLayoutEffect, useRef, useState, type HTMLAttributes } from 'react'
import { juntarClasses } from './juntarClasses'
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from './primitivos'

export interface PropsTextoDeUmaLinha extends Omit<HTMLAttributes<HTMLSpanElement>, 'children'> {
  texto: string
}

export function TextoDeUmaLinha({ texto, className, ...resto }: PropsTextoDeUmaLinha) {
  const caixa = useRef<HTMLSpanElement>(null)
  const [cortado, setCortado] = useState(false)
  const [aberto, setAberto] = useState(false)
  useLayoutEffect(() => {
    const el = caixa.current
    if (!el) return
    const medir = () => setCortado(el.scrollWidth > el.clientWidth + 1)
    medir()
    if (typeof ResizeObserver === 'undefined') return
    const observador = new ResizeObserver(medir)
    observador.observe(el)
    return () => observador.disconnect()
  }, [texto])
  return (
    <TooltipProvider delayDuration={200}>
      <Tooltip open={cortado && aberto} onOpenChange={setAberto}>
        <TooltipTrigger asChild>
          <span ref={caixa} tabIndex={cortado ? 0 : undefined} data-cortado={cortado ? '' : undefined} className={juntarClasses('block truncate outline-none focus-visible:ring-2 focus-visible:ring-ring', className)} {...resto}>
            {texto}
          </span>
        </TooltipTrigger>
        <TooltipContent className="max-w-md break-words" data-texto-inteiro="">
          {texto}
        </TooltipContent>
      </Tooltip>
    </TooltipProvider>
  )
}
