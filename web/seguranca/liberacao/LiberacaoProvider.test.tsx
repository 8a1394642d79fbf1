// @vitest-environment jsdom
// The provider's own rules, without a database: a permission read that fails opens the
// supervisor dialog instead of releasing, and the hook refuses to run outside it.
import { act, render, renderHook, screen } from '@testing-library/react'
import type { ReactNode } from 'react'
import { expect, it } from 'vitest'
import { iniciarTraducoes } from '../../shell/i18n'
import { sessao } from '../sessao'
import { LiberacaoProvider, useLiberacao, type Liberacao } from './LiberacaoProvider'

// The dialog comes after host round trips, which a loaded machine slows well past the default second.
const ESPERA_DE_TELA = 15000

iniciarTraducoes()

it('outside the provider the hook fails with its text', () => {
  expect(() => renderHook(() => useLiberacao())).toThrow('useLiberacao fora do LiberacaoProvider.')
})

it('a failing permission read asks the supervisor; a request meanwhile answers null', async () => {
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'x', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 2, nivelNome: null, idioma: null, avatarUrl: null })
  let api: Liberacao | null = null
  function Sonda() {
    api = useLiberacao()
    return null
  }
  render(<Sonda />, { wrapper: ({ children }: { children: ReactNode }) => <LiberacaoProvider>{children}</LiberacaoProvider> })
  let primeiro: Promise<unknown> = Promise.resolve()
  await act(async () => {
    // outside the program the database cannot be read at all
    primeiro = api!.pedir({ tipo: 'inutilizarVenda' })
    await new Promise((r) => setTimeout(r, 20))
  })
  expect(await screen.findByTestId('modal-liberacao', {}, { timeout: ESPERA_DE_TELA })).toBeTruthy()
  expect(screen.getByText('Inutilizar a venda em andamento')).toBeTruthy()
  await expect(api!.pedir({ tipo: 'removerItem', item: 'Queijo' })).resolves.toBeNull()
  await act(async () => screen.getByTestId('liberacao-cancelar').click())
  await expect(primeiro).resolves.toBeNull()
  sessao.limpar()
})
