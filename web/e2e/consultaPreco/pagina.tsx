// The price check screen over the real command table and the simulator: the cases bridge
// the page's host channel to a test host and give the simulator's address; the page loads
// the shop's seed into the host, signs the operator of `?nivel=` in (2 may not see the
// cost, 3 may) and opens "/consultar-preco" with the rest of the query as its search.
// `?semSaldo=1` turns the terminal's stock display off.
import { QueryClient } from '@tanstack/react-query'
import { createMemoryHistory, createRootRouteWithContext, createRoute, createRouter, RouterProvider } from '@tanstack/react-router'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import { TelaConsultaPreco } from '../../cadastros/produtos/TelaConsultaPreco'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { pdvStore } from '../../dados/pdv'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { auth } from '../../seguranca/useAuth'
import { ajustes } from '../../shell/ajustes'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Raiz, type ContextoDoRoteador } from '../../shell/rotas/raiz'
import { buscaConsultarPreco } from '../../shell/rotas/busca'

declare global {
  interface Window {
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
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

const dados = import.meta.glob<{ default: Record<string, unknown>[] }>('../../../tools/simulador/semente/dados/*.json', { eager: true })
const DA_DEMO = ['empresa', 'pdv']

async function semear(): Promise<void> {
  const daDemo = demo as unknown as { tabelas: ItemDdl[]; linhas: Record<string, Record<string, unknown>[]> }
  const tabelas = [...(ddlDaSemente as ItemDdl[]), ...daDemo.tabelas.filter((t) => DA_DEMO.includes(t.item))]
  await aplicar(tabelas)
  const db = await obterBanco()
  for (const t of tabelas) {
    const linhas = DA_DEMO.includes(t.item) ? daDemo.linhas[t.item] ?? [] : dados[`../../../tools/simulador/semente/dados/${t.item}.json`]?.default ?? []
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${t.item}")`)).map((c) => c.name)
    for (const l of linhas) {
      const cmd = sqlInsert(t.item, l, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  if (q.get('semSaldo') === '1') await db.execute('UPDATE pdv SET exibir_saldo = 0')
  await pdvStore.carregar()
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: Number(q.get('nivel') ?? 2), nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  auth.login('demo@zelvor.dev', 'Demo')
}

const busca = new URLSearchParams(q)
for (const k of ['sim', 'nivel', 'semSaldo']) busca.delete(k)
const raiz = createRootRouteWithContext<ContextoDoRoteador>()({ component: () => <Raiz queryClient={queryClient} /> })
const queryClient = new QueryClient()
const arvore = raiz.addChildren([
  createRoute({ getParentRoute: () => raiz, path: '/', component: () => <main data-testid="tela-inicio">início</main> }),
  createRoute({ getParentRoute: () => raiz, path: '/consultar-preco', component: TelaConsultaPreco, validateSearch: buscaConsultarPreco }),
])
const inicial = '/consultar-preco' + (busca.size ? '?' + busca.toString() : '')
const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: ['/', inicial] }), context: { queryClient } })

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
