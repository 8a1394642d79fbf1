// The agenda, working-hours and interest screens over the real command table and the
// simulator: the case bridges the page's host channel to a test host and passes the
// simulator's address (`?api=…`) and the route to open (`?rota=/agenda`); the page seeds
// the terminal into its database, signs the operator in and shows the route in a memory
// router with the application's query cache. `?fala=1` gives the page a speech
// recogniser that the case drives through `window.__fala`.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query'
import { Outlet, RouterProvider, createMemoryHistory, createRootRoute, createRoute, createRouter } from '@tanstack/react-router'
import './estilos.css'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { TelaAgenda } from '../../cadastros/agenda/TelaAgenda'
import { TelaExpediente } from '../../cadastros/agenda/expediente/TelaExpediente'
import { TelaInteresses } from '../../cadastros/agenda/interesses/TelaInteresses'
import { entrarComoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo, usarMoedaPadrao } from '../semeadura'
import { montar } from '../cena'

declare global {
  interface Window {
    __pronto: boolean
    __fala: { ativos: FalaDeTeste[] }
    __caminho: () => string
  }
}
window.__pronto = false

ligarHostDoCaso()

const params = new URLSearchParams(location.search)
ajustes.baseApi = params.get('api') ?? ajustes.baseApi

// A recogniser the case drives: `ouvir([[texto, final], …])` hands over the session so far.
class FalaDeTeste {
  lang = ''
  continuous = false
  interimResults = false
  onresult: ((e: unknown) => void) | null = null
  onerror: ((e: unknown) => void) | null = null
  onend: (() => void) | null = null
  start() {
    window.__fala.ativos.push(this)
  }
  stop() {
    window.__fala.ativos = window.__fala.ativos.filter((f) => f !== this)
  }
  ouvir(trechos: [string, boolean][]) {
    const results = trechos.map(([t, final]) => Object.assign([{ transcript: t }], { isFinal: final }))
    this.onresult?.({ results })
  }
}
window.__fala = { ativos: [] }
// Chromium has a recogniser of its own under both names; the page puts its own in place, or none.
for (const nome of ['SpeechRecognition', 'webkitSpeechRecognition'])
  Object.defineProperty(window, nome, { value: params.has('fala') ? FalaDeTeste : undefined, configurable: true, writable: true })

const linhas = { ...terminalDoDemo(), usuarios, pessoas }
const ESTRUTURA = ['pessoas_fone', 'pessoas_email', 'pessoas_endereco', 'pessoas_segmentos', 'pessoas_carteira']

async function semear(): Promise<void> {
  await semearTabelas(linhas, { estrutura: ESTRUTURA, existentes: 'substituir' })
  entrarComoDemo(1, true, { noPrograma: true })
}

const raiz = createRootRoute({
  component: () => (
    <TooltipProvider>
      <Outlet />
      <Toaster />
    </TooltipProvider>
  ),
})
const rotas = [
  createRoute({ getParentRoute: () => raiz, path: '/', component: () => <main data-inicio="">início</main> }),
  createRoute({ getParentRoute: () => raiz, path: '/agenda', component: TelaAgenda }),
  createRoute({ getParentRoute: () => raiz, path: '/expediente', component: TelaExpediente }),
  createRoute({ getParentRoute: () => raiz, path: '/interesses', component: TelaInteresses }),
]
const router = createRouter({
  routeTree: raiz.addChildren(rotas),
  history: createMemoryHistory({ initialEntries: ['/', params.get('rota') ?? '/agenda'], initialIndex: 1 }),
})
window.__caminho = () => router.state.location.pathname
const queryClient = new QueryClient()

usarMoedaPadrao()
iniciarTraducoes()
// the page counts as open at once; the case waits for the seeding itself, with its own limit
mostrarDepoisDe(
  semear,
  () =>
    montar(
      <QueryClientProvider client={queryClient}>
        <RouterProvider router={router} />
      </QueryClientProvider>,
    ),
  { semeando: true },
)
