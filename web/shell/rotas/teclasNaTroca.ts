// Keys pressed while the next screen is still loading (its script, its first render) were
// lost: the screen being left no longer answers them and the new one has not registered its
// own handlers yet, so an Esc pressed right after F2 left the operator on the returns list,
// and the first characters of a scan typed as a screen opened went nowhere. From the start
// of a move to another screen until that screen has rendered, key presses are held, and then
// handed to it in order: the same key again, and a character the screen does not take
// itself is typed into the field that has the focus by then.
import type { AnyRouter } from '@tanstack/react-router'

/** The longest a move may hold keys: a screen that never renders gives them back. */
export const ESPERA_MAXIMA_MS = 3000

type Tecla = Pick<KeyboardEvent, 'key' | 'code' | 'location' | 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey' | 'repeat'>

function campoDeTexto(el: Element | null): el is HTMLInputElement | HTMLTextAreaElement {
  if (el instanceof HTMLTextAreaElement) return !el.readOnly && !el.disabled
  // the kinds with a caret to type at (an e-mail or number field has none)
  return el instanceof HTMLInputElement && !el.readOnly && !el.disabled && ['', 'text', 'search', 'tel', 'url', 'password'].includes(el.type)
}

function digitar(campo: HTMLInputElement | HTMLTextAreaElement, texto: string): void {
  campo.setRangeText(texto, campo.selectionStart ?? campo.value.length, campo.selectionEnd ?? campo.value.length, 'end')
  campo.dispatchEvent(new InputEvent('input', { bubbles: true, data: texto, inputType: 'insertText' }))
}

function entregar(doc: Document, t: Tecla, repetidas: WeakSet<Event>): void {
  const alvo = doc.activeElement ?? doc.body
  const evento = new KeyboardEvent('keydown', { ...t, bubbles: true, cancelable: true, composed: true })
  repetidas.add(evento)
  alvo.dispatchEvent(evento)
  if (evento.defaultPrevented || t.key.length !== 1 || t.ctrlKey || t.altKey || t.metaKey) return
  const campo = doc.activeElement
  if (campoDeTexto(campo)) digitar(campo, t.key)
}

/** Holds the keys pressed during every move of `roteador` to another path; returns the undo. */
export function segurarTeclasNaTroca(roteador: AnyRouter, janela: Window = window): () => void {
  const doc = janela.document
  const repetidas = new WeakSet<Event>()
  let guardadas: Tecla[] | null = null
  let limite: ReturnType<typeof setTimeout> | undefined

  const entregarTodas = () => {
    if (!guardadas) return
    clearTimeout(limite)
    const fila = guardadas
    guardadas = null
    for (const t of fila) entregar(doc, t, repetidas)
  }
  const soltar = () => {
    // moved on again (a redirect) before this screen showed: the next one takes them
    if (roteador.state.status !== 'pending') entregarTodas()
  }
  // after the new screen's first frame, when its effects (and their key handlers) have run
  const soltarDepoisDoQuadro = () => {
    if (!guardadas) return
    janela.requestAnimationFrame(() => setTimeout(soltar, 0))
  }

  const aoTeclar = (e: KeyboardEvent) => {
    if (!guardadas || repetidas.has(e) || e.isComposing) return
    e.preventDefault()
    e.stopImmediatePropagation()
    guardadas.push({ key: e.key, code: e.code, location: e.location, ctrlKey: e.ctrlKey, shiftKey: e.shiftKey, altKey: e.altKey, metaKey: e.metaKey, repeat: e.repeat })
  }
  janela.addEventListener('keydown', aoTeclar, { capture: true })

  const desfazer = [
    roteador.subscribe('onBeforeNavigate', (e) => {
      if (!e.pathChanged) return
      guardadas ??= []
      clearTimeout(limite)
      limite = setTimeout(entregarTodas, ESPERA_MAXIMA_MS)
    }),
    roteador.subscribe('onResolved', soltarDepoisDoQuadro),
  ]
  return () => {
    janela.removeEventListener('keydown', aoTeclar, { capture: true })
    clearTimeout(limite)
    guardadas = null
    for (const d of desfazer) d()
  }
}
