// The operator's own screens in the frame (notifications, this terminal's settings, the
// profile) over the program's real command table and the simulator: the cases bridge the
// page's host channel to a test host and give the simulator's address (`?sim=`); the page
// seeds the terminal and the company, signs in to the back office and opens the route in
// `?em=` (with its own search, e.g. "/notificacoes?id=3") in a router of its own.
import { createMemoryHistory, createRootRoute, createRoute, createRouter, Outlet, RouterProvider, useRouterState } from '@tanstack/react-router'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { empresaStore } from '../../dados/empresa'
import { pdvStore } from '../../dados/pdv'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { TelaPerfil } from '../../seguranca/perfil'
import { sessao } from '../../seguranca/sessao'
import { auth } from '../../seguranca/useAuth'
import { ajustes } from '../../shell/ajustes'
import { TelaConfiguracaoPdv } from '../../shell/configuracaoPdv'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { TelaNotificacoes } from '../../shell/notificacoes'
import { AppScreen } from '../../shell/quadro'
import { buscaNotificacoes } from '../../shell/rotas/busca'
import { Toaster, TooltipProvider } from '../../shell/ui'

declare global {
  interface Window {
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
    __caminho: () => string
    __pronto: boolean
  }
}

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

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()

const doDemo = demo as { linhas: Record<string, Record<string, unknown>[]>; tabelas: ItemDdl[] }
const linhas: Record<string, Record<string, unknown>[]> = { pdv: doDemo.linhas.pdv, empresa: doDemo.linhas.empresa }

async function semear(): Promise<void> {
  await aplicar([...(ddlDaSemente as ItemDdl[]).filter((t) => t.item in linhas), ...doDemo.tabelas.filter((t) => t.item in linhas)])
  const db = await obterBanco()
  for (const [tabela, registros] of Object.entries(linhas)) {
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${tabela}")`)).map((c) => c.name)
    // a case may open the page again over the same database
    await db.execute(`DELETE FROM "${tabela}"`)
    for (const r of registros) {
      const cmd = sqlInsert(tabela, r, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  auth.login('demo@zelvor.dev', 'Demo')
  await Promise.all([empresaStore.carregar(), pdvStore.carregar()])
}

function Destino({ nome }: { nome: string }) {
  return (
    <AppScreen title={nome}>
      <p data-testid="tela-destino">{nome}</p>
    </AppScreen>
  )
}

function Caminho() {
  const caminho = useRouterState({ select: (s) => s.location.pathname })
  window.__caminho = () => caminho
  return null
}

// The screens need the tooltips and the toasts around them, not the whole program's root.
const raiz = createRootRoute({
  component: () => (
    <TooltipProvider>
      <Outlet />
      <Toaster />
      <Caminho />
    </TooltipProvider>
  ),
})
const filha = (path: string, component: () => React.ReactNode) => createRoute({ getParentRoute: () => raiz, path, component })
const arvore = raiz.addChildren([
  filha('/', () => <Destino nome="/" />),
  createRoute({ getParentRoute: () => raiz, path: '/notificacoes', component: TelaNotificacoes, validateSearch: buscaNotificacoes }),
  filha('/configuracao-pdv', TelaConfiguracaoPdv),
  filha('/perfil', TelaPerfil),
  filha('/pessoas/$id', () => <Destino nome="pessoa" />),
])

const montar = createRoot(document.getElementById('root')!)
semear().then(
  () => {
    const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: ['/', q.get('em') ?? '/'] }) })
    montar.render(
      <StrictMode>
        <RouterProvider router={router} />
      </StrictMode>,
    )
    window.__pronto = true
  },
  (e) => montar.render(<main data-erro="">{String(e?.message ?? e)}</main>),
)
