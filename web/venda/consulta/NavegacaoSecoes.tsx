// The floating column of section buttons beside a long view: each scrolls its section to
// the top, and the one the reader is on stays filled as the view scrolls.
import type { LucideIcon } from 'lucide-react'
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react'
import { juntarClasses, Tooltip, TooltipContent, TooltipTrigger } from '../../shell/ui'
import { secaoAtiva } from './situacaoOrcamento'

/**
 * Follows which registered section is active in the scroll area, recomputed at most once
 * a frame on scroll, window resize and size changes of the area.
 */
export function useSecaoAtiva(area: RefObject<HTMLElement | null>, inicial: string, chave: unknown) {
  const [ativa, setAtiva] = useState(inicial)
  const secoes = useRef(new Map<string, HTMLElement>())
  const quadro = useRef<number | null>(null)

  const calcular = useCallback(() => {
    quadro.current = null
    const el = area.current
    if (!el) return
    const topoArea = el.getBoundingClientRect().top - el.scrollTop
    const caixas = [...secoes.current].map(([id, s]) => {
      const r = s.getBoundingClientRect()
      return { id, topo: r.top - topoArea, base: r.bottom - topoArea }
    })
    const id = secaoAtiva(caixas, { rolagem: el.scrollTop, altura: el.clientHeight, alturaTotal: el.scrollHeight })
    if (id) setAtiva(id)
  }, [area])

  const pedir = useCallback(() => {
    if (quadro.current === null) quadro.current = requestAnimationFrame(calcular)
  }, [calcular])

  useEffect(() => {
    setAtiva(inicial)
    const el = area.current
    if (!el) return
    el.addEventListener('scroll', pedir, { passive: true })
    window.addEventListener('resize', pedir)
    const obs = new ResizeObserver(pedir)
    obs.observe(el)
    pedir()
    return () => {
      el.removeEventListener('scroll', pedir)
      window.removeEventListener('resize', pedir)
      obs.disconnect()
      if (quadro.current !== null) cancelAnimationFrame(quadro.current)
      quadro.current = null
    }
  }, [area, pedir, inicial, chave])

  const registrar = useCallback(
    (id: string) => (el: HTMLElement | null) => {
      if (el) secoes.current.set(id, el)
      else secoes.current.delete(id)
    },
    [],
  )

  const irPara = useCallback(
    (id: string) => {
      const el = area.current
      const s = secoes.current.get(id)
      if (!el || !s) return
      const topo = s.getBoundingClientRect().top - el.getBoundingClientRect().top + el.scrollTop
      el.scrollTo({ top: topo, behavior: 'smooth' })
    },
    [area],
  )

  return { ativa, registrar, irPara }
}

export interface SecaoDaNavegacao {
  id: string
  nome: string
  icone: LucideIcon
  contagem?: number
}

export function NavegacaoSecoes({ secoes, ativa, aoEscolher }: { secoes: readonly SecaoDaNavegacao[]; ativa: string; aoEscolher: (id: string) => void }) {
  return (
    <nav className="flex flex-col gap-2" data-testid="navegacao-secoes">
      {secoes.map(({ id, nome, icone: Icone, contagem }) => (
        <Tooltip key={id}>
          <TooltipTrigger asChild>
            <button
              type="button"
              aria-label={nome}
              data-secao-botao={id}
              data-ativa={id === ativa ? '' : undefined}
              onClick={() => aoEscolher(id)}
              className={juntarClasses(
                'relative flex size-9 items-center justify-center rounded-full border shadow-sm transition-colors focus:outline-none focus:ring-2 focus:ring-ring',
                id === ativa ? 'border-primary bg-primary text-primary-foreground' : 'bg-background text-muted-foreground hover:bg-muted',
              )}
            >
              <Icone className="size-4" aria-hidden />
            </button>
          </TooltipTrigger>
          <TooltipContent side="left">
            {nome}
            {contagem !== undefined ? ` (${contagem})` : ''}
          </TooltipContent>
        </Tooltip>
      ))}
    </nav>
  )
}
