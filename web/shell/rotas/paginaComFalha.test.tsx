// A screen that throws while rendering, and what escapes every handler of the page, over
// the real host's log files: the failed-page screen says so in the interface's words and
// logs the error with its stack, "Tentar novamente" draws the screen again once it can;
// an uncaught error and an unawaited rejection each leave their line in the general log.
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { createMemoryHistory, createRootRoute, createRoute, createRouter, Outlet, RouterProvider } from '@tanstack/react-router'
import { cleanup, fireEvent, render } from '@testing-library/react'
import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import { ate } from '../../testes/espera'
import { ateComAct, usarDom, usarEventosDoDom } from '../../testes/domDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { registrarErrosGlobais } from '../errosGlobais'
import { iniciarTraducoes } from '../i18n'
import { dataDoLog } from '../logger'

const host = usarHostDeTeste()
const logGeral = () => {
  const arquivo = join(host.base, 'logs', dataDoLog(new Date()), 'geral.log')
  return existsSync(arquivo) ? readFileSync(arquivo, 'utf8') : ''
}
const porId = (id: string) => document.querySelector<HTMLElement>(`[data-testid="${id}"]`)

describe('the failed page and the page-wide loggers', () => {
  usarDom()
  usarEventosDoDom()
  beforeAll(() => void iniciarTraducoes())
  afterEach(() => cleanup())

  it('a screen that throws shows the failed page and logs its stack; Tentar novamente draws it again', async () => {
    // the UI kit's primitives decide at load whether there is a document: load them after the DOM is up
    const { PaginaComFalha } = await import('./paginas')
    const falha = { ativa: true }
    function TelaQueQuebra() {
      if (falha.ativa) throw new Error('leitura do caixa quebrou')
      return <p data-testid="tela-de-volta">de volta</p>
    }
    const raiz = createRootRoute({ component: () => <Outlet />, errorComponent: PaginaComFalha })
    const router = createRouter({
      routeTree: raiz.addChildren([createRoute({ getParentRoute: () => raiz, path: '/', component: TelaQueQuebra })]),
      history: createMemoryHistory({ initialEntries: ['/'] }),
    })
    const erros = console.error
    console.error = () => {}
    try {
      render(<RouterProvider router={router} />)
      await ateComAct(() => porId('pagina-falhou') !== null)
    } finally {
      console.error = erros
    }
    expect(porId('pagina-falhou')!.textContent).toBe('Esta página não carregou')
    expect(document.body.textContent).toContain('Algo deu errado. Tente recarregar ou volte ao início.')
    expect(porId('voltar-inicio')!.textContent).toBe('Voltar ao início')
    await ate(() => logGeral().includes('| ErrorBoundary | leitura do caixa quebrou'))
    // the stack comes after the message, so support sees where it broke
    expect(logGeral()).toMatch(/ErrorBoundary \| leitura do caixa quebrou\nError: leitura do caixa quebrou\n\s+at TelaQueQuebra /)

    falha.ativa = false
    fireEvent.click(porId('tentar-novamente')!)
    await ateComAct(() => porId('tela-de-volta') !== null)
    expect(porId('pagina-falhou')).toBeNull()
  })

  it('an uncaught error and an unawaited rejection are each logged with their stack', async () => {
    const parar = registrarErrosGlobais(window)
    try {
      const erro = new Error('clique sem dono')
      window.dispatchEvent(new window.ErrorEvent('error', { message: 'Uncaught Error: clique sem dono', error: erro }))
      const recusa = new window.Event('unhandledrejection') as Event & { reason?: unknown }
      recusa.reason = new Error('promessa esquecida')
      window.dispatchEvent(recusa)
      const texto = new window.Event('unhandledrejection') as Event & { reason?: unknown }
      texto.reason = 'só um texto'
      window.dispatchEvent(texto)
      // each line is its own host call, and a short one can be written before a longer one
      // that came first: wait for all three
      const linhas = [
        /\| window\.onerror \| Uncaught Error: clique sem dono\nError: clique sem dono\n/,
        /\| unhandledrejection \| promessa esquecida\nError: promessa esquecida\n/,
        /\| unhandledrejection \| só um texto/,
      ]
      await ate(() => linhas.every((l) => l.test(logGeral())))
      const log = logGeral()
      for (const l of linhas) expect(log).toMatch(l)
    } finally {
      parar()
    }
    // once removed, nothing more is written
    const antes = logGeral()
    window.dispatchEvent(new window.ErrorEvent('error', { message: 'depois de remover', error: new Error('depois de remover') }))
    await new Promise((ok) => setTimeout(ok, 300))
    expect(logGeral()).toBe(antes)
  })
})
