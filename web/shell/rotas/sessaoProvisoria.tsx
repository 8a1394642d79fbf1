// A screen after sign-in sends an operator who is not signed in to the login screen.
// Put around a lazily loaded screen, it does so before that screen's script is fetched:
// every start of the program opens "/" signed out, and the home screen is large.
import { Navigate } from '@tanstack/react-router'
import type { ReactNode } from 'react'
import { useAuth } from '../../seguranca/useAuth'

export function ExigeSessao({ children }: { children: ReactNode }) {
  const { isAuthenticated } = useAuth()
  if (!isAuthenticated) return <Navigate to="/login" replace />
  return <>{children}</>
}
