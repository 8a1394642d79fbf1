// The route tree: every route a child of the root, each screen loaded on first visit.
// Paths and search rules live here; the screens in ./telas.
import { QueryClient } from '@tanstack/react-query'
import { createRootRouteWithContext, createRoute, createRouter } from '@tanstack/react-router'
import { definirPassosDaSessao } from '../../seguranca/abrirSessao'
import { t } from '../i18n'
// the bell's store and the session's notification steps, before anyone signs in
import '../notificacoes/notificacaoStore'
import { buscaConsultarPreco, buscaNotificacoes, buscaPessoa } from './busca'
import { PaginaComFalha, PaginaNaoEncontrada } from './paginas'
import { Raiz, type ContextoDoRoteador } from './raiz'
import { segurarTeclasNaTroca } from './teclasNaTroca'
import { telas } from './telas'

declare module '@tanstack/react-router' {
  interface Register {
    router: Roteador
  }
  interface StaticDataRouteOption {
    /** The page title while the route is shown; the product's name when absent. */
    titulo?: () => string
  }
}

export const rotaRaiz = createRootRouteWithContext<ContextoDoRoteador>()({
  component: function ComponenteRaiz() {
    const { queryClient } = rotaRaiz.useRouteContext()
    return <Raiz queryClient={queryClient} />
  },
  notFoundComponent: PaginaNaoEncontrada,
  errorComponent: PaginaComFalha,
})

const filha = <P extends string>(path: P) => ({ getParentRoute: () => rotaRaiz, path }) as const

const rotas = [
  createRoute({ ...filha('/'), component: telas.inicio, staticData: { titulo: () => t('app.name') } }),
  createRoute({
    ...filha('/login'),
    component: telas.login,
    staticData: { titulo: () => t('paginas.entrar', { app: t('app.name') }) },
  }),
  createRoute({ ...filha('/venda'), component: telas.venda }),
  createRoute({ ...filha('/notificacoes'), component: telas.notificacoes, validateSearch: buscaNotificacoes }),
  createRoute({ ...filha('/configuracao-pdv'), component: telas.configuracaoPdv }),
  createRoute({ ...filha('/configuracao'), component: telas.configuracao }),
  createRoute({ ...filha('/perfil'), component: telas.perfil }),
  createRoute({ ...filha('/checkout'), component: telas.checkout }),
  createRoute({ ...filha('/balcao'), component: telas.balcao }),
  createRoute({ ...filha('/pendentes'), component: telas.pendentes }),
  createRoute({ ...filha('/minhas-vendas'), component: telas.minhasVendas }),
  createRoute({ ...filha('/devolucao'), component: telas.devolucao }),
  // Flat siblings, not children: each nested path has a screen of its own.
  createRoute({ ...filha('/devolucao/$id'), component: telas.devolucaoDetalhe }),
  createRoute({ ...filha('/devolucao/nova/$codigo'), component: telas.devolucaoNova }),
  createRoute({ ...filha('/condicional'), component: telas.condicional }),
  createRoute({ ...filha('/condicional/$id'), component: telas.condicionalDetalhe }),
  createRoute({ ...filha('/condicional/clientes'), component: telas.condicionalClientes }),
  createRoute({ ...filha('/consultar-preco'), component: telas.consultarPreco, validateSearch: buscaConsultarPreco }),
  createRoute({ ...filha('/pessoas'), component: telas.pessoas }),
  createRoute({ ...filha('/pessoas/$id'), component: telas.pessoa, validateSearch: buscaPessoa }),
  createRoute({ ...filha('/agenda'), component: telas.agenda }),
  createRoute({ ...filha('/expediente'), component: telas.expediente }),
  createRoute({ ...filha('/interesses'), component: telas.interesses }),
] as const

export const arvoreDeRotas = rotaRaiz.addChildren(rotas)

/** The query cache of the running router; signing out clears it. */
export let queryClientAtual = new QueryClient()

export function criarRoteador(queryClient: QueryClient = new QueryClient()) {
  queryClientAtual = queryClient
  // logging out forgets what the screens fetched for the last operator
  definirPassosDaSessao({ limparConsultas: () => queryClient.clear() })
  const r = createRouter({
    routeTree: arvoreDeRotas,
    context: { queryClient },
    scrollRestoration: true,
    defaultPreloadStaleTime: 0,
    defaultErrorComponent: PaginaComFalha,
    defaultNotFoundComponent: PaginaNaoEncontrada,
  })
  segurarTeclasNaTroca(r)
  // The page title follows the route shown.
  r.subscribe('onResolved', () => {
    const ultima = r.state.matches[r.state.matches.length - 1]
    const titulo = ultima ? r.routesById[ultima.routeId as keyof typeof r.routesById]?.options.staticData?.titulo : undefined
    document.title = titulo ? titulo() : t('app.name')
  })
  return r
}

export type Roteador = ReturnType<typeof criarRoteador>
