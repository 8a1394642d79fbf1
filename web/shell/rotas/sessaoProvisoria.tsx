// Until the frame of the signed-in screens exists, a screen after sign-in sends an
// operator who is not signed in to the login screen.
import { Navigate } from '@tanstack/react-router'
import type { ReactNode } from 'react'
import { useAuth } from '../../seguranca/useAuth'

export function ExigeSessao({ children }: { children: ReactNode }) {
  const { isAuthenticated } = useAuth()
  if (!isAuthenticated) return <Navigate to="/login" replace />
  return <>{children}</>
}
