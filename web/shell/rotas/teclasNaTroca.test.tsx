// @vitest-environment jsdom
// Keys pressed while the next screen's script is still loading reach that screen once it
// shows, in order: its own key handlers hear them, and characters land in its focused field.
import { createMemoryHistory, createRootRoute, createRoute, createRouter, lazyRouteComponent, Outlet, RouterProvider } from '@tanstack/react-router'
import { cleanup, fireEvent, render, screen } from '@testing-library/react'
import { useEffect, useState } from 'react'
import { afterEach, describe, expect, it } from 'vitest'
import { ate } from '../../testes/espera'
import { segurarTeclasNaTroca } from './teclasNaTroca'

let ouvidas: string[] = []
function TelaB() {
  const [texto, setTexto] = useState('')
  useEffect(() => {
    const ouvir = (e: KeyboardEvent) => ouvidas.push(e.key)
    window.addEventListener('keydown', ouvir)
    return () => window.removeEventListener('keydown', ouvir)
  }, [])
  return <input data-testid="campo-b" autoFocus value={texto} onChange={(e) => setTexto(e.target.value)} />
}

function montar() {
  let chegar: (m: { TelaB: typeof TelaB }) => void = () => {}
  const carregando = new Promise<{ TelaB: typeof TelaB }>((r) => (chegar = r))
  const raiz = createRootRoute({ component: Outlet })
  const roteador = createRouter({
    routeTree: raiz.addChildren([
      createRoute({ getParentRoute: () => raiz, path: '/', component: () => <p>casa</p> }),
      createRoute({ getParentRoute: () => raiz, path: '/devolucao', component: lazyRouteComponent(() => carregando, 'TelaB') }),
    ]),
    history: createMemoryHistory({ initialEntries: ['/'] }),
  })
  const desfazer = segurarTeclasNaTroca(roteador)
  render(<RouterProvider router={roteador} />)
  return { roteador, chegar: () => chegar({ TelaB }), desfazer }
}

const teclar = (key: string) => fireEvent.keyDown(document.activeElement ?? document.body, { key })

afterEach(() => {
  cleanup()
  ouvidas = []
})

describe('keys pressed as the screen changes', () => {
  it('reach the new screen once it shows: its handlers hear them, characters go into its field', async () => {
    const { roteador, chegar, desfazer } = montar()
    await screen.findByText('casa')
    void roteador.navigate({ to: '/devolucao' })
    for (const k of ['Escape', '1', '2', 'F5']) teclar(k)
    expect(ouvidas).toEqual([])
    chegar()
    await ate(() => ouvidas.length === 4)
    expect(ouvidas).toEqual(['Escape', '1', '2', 'F5'])
    expect((screen.getByTestId('campo-b') as HTMLInputElement).value).toBe('12')
    // once shown, keys go straight to it
    teclar('Enter')
    expect(ouvidas.at(-1)).toBe('Enter')
    desfazer()
  })

  it('a change of the search alone holds nothing', async () => {
    const { roteador, chegar, desfazer } = montar()
    chegar()
    await roteador.navigate({ to: '/devolucao' })
    await screen.findByTestId('campo-b')
    // the move to the list holds until its first frame is out
    teclar('Tab')
    await ate(() => ouvidas.includes('Tab'))
    ouvidas = []
    roteador.history.push('/devolucao?q=1')
    teclar('Escape')
    expect(ouvidas).toEqual(['Escape'])
    desfazer()
  })
})
