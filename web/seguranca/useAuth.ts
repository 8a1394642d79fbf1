// The screens' view of the sign-in: the marker they read to know someone is signed in,
// and the logout that closes everything the session opened.
import { useSyncExternalStore } from 'react'
import { Observaveis } from '../shell/observaveis'
import { encerrarSessao, passoDaSessao } from './abrirSessao'
import { localAuth, type MarcaDeSessao } from './localAuth'
import { esquecerColaborador } from './useColaborador'
import { logger } from '../shell/logger'
import { textoDoErro } from '../dados/sql'

const observaveis = new Observaveis()
let lida: { bruto: string | null; marca: MarcaDeSessao | null } = { bruto: null, marca: null }

// The same object while the stored marker is unchanged, as the external-store hook needs.
function marcaAtual(): MarcaDeSessao | null {
  const marca = localAuth.getSession()
  const bruto = marca ? JSON.stringify(marca) : null
  if (bruto !== lida.bruto) lida = { bruto, marca }
  return lida.marca
}

export const auth = {
  login(user: string, name: string): MarcaDeSessao {
    const marca = localAuth.login(user, name)
    observaveis.notificar()
    return marca
  },

  logout(): void {
    encerrarSessao()
    esquecerColaborador()
    try {
      passoDaSessao('limparConsultas')?.()
    } catch (e) {
      void logger.general('useAuth.logout', textoDoErro(e))
    }
    localAuth.logout()
    observaveis.notificar()
  },

  /** The bootstrap removes a marker left by an earlier run: every start begins signed out. */
  esquecerMarca(): void {
    localAuth.logout()
    observaveis.notificar()
  },

  subscribe(fn: () => void): () => void {
    return observaveis.subscribe(fn)
  },

  marca: marcaAtual,
}

export interface EstadoAuth {
  session: MarcaDeSessao | null
  isAuthenticated: boolean
  login(user: string, name: string): MarcaDeSessao
  logout(): void
}

export function useAuth(): EstadoAuth {
  const session = useSyncExternalStore(auth.subscribe, marcaAtual, marcaAtual)
  return { session, isAuthenticated: session !== null, login: auth.login, logout: auth.logout }
}
