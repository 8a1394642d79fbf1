// @vitest-environment jsdom
// The screens' hook follows the sign-in marker: written at sign-in, gone at logout.
import { act, renderHook } from '@testing-library/react'
import { afterEach, expect, it } from 'vitest'
import { sessao } from './sessao'
import { useAuth } from './useAuth'

afterEach(() => localStorage.clear())

it('re-renders on login and logout; logout also closes the session', () => {
  const { result } = renderHook(() => useAuth())
  expect(result.current).toMatchObject({ session: null, isAuthenticated: false })
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'x', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 2, nivelNome: null, idioma: null, avatarUrl: null })
  act(() => {
    result.current.login('demo@zelvor.dev', 'Demo')
  })
  expect(result.current).toMatchObject({ session: { name: 'Demo', user: 'demo@zelvor.dev' }, isAuthenticated: true })
  const antes = result.current.session
  act(() => {})
  expect(result.current.session).toBe(antes)
  act(() => result.current.logout())
  expect(result.current).toMatchObject({ session: null, isAuthenticated: false })
  expect(sessao.obter()).toBeNull()
  expect(localStorage.getItem('zelvor.auth')).toBeNull()
})
