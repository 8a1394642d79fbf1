// The agenda, working-hours and interest screens over the real command table and the
// simulator: the case bridges the page's host channel to a test host and passes the
// simulator's address (`?api=…`) and the route to open (`?rota=/agenda`); the page seeds
// the terminal into its database, signs the operator in and shows the route in a memory
// router with the application's query cache. `?fala=1` gives the page a speech
// recogniser that the case drives through `window.__fala`.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query'
import { Outlet, RouterProvider, createMemoryHistory, createRootRoute, createRoute, createRouter } from '@tanstack/react-router'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { definirFonteDaSessao } from '../../seguranca/erpAuth'
import { auth } from '../../seguranca/useAuth'
import { sessao } from '../../seguranca/sessao'
import { ajustes } from '../../shell/ajustes'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { TelaAgenda } from '../../cadastros/agenda/TelaAgenda'
import { TelaExpediente } from '../../cadastros/agenda/expediente/TelaExpediente'
import { TelaInteresses } from '../../cadastros/agenda/interesses/TelaInteresses'

declare global {
  interface Window {
    __pronto: boolean
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
    __fala: { ativos: FalaDeTeste[] }
    __caminho: () => string
  }
}
window.__pronto = false

if (window.__hostInvocar) {
  const invocar = window.__hostInvocar
  ;(window as unknown as { __lumeno: unknown }).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      const r = await invocar(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}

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

const linhas: Record<string, Record<string, unknown>[]> = {
  pdv: (demo as { linhas: Record<string, Record<string, unknown>[]> }).linhas.pdv,
  empresa: (demo as { linhas: Record<string, Record<string, unknown>[]> }).linhas.empresa,
  usuarios,
  pessoas,
}
const ESTRUTURA = ['pessoas_fone', 'pessoas_email', 'pessoas_endereco', 'pessoas_segmentos', 'pessoas_carteira']

async function semear(): Promise<void> {
  const tabelas = [
    ...(ddlDaSemente as ItemDdl[]).filter((t) => t.item in linhas || ESTRUTURA.includes(t.item)),
    ...(demo as { tabelas: ItemDdl[] }).tabelas.filter((t) => t.item === 'pdv' || t.item === 'empresa'),
  ]
  await aplicar(tabelas)
  const db = await obterBanco()
  for (const [tabela, registros] of Object.entries(linhas)) {
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${tabela}")`)).map((c) => c.name)
    await db.execute(`DELETE FROM "${tabela}"`)
    for (const r of registros) {
      const cmd = sqlInsert(tabela, r, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  definirFonteDaSessao(() => ({ email: 'demo@zelvor.dev', senha: 'demo1234' }))
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  auth.login('demo@zelvor.dev', 'Demo')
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

definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()
// the page counts as open at once; the case waits for the seeding itself, with its own limit
document.getElementById('root')!.innerHTML = '<main data-semeando=""></main>'
void semear()
  .catch((e) => {
    document.body.innerHTML = '<main data-erro="">' + String((e as Error)?.message ?? e) + '</main>'
  })
  .then(() => {
    if (document.querySelector('main[data-erro]')) return
    window.__pronto = true
    createRoot(document.getElementById('root')!).render(
      <StrictMode>
        <QueryClientProvider client={queryClient}>
          <RouterProvider router={router} />
        </QueryClientProvider>
      </StrictMode>,
    )
  })
