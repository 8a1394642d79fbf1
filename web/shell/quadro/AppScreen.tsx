// The frame of every screen after sign-in: no session sends the operator to the login
// screen; Back (the button or Esc) asks before leaving a screen that registered
// unfinished work, runs the screen's own leave, or goes back in the history.
import { Navigate, useRouter } from '@tanstack/react-router'
import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react'
import { useAuth } from '../../seguranca/useAuth'
import { useTraducao } from '../i18n'
import { ConfirmDialog, overlayAberto, SoQuandoAberto } from '../ui'
import { AppHeader } from './AppHeader'

interface Saida {
  sair?: () => void
  comAlteracao: boolean
}

interface ContextoDoQuadro {
  registrar(s: Saida): () => void
  voltar(): void
}

const Quadro = createContext<ContextoDoQuadro | null>(null)

/**
 * A screen tells its frame how to leave and whether it holds unfinished work; answers
 * the frame's back action (or `sair` itself outside a frame).
 */
export function useSaidaDaTela(sair?: () => void, comAlteracao = false): () => void {
  const quadro = useContext(Quadro)
  const sairRef = useRef(sair)
  sairRef.current = sair
  const temSair = !!sair
  useEffect(() => {
    if (!quadro) return
    return quadro.registrar({ sair: temSair ? () => sairRef.current?.() : undefined, comAlteracao })
  }, [quadro, comAlteracao, temSair])
  return quadro ? quadro.voltar : () => sairRef.current?.()
}

export interface AppScreenProps {
  title: ReactNode
  subtitle?: ReactNode
  icon?: ReactNode
  children?: ReactNode
  /** Without a back button and without Esc (the home). */
  semVoltar?: boolean
  /** Replaces the user menu at the header's right end. */
  menu?: ReactNode
}

export function AppScreen({ title, subtitle, icon, children, semVoltar = false, menu }: AppScreenProps) {
  const { t } = useTraducao()
  const { isAuthenticated } = useAuth()
  const router = useRouter()
  const filha = useRef<Saida | null>(null)
  const [perguntando, setPerguntando] = useState(false)

  const sairPadrao = useCallback(() => {
    if (window.history.length > 1) router.history.back()
    else void router.navigate({ to: '/' })
  }, [router])

  const voltar = useCallback(() => {
    const f = filha.current
    if (!f) return sairPadrao()
    if (f.comAlteracao) return setPerguntando(true)
    if (f.sair) f.sair()
    else sairPadrao()
  }, [sairPadrao])

  const contexto = useRef<ContextoDoQuadro>({
    registrar(s) {
      filha.current = s
      return () => {
        if (filha.current === s) filha.current = null
      }
    },
    voltar: () => voltarRef.current(),
  })
  const voltarRef = useRef(voltar)
  voltarRef.current = voltar

  useLayoutEffect(() => {
    if (semVoltar) return
    // A dialog closes on the same Esc before the key bubbles back up, so whether a layer
    // was open is noted on the way down, before anything below handles the key.
    const comCamada = new WeakSet<Event>()
    const aoDescer = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && overlayAberto()) comCamada.add(e)
    }
    const aoSubir = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented || comCamada.has(e) || overlayAberto()) return
      e.preventDefault()
      voltarRef.current()
    }
    window.addEventListener('keydown', aoDescer, true)
    window.addEventListener('keydown', aoSubir)
    return () => {
      window.removeEventListener('keydown', aoDescer, true)
      window.removeEventListener('keydown', aoSubir)
    }
  }, [semVoltar])

  if (!isAuthenticated) return <Navigate to="/login" replace />

  return (
    <Quadro.Provider value={contexto.current}>
      <div className="flex h-screen flex-col bg-background" data-app-screen>
        <AppHeader titulo={title} rotulo={subtitle} icone={icon} aoVoltar={semVoltar ? undefined : voltar} menu={menu} />
        <main className="min-h-0 flex-1 overflow-auto">{children}</main>
      </div>
      <SoQuandoAberto aberto={perguntando}>
        <ConfirmDialog
          aberta={perguntando}
          perigoso
          titulo={t('quadro.sairSemConcluir')}
          descricao={t('quadro.sairSemConcluirTexto')}
          aoResponder={(sim) => {
            setPerguntando(false)
            if (!sim) return
            const f = filha.current
            if (f?.sair) f.sair()
            else sairPadrao()
          }}
        />
      </SoQuandoAberto>
    </Quadro.Provider>
  )
}
