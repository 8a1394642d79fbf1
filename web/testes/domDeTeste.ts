// A DOM for a test file that also runs Node-side services (the simulator, the test
// host): the jsdom environment would replace Node's URL and module loading under them,
// so here jsdom only adds what Node lacks (window, document, elements, observers).
import { act } from '@testing-library/react'
import { JSDOM } from 'jsdom'
import { afterAll, beforeAll } from 'vitest'

export function usarDom(): void {
  const postos: string[] = []
  let dom: JSDOM | undefined
  beforeAll(() => {
    dom = new JSDOM('<!doctype html><html><body></body></html>', { url: 'http://localhost/', pretendToBeVisual: true })
    const janela = dom.window as unknown as Record<string, unknown>
    const global = globalThis as Record<string, unknown>
    for (const chave of Object.getOwnPropertyNames(janela)) {
      // Node's own network clients stay: socket.io and fetch must not go through the page's.
      if (chave in global || chave.startsWith('_') || chave === 'WebSocket' || chave === 'XMLHttpRequest') continue
      global[chave] = janela[chave]
      postos.push(chave)
    }
    global.window = dom.window
    global.document = dom.window.document
    global.IS_REACT_ACT_ENVIRONMENT = true
    postos.push('window', 'document', 'IS_REACT_ACT_ENVIRONMENT')
  })
  afterAll(() => {
    const global = globalThis as Record<string, unknown>
    for (const chave of postos) delete global[chave]
    dom?.window.close()
  })
}

/** Polls inside React's `act`, so effects and state updates of rendered hooks are flushed;
 * `setImmediate` lets real I/O run even while `setTimeout` is faked. */
export async function ateComAct(cond: () => boolean, ms = 15000): Promise<void> {
  const limite = performance.now() + ms
  while (!cond()) {
    if (performance.now() > limite) throw new Error('condição não chegou')
    await act(() => new Promise<void>((ok) => setImmediate(ok)))
  }
}

/** For components whose primitives dispatch their own events on DOM nodes: inside the file,
 * `Event` and `CustomEvent` are the DOM's, Node's own are put back after it. Call after
 * `usarDom()`. */
export function usarEventosDoDom(): void {
  const deNode: Record<string, unknown> = {}
  beforeAll(() => {
    const g = globalThis as Record<string, unknown>
    for (const nome of ['Event', 'CustomEvent']) {
      deNode[nome] = g[nome]
      g[nome] = (window as unknown as Record<string, unknown>)[nome]
    }
  })
  afterAll(() => {
    Object.assign(globalThis, deNode)
  })
}
