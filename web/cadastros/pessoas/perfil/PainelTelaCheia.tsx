// A panel over the whole window, outside the screen's own layout: a modal that keeps the
// focus inside, and answers its keys (Escape closes) only while nothing lies above it.
import { motion, type HTMLMotionProps } from 'framer-motion'
import { useEffect, useLayoutEffect, useRef, type ReactNode } from 'react'
import { createPortal } from 'react-dom'
import { focaveis, juntarClasses, marcaFocoInicial, overlayAcimaDe } from '../../../shell/ui'

export interface PainelTelaCheiaProps {
  aoFechar: () => void
  teclas?: Record<string, () => void>
  rotulo: string
  className?: string
  animacao?: Pick<HTMLMotionProps<'div'>, 'initial' | 'animate' | 'exit' | 'transition'>
  children?: ReactNode
}

export function PainelTelaCheia({ aoFechar, teclas, rotulo, className, animacao, children }: PainelTelaCheiaProps) {
  const painel = useRef<HTMLDivElement>(null)
  const acoes = useRef({ aoFechar, teclas })
  acoes.current = { aoFechar, teclas }

  useEffect(() => {
    const el = painel.current
    const marcado = el?.querySelector<HTMLElement>(`[${marcaFocoInicial}]`)
    ;(marcado ?? el)?.focus()
  }, [])

  useLayoutEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      const el = painel.current
      if (!el || e.defaultPrevented) return
      const acao = e.key === 'Escape' ? acoes.current.aoFechar : acoes.current.teclas?.[e.key]
      if (!acao || overlayAcimaDe(el)) return
      e.preventDefault()
      acao()
    }
    window.addEventListener('keydown', aoTeclar, true)
    return () => window.removeEventListener('keydown', aoTeclar, true)
  }, [])

  // Tab cycles inside the panel.
  const aoTeclarDentro = (e: React.KeyboardEvent) => {
    if (e.key !== 'Tab' || !painel.current) return
    const lista = focaveis(painel.current)
    if (lista.length === 0) return
    const i = lista.indexOf(document.activeElement as HTMLElement)
    const proximo = e.shiftKey ? (i <= 0 ? lista[lista.length - 1] : lista[i - 1]) : i === lista.length - 1 || i < 0 ? lista[0] : lista[i + 1]
    e.preventDefault()
    proximo.focus()
  }

  return createPortal(
    <motion.div
      ref={painel}
      role="dialog"
      aria-modal="true"
      aria-label={rotulo}
      tabIndex={-1}
      data-painel-tela-cheia=""
      className={juntarClasses('fixed inset-0 z-50 flex flex-col overflow-hidden bg-background outline-none', className)}
      onKeyDown={aoTeclarDentro}
      {...animacao}
    >
      {children}
    </motion.div>,
    document.body,
  )
}
