// Focus movement and overlay detection shared by the keyboard hooks and the inputs.
// Overlays (menus, dialogs, list boxes, floating content) are portalled to the end of
// the body, so document order is stacking order: what comes later lies above.

export const marcaFocoInicial = 'data-foco-inicial'
export const marcaCamadaAcima = 'data-camada-acima'
export const marcaOpcaoCombo = 'data-opcao-combo'
export const marcaPresetPeriodo = 'data-preset-periodo'

const seletorFocavel =
  'input:not([type="hidden"]), select, textarea, button, a[href], [tabindex]:not([tabindex="-1"])'

const tiposComSelecao = new Set(['text', 'number', 'tel', 'email', 'search'])

function desabilitado(el: Element): boolean {
  return (el as HTMLInputElement).disabled === true || el.getAttribute('aria-disabled') === 'true'
}

/** The focusable elements of the container, in document order. */
export function focaveis(container: ParentNode): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(seletorFocavel)).filter((el) => {
    if (desabilitado(el)) return false
    if (el.getAttribute('aria-hidden') === 'true') return false
    if (el.tabIndex === -1) return false
    const r = el.getBoundingClientRect()
    return r.width > 0 || r.height > 0
  })
}

function focar(el: HTMLElement): void {
  el.focus()
  if (el instanceof HTMLInputElement && tiposComSelecao.has(el.type)) {
    try {
      el.select()
    } catch {
      // number inputs of some engines refuse selection; the focus is what matters
    }
  }
}

function primeiroDepois(container: ParentNode, el: Element): HTMLElement | undefined {
  return focaveis(container).find(
    (x) => x !== el && !el.contains(x) && (el.compareDocumentPosition(x) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0,
  )
}

/** Focuses the focusable element after `el`; answers whether the focus moved. */
export function focarProximo(container: ParentNode, el: Element): boolean {
  const lista = focaveis(container)
  const i = lista.indexOf(el as HTMLElement)
  const proximo =
    i >= 0 ? lista[i + 1] : lista.find((x) => (el.compareDocumentPosition(x) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0)
  if (!proximo) return false
  focar(proximo)
  return document.activeElement === proximo
}

/** Focuses the first focusable element after `el` and outside it (a whole group is skipped). */
export function focarDepoisDe(container: ParentNode, el: Element): boolean {
  const proximo = primeiroDepois(container, el)
  if (!proximo) return false
  focar(proximo)
  return document.activeElement === proximo
}

function semModificadores(e: KeyboardEvent | React.KeyboardEvent): boolean {
  return !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey
}

type EventoDeTecla = KeyboardEvent | React.KeyboardEvent

function containerDo(e: EventoDeTecla): Element | null {
  return (e.currentTarget as Element | null) ?? null
}

/** Arrow keys move among the enabled elements matching `seletor`, without wrapping. */
export function navegarSetas(e: EventoDeTecla, seletor: string, orientacao: 'vertical' | 'horizontal' = 'vertical'): boolean {
  const [antes, depois] = orientacao === 'vertical' ? ['ArrowUp', 'ArrowDown'] : ['ArrowLeft', 'ArrowRight']
  if ((e.key !== antes && e.key !== depois) || !semModificadores(e)) return false
  const container = containerDo(e)
  if (!container) return false
  const itens = Array.from(container.querySelectorAll<HTMLElement>(seletor)).filter((x) => !desabilitado(x))
  const alvo = e.target as Element
  const atual = itens.findIndex((x) => x === alvo || x.contains(alvo))
  let destino: number
  if (atual < 0) destino = e.key === depois ? 0 : -1
  else destino = e.key === depois ? Math.min(atual + 1, itens.length - 1) : Math.max(atual - 1, 0)
  e.preventDefault()
  if (destino < 0 || destino === atual || !itens[destino]) return false
  itens[destino].focus()
  itens[destino].scrollIntoView?.({ block: 'nearest', inline: 'nearest' })
  return true
}

/** ArrowDown from the container's search box (closed, not an option) goes to the first option. */
export function descerParaOpcoes(e: EventoDeTecla, seletor: string): boolean {
  if (e.key !== 'ArrowDown' || !semModificadores(e)) return false
  const alvo = e.target as HTMLElement
  if (!(alvo instanceof HTMLInputElement) || alvo.matches(seletor)) return false
  if (alvo.getAttribute('aria-expanded') === 'true') return false
  const container = containerDo(e)
  const primeira = Array.from(container?.querySelectorAll<HTMLElement>(seletor) ?? []).find((x) => !desabilitado(x))
  if (!primeira) return false
  e.preventDefault()
  primeira.focus()
  return true
}

/** Enter on an enabled element matching `seletor` clicks it. */
export function enterClica(e: EventoDeTecla, seletor: string): boolean {
  if (e.key !== 'Enter' || !semModificadores(e)) return false
  const alvo = e.target as HTMLElement
  if (!alvo.matches?.(seletor) || desabilitado(alvo)) return false
  e.preventDefault()
  alvo.click()
  return true
}

const seletorOverlay =
  '[role="menu"], [role="dialog"], [role="alertdialog"], [role="listbox"], [data-radix-popper-content-wrapper]'

// A tooltip floats in a popper like a popover, but it takes no keys and opens by itself when
// its trigger gets the focus: counted as a layer, it would swallow F6, Esc and the F-keys of
// whatever screen or dialog holds the focused switch or button.
const eDica = (el: HTMLElement) => el.matches('[data-radix-popper-content-wrapper]') && el.querySelector('[role="tooltip"]') !== null

function overlaysAbertos(): HTMLElement[] {
  if (typeof document === 'undefined') return []
  return Array.from(document.querySelectorAll<HTMLElement>(seletorOverlay)).filter(
    (el) => el.getAttribute('data-state') !== 'closed' && !el.hidden && !eDica(el),
  )
}

/** Whether any menu, dialog, list box or popover is open anywhere (tooltips are no layer). */
export function overlayAberto(): boolean {
  return overlaysAbertos().length > 0
}

/** Whether an open overlay lies above the layer that holds `el`. */
export function overlayAcimaDe(el: Element): boolean {
  const abertos = overlaysAbertos()
  let ultimoQueContem = -1
  abertos.forEach((o, i) => {
    if (o.contains(el)) ultimoQueContem = i
  })
  return abertos.slice(ultimoQueContem + 1).some((o) => !o.contains(el))
}

/** Whether an element marked to stand above the dialogs is present. */
export function camadaAcimaPresente(): boolean {
  return typeof document !== 'undefined' && document.querySelector(`[${marcaCamadaAcima}]`) !== null
}
