// The web view's own shortcuts (reload, view source, print, find, zoom, history,
// developer tools…) would let an operator leave the sale or break the screen; they are
// cancelled before any screen sees the key, while the screens still receive it and use
// the same keys for their own shortcuts.

export interface TeclaPressionada {
  key: string
  ctrlKey?: boolean
  metaKey?: boolean
  shiftKey?: boolean
  altKey?: boolean
}

const funcoesBloqueadas = new Set(['F3', 'F5', 'F7', 'F10', 'F11', 'F12'])
const comComandoEShift = new Set(['i', 'j', 'c'])
const comComando = new Set(['r', 'u', 's', 'p', 'o', 'w', 'n', 't', 'f', 'g'])

/** Whether the web view's default action for this key press is cancelled. */
export function teclaBloqueada(e: TeclaPressionada): boolean {
  const comando = !!(e.ctrlKey || e.metaKey)
  const tecla = e.key
  if (funcoesBloqueadas.has(tecla)) return !(tecla === 'F12' && comando && e.shiftKey)
  if (e.altKey && (tecla === 'ArrowLeft' || tecla === 'ArrowRight')) return true
  if (!comando) return false
  const letra = tecla.length === 1 ? tecla.toLowerCase() : ''
  if (e.shiftKey && comComandoEShift.has(letra)) return true
  return comComando.has(letra)
}

/** Zoom keys: command with "+", "-", "=" or "0". */
export function teclaDeZoom(e: TeclaPressionada): boolean {
  return !!(e.ctrlKey || e.metaKey) && ['+', '-', '=', '0'].includes(e.key)
}

/** The key that opens the SQL console on every screen. */
export function teclaDoConsoleSql(e: TeclaPressionada): boolean {
  return e.key === 'F12' && !!(e.ctrlKey || e.metaKey) && !!e.shiftKey
}

/**
 * Shared by list and grid keyboards: Enter not yet handled is marked handled and runs
 * `acao`. Answers whether it ran.
 */
export function tratarEnter(evento: Pick<KeyboardEvent, 'key' | 'defaultPrevented' | 'preventDefault'>, acao: () => void): boolean {
  if (evento.key !== 'Enter' || evento.defaultPrevented) return false
  evento.preventDefault()
  acao()
  return true
}

function semModificadores(e: KeyboardEvent): boolean {
  return !e.ctrlKey && !e.metaKey && !e.altKey && !e.shiftKey
}

let instalada = false

/**
 * Installs the key policy, the context-menu and zoom blocks and the Enter-on-button rule
 * on the document, once per run.
 */
export function instalarPoliticaDeTeclas(doc: Document = document): void {
  if (instalada) return
  instalada = true
  const janela = doc.defaultView ?? window
  janela.addEventListener(
    'keydown',
    (e) => {
      if (teclaBloqueada(e) || teclaDeZoom(e)) e.preventDefault()
    },
    { capture: true },
  )
  doc.addEventListener('contextmenu', (e) => e.preventDefault(), { capture: true })
  janela.addEventListener(
    'wheel',
    (e) => {
      if (e.ctrlKey) e.preventDefault()
    },
    { capture: true, passive: false },
  )
  // Bubble phase: a screen that handled Enter itself has cancelled it by now.
  doc.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.defaultPrevented || !semModificadores(e) || e.isComposing) return
    const alvo = doc.activeElement
    if (!(alvo instanceof HTMLButtonElement) || alvo.disabled) return
    e.preventDefault()
    alvo.click()
  })
}
