// The seller's dashboard over the real command table and the simulator: the page creates
// the terminal and company rows in a test host, signs the seeded seller in, and opens
// "/minhas-vendas" after the home. Every answer of the two dashboard calls is noted in
// `window.__eventos` as it arrives ({chegou, inicio}), so cases can wait for late ones.
import { QueryClient } from '@tanstack/react-query'
import { createMemoryHistory, createRootRouteWithContext, createRoute, createRouter, RouterProvider, useRouterState } from '@tanstack/react-router'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { auth } from '../../seguranca/useAuth'
import { ajustes } from '../../shell/ajustes'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Raiz, type ContextoDoRoteador } from '../../shell/rotas/raiz'
import { vendaConsultaService } from '../../venda/consulta'
import { TelaMinhasVendas } from '../../venda/minhasVendas/TelaMinhasVendas'

declare global {
  interface Window {
    __eventos: unknown[]
    __caminho: () => string
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
  }
}
window.__eventos = []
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

for (const nome of ['minhasVendas', 'clientesAtendidos'] as const) {
  const original = vendaConsultaService[nome] as (inicio: Date, fim: Date) => Promise<unknown>
  ;(vendaConsultaService as Record<string, unknown>)[nome] = (inicio: Date, fim: Date) => {
    const nota = () => window.__eventos.push({ chegou: nome, inicio: inicio.toISOString() })
    const p = original(inicio, fim)
    p.then(nota, nota)
    return p
  }
}

const daDemo = demo as unknown as { tabelas: ItemDdl[]; linhas: Record<string, Record<string, unknown>[]> }
const linhas: Record<string, Record<string, unknown>[]> = { pdv: daDemo.linhas.pdv, empresa: daDemo.linhas.empresa }

async function semear(): Promise<void> {
  await aplicar([...(ddlDaSemente as ItemDdl[]).filter((t) => t.item in linhas), ...daDemo.tabelas.filter((t) => t.item in linhas)])
  const db = await obterBanco()
  if ((await db.select<{ n: number }>('SELECT COUNT(*) AS n FROM pdv'))[0].n === 0)
    for (const [tabela, registros] of Object.entries(linhas)) {
      const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${tabela}")`)).map((c) => c.name)
      for (const r of registros) {
        const cmd = sqlInsert(tabela, r, colunas)!
        await db.execute(cmd.sql, cmd.params)
      }
    }
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo Vendedor', nivelId: 2, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  auth.login('demo@zelvor.dev', 'Demo Vendedor')
}

function Caminho() {
  const caminho = useRouterState({ select: (s) => s.location.pathname })
  window.__caminho = () => caminho
  return null
}
const queryClient = new QueryClient()
const raiz = createRootRouteWithContext<ContextoDoRoteador>()({
  component: () => (
    <>
      <Raiz queryClient={queryClient} />
      <Caminho />
    </>
  ),
})
const arvore = raiz.addChildren([
  createRoute({ getParentRoute: () => raiz, path: '/', component: () => <main data-testid="tela-inicio">início</main> }),
  createRoute({ getParentRoute: () => raiz, path: '/minhas-vendas', component: TelaMinhasVendas }),
])
const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: ['/', '/minhas-vendas'] }), context: { queryClient } })

const elemento = createRoot(document.getElementById('root')!)
semear().then(
  () =>
    elemento.render(
      <StrictMode>
        <RouterProvider router={router} />
      </StrictMode>,
    ),
  (e) => elemento.render(<main data-testid="falha">{String(e?.message ?? e)}</main>),
)
