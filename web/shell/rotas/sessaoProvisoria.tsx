// Until the frame of the signed-in screens exists, a screen after sign-in sends an
// operator who is not signed in to the login screen by the sign-in marker alone.
import { Navigate } from '@tanstack/react-router'
import type { ReactNode } from 'react'

export const chaveMarcadorSessao = 'zelvor.auth'

function marcadorPresente(): boolean {
  try {
    return localStorage.getItem(chaveMarcadorSessao) !== null
  } catch {
    return false
  }
}

export function ExigeSessao({ children }: { children: ReactNode }) {
  if (!marcadorPresente()) return <Navigate to="/login" replace />
  return <>{children}</>
}
