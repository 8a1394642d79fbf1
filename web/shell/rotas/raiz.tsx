// The root of every screen: the providers around the current route, the toasts, the SQL
// console host and the question before the window closes.
import { QueryClientProvider, type QueryClient } from '@tanstack/react-query'
import { Outlet } from '@tanstack/react-router'
import { Suspense, useCallback, useEffect, useLayoutEffect, useRef, useState, type ComponentType, type ReactNode } from 'react'
import { useTraducao } from '../i18n'
import { janela } from '../janela'
import { teclaDoConsoleSql } from '../teclas'
import { eventoAbrirConsoleSql } from '../console/abrirConsoleSql'
import { ConfirmDialog, ESPERA_DICA_MS, Toaster, TooltipProvider } from '../ui'
import { consoleSql as ConsoleSql } from './telas'
import { LiberacaoProvider } from '../../seguranca/liberacao'
import { ReferenciaProvider } from '../../venda/checkout/ReferenciaProvider'

export interface ContextoDoRoteador {
  queryClient: QueryClient
}

/**
 * Providers around every screen, from the outside in, after the query cache and the
 * tooltips. A context that every screen needs (supervisor authorisation, product
 * reference) adds its provider here.
 */
export const provedoresDaRaiz: ComponentType<{ children: ReactNode }>[] = [LiberacaoProvider, ReferenciaProvider]

function ComProvedores({ children }: { children: ReactNode }) {
  return provedoresDaRaiz.reduceRight<ReactNode>((dentro, Provedor) => <Provedor>{dentro}</Provedor>, children)
}

function HostDoConsoleSql() {
  const [aberto, setAberto] = useState(false)
  useLayoutEffect(() => {
    const abrir = () => setAberto(true)
    const tecla = (e: KeyboardEvent) => {
      if (!teclaDoConsoleSql(e)) return
      e.preventDefault()
      abrir()
    }
    window.addEventListener('keydown', tecla, { capture: true })
    window.addEventListener(eventoAbrirConsoleSql, abrir)
    return () => {
      window.removeEventListener('keydown', tecla, { capture: true })
      window.removeEventListener(eventoAbrirConsoleSql, abrir)
    }
  }, [])
  if (!aberto) return null
  return (
    <Suspense fallback={null}>
      <ConsoleSql aoFechar={() => setAberto(false)} />
    </Suspense>
  )
}

// A second close request while the question is open refuses the first and waits for
// the answer to the same, still open, question.
function ConfirmacaoDeSaida() {
  const { t } = useTraducao()
  const [aberta, setAberta] = useState(false)
  const pendente = useRef<((sim: boolean) => void) | null>(null)

  const perguntar = useCallback(
    () =>
      new Promise<boolean>((resolver) => {
        pendente.current?.(false)
        pendente.current = resolver
        setAberta(true)
      }),
    [],
  )
  useEffect(() => janela.aoTentarFechar(perguntar), [perguntar])

  const responder = (sim: boolean) => {
    const r = pendente.current
    pendente.current = null
    setAberta(false)
    r?.(sim)
  }
  return (
    <ConfirmDialog
      aberta={aberta}
      perigoso
      titulo={t('confirm.exitTitle')}
      descricao={t('confirm.exitDesc')}
      aoResponder={responder}
    />
  )
}

export function Raiz({ queryClient }: ContextoDoRoteador) {
  return (
    <QueryClientProvider client={queryClient}>
      <TooltipProvider delayDuration={ESPERA_DICA_MS}>
        <ComProvedores>
          <Outlet />
        </ComProvedores>
        <Toaster />
        <HostDoConsoleSql />
        <ConfirmacaoDeSaida />
      </TooltipProvider>
    </QueryClientProvider>
  )
}
