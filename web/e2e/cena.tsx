// How the test pages put their scene on screen: in strict mode, with the tooltips and the
// toasts around it as the program's root gives them, and the program's root itself with
// the route shown noted for the case.
import type { QueryClient } from '@tanstack/react-query'
import { createRootRouteWithContext, useRouterState } from '@tanstack/react-router'
import { StrictMode, type ReactNode } from 'react'
import { createRoot } from 'react-dom/client'
import { empresaStore } from '../dados/empresa'
import { Raiz, type ContextoDoRoteador } from '../shell/rotas/raiz'
import { Toaster, TooltipProvider } from '../shell/ui'

declare global {
  interface Window {
    __caminho: () => string
  }
}

/** Shows `conteudo` in the page's `#root`. */
export function montar(conteudo: ReactNode): void {
  createRoot(document.getElementById('root')!).render(<StrictMode>{conteudo}</StrictMode>)
}

/** Shows `cena` with the tooltips and the toasts the screens need around them. */
export function montarCena(cena: ReactNode): void {
  montar(
    <TooltipProvider>
      {cena}
      <Toaster />
    </TooltipProvider>,
  )
}

/** Notes the route shown as `window.__caminho()`, for the case to wait on. */
export function Caminho() {
  const caminho = useRouterState({ select: (s) => s.location.pathname })
  window.__caminho = () => caminho
  return null
}

/** The program's own root over `queryClient`, the route shown noted as `window.__caminho()`. */
export const raizDoPrograma = (queryClient: QueryClient) =>
  createRootRouteWithContext<ContextoDoRoteador>()({
    component: () => (
      <>
        <Raiz queryClient={queryClient} />
        <Caminho />
      </>
    ),
  })

/** The shop the screens work for, in `pais`, when the page has no database to read it from. */
export function lojaDaPagina(pais = 'BRASIL'): void {
  empresaStore.atual = () => ({ id: 1, cnpj: '', unidade: '', nome: 'LOJA', endereco: null, telefone: null, grupo: '', schemaInfoId: null, pais })
}
