// The bell's seam: a store registered while the hook is already showing is followed (its
// state, its changes and its first load); signing out clears it.
import { act, renderHook } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { Observaveis } from '../observaveis'
import { usarDom } from '../../testes/domDeTeste'
import { auth } from '../../seguranca/useAuth'
import { definirNotificacaoStore, useNotificacoes, type EstadoNotificacoes } from './notificacoes'

function storeDeTeste() {
  const o = new Observaveis()
  let atual: EstadoNotificacoes = { itens: [], naoLidas: 0, carregando: true }
  const chamadas: string[] = []
  return {
    chamadas,
    mudar(e: EstadoNotificacoes) {
      atual = e
      o.notificar()
    },
    store: {
      estado: () => atual,
      observar: (fn: () => void) => o.subscribe(fn),
      recarregar: async () => void chamadas.push('recarregar'),
      garantirCarga: () => void chamadas.push('garantirCarga'),
      abrir: async () => null,
      limpar: () => void chamadas.push('limpar'),
    },
  }
}

describe('useNotificacoes', () => {
  usarDom()

  it('segue o store registrado depois, carrega com sessão e limpa sem ela', () => {
    auth.login('caixa@zelvor.dev', 'Caixa')
    const { result } = renderHook(() => useNotificacoes())
    expect(result.current).toMatchObject({ naoLidas: 0, carregando: false, itens: [] })
    const s = storeDeTeste()
    act(() => definirNotificacaoStore(s.store))
    expect(result.current.carregando).toBe(true)
    expect(s.chamadas).toEqual(['garantirCarga'])
    act(() => s.mudar({ itens: [{ id: 1, assunto: 'a' }], naoLidas: 150, carregando: false }))
    expect(result.current.naoLidas).toBe(150)
    act(() => auth.esquecerMarca())
    expect(s.chamadas).toEqual(['garantirCarga', 'limpar'])
    act(() => definirNotificacaoStore(null))
    expect(result.current.naoLidas).toBe(0)
  })
})
