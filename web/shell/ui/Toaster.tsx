// The one toast area of the application, coloured by kind, at the bottom right above the
// footers. The top right holds what a toast must not hide: the frame's bell and user menu,
// the home's synchronisation box with its Online/Off-line badge right below the header,
// and the product's name over the login form; the bottom right holds only the footers'
// version line, which the offset clears. A screen whose bottom band the cashier types into
// or reads (the sale's scanner line, the closing's buttons) marks it with
// `useFaixaSobOsAvisos` while it is mounted, and the area rises above the band marked
// last. A success dismisses the error toasts still showing: the retry that worked answers
// the failure before it.
import { useCallback, useSyncExternalStore } from 'react'
import { Toaster as Sonner, toast as sonner } from 'sonner'

/** Clear of the home's 28-pixel footer and of the login's footer line (24 pixels up, 16 high). */
export const margemDosAvisos = { bottom: 56, right: 16 } as const

/** The room between a marked band and the lowest toast. */
const folgaSobreAFaixa = 8

const erros = new Set<string | number>()

const error: typeof sonner.error = (mensagem, dados) => {
  const id = sonner.error(mensagem, dados)
  erros.add(id)
  return id
}

const success: typeof sonner.success = (mensagem, dados) => {
  for (const id of erros) sonner.dismiss(id)
  erros.clear()
  return sonner.success(mensagem, dados)
}

export const toast: typeof sonner = Object.assign((...args: Parameters<typeof sonner>) => sonner(...args), sonner, { error, success })

// Each marked band with its reach: from its top edge to the window's bottom.
const faixas = new Map<HTMLElement, number>()
const ouvintes = new Set<() => void>()
let fundo: number = margemDosAvisos.bottom

// The band marked last is the one on top (the closing drawn over the sale screen's band).
function recalcular() {
  const alcances = [...faixas.values()]
  const ultimo = alcances.at(-1)
  const novo = ultimo === undefined ? margemDosAvisos.bottom : Math.max(margemDosAvisos.bottom, ultimo + folgaSobreAFaixa)
  if (novo === fundo) return
  fundo = novo
  for (const o of ouvintes) o()
}

function medir(el: HTMLElement) {
  faixas.set(el, Math.max(0, Math.ceil(window.innerHeight - el.getBoundingClientRect().top)))
  recalcular()
}

/**
 * A callback ref for a band at the bottom of the window that no toast may cover: while the
 * element is mounted the toast area sits above its top edge, following its height and the
 * window's.
 */
export function useFaixaSobOsAvisos(): (el: HTMLElement | null) => (() => void) | undefined {
  return useCallback((el: HTMLElement | null) => {
    if (!el) return undefined
    const aoMudar = () => medir(el)
    aoMudar()
    const observador = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(aoMudar)
    observador?.observe(el)
    window.addEventListener('resize', aoMudar)
    return () => {
      observador?.disconnect()
      window.removeEventListener('resize', aoMudar)
      faixas.delete(el)
      recalcular()
    }
  }, [])
}

function assinar(o: () => void) {
  ouvintes.add(o)
  return () => void ouvintes.delete(o)
}

/** How far above the window's bottom the lowest toast sits now. */
function useFundoDosAvisos(): number {
  return useSyncExternalStore(
    assinar,
    () => fundo,
    () => margemDosAvisos.bottom,
  )
}

export function Toaster() {
  const bottom = useFundoDosAvisos()
  return <Sonner position="bottom-right" offset={{ ...margemDosAvisos, bottom }} richColors closeButton />
}
