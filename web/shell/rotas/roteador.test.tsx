// @vitest-environment jsdom
// The first path of every start is "/", signed out: it must reach the login screen
// without fetching the home screen's script, which is the largest of the program.
import { createMemoryHistory, createRouter, RouterProvider } from '@tanstack/react-router'
import { QueryClient } from '@tanstack/react-query'
import { cleanup, render, screen } from '@testing-library/react'
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { iniciarTraducoes } from '../i18n'
import { ate } from '../../testes/espera'

const carregados = vi.hoisted(() => new Set<string>())
vi.mock('../quadro/TelaInicio', () => {
  carregados.add('inicio')
  return { TelaInicio: () => <p>tela inicial</p> }
})
vi.mock('../../seguranca/TelaLogin', () => {
  carregados.add('login')
  return { TelaLogin: () => <p>tela de login</p> }
})
const sessao = vi.hoisted(() => ({ aberta: false }))
vi.mock('../../seguranca/useAuth', async (original) => {
  const real = await original<typeof import('../../seguranca/useAuth')>()
  return { ...real, useAuth: () => ({ ...real.useAuth(), isAuthenticated: sessao.aberta }) }
})

const { arvoreDeRotas } = await import('./roteador')

function abrir(caminho: string) {
  const roteador = createRouter({
    routeTree: arvoreDeRotas,
    history: createMemoryHistory({ initialEntries: [caminho] }),
    context: { queryClient: new QueryClient() },
  })
  render(<RouterProvider router={roteador} />)
  return roteador
}

beforeAll(() => iniciarTraducoes())
afterEach(() => {
  cleanup()
  carregados.clear()
})

describe('"/" at the start of the program', () => {
  it('signed out, goes to /login and never loads the home screen', async () => {
    sessao.aberta = false
    const roteador = abrir('/')
    await ate(() => screen.queryByText('tela de login') !== null)
    expect(roteador.state.location.pathname).toBe('/login')
    expect(carregados.has('inicio')).toBe(false)
  })

  it('signed in, loads and shows the home screen', async () => {
    sessao.aberta = true
    abrir('/')
    await ate(() => screen.queryByText('tela inicial') !== null)
    expect(carregados.has('inicio')).toBe(true)
  })
})
