// Navigation from the frame's menus and the bell: the reached screen replaces the current
// history entry unless the current screen is the home or the login, so Back from it
// returns to the home.
import { useNavigate, useRouterState } from '@tanstack/react-router'
import { useCallback } from 'react'

export function substituiAoNavegar(atual: string): boolean {
  return atual !== '/' && atual !== '/login'
}

export function useIrPara(): (destino: string, busca?: Record<string, unknown>) => void {
  const navegar = useNavigate()
  const atual = useRouterState({ select: (s) => s.location.pathname })
  return useCallback(
    (destino, busca) => void navegar({ to: destino as never, search: busca as never, replace: substituiAoNavegar(atual) }),
    [navegar, atual],
  )
}
