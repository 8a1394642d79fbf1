// The price check screen over the real command table and the simulator: the cases bridge
// the page's host channel to a test host and give the simulator's address; the page loads
// the shop's seed into the host, signs the operator of `?nivel=` in (2 may not see the
// cost, 3 may) and opens "/consultar-preco" with the rest of the query as its search.
// `?semSaldo=1` turns the terminal's stock display off.
import { QueryClient } from '@tanstack/react-query'
import { createMemoryHistory, createRootRouteWithContext, createRoute, createRouter, RouterProvider } from '@tanstack/react-router'
import './estilos.css'
import { TelaConsultaPreco } from '../../cadastros/produtos/TelaConsultaPreco'
import { pdvStore } from '../../dados/pdv'
import { obterBanco } from '../../dados/sql'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { Raiz, type ContextoDoRoteador } from '../../shell/rotas/raiz'
import { buscaConsultarPreco } from '../../shell/rotas/busca'
import { entrarComoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, semente, usarMoedaPadrao } from '../semeadura'
import { montar } from '../cena'

ligarHostDoCaso()

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
usarMoedaPadrao()
iniciarTraducoes()

async function semear(): Promise<void> {
  await semearTabelas(semente())
  if (q.get('semSaldo') === '1') await (await obterBanco()).execute('UPDATE pdv SET exibir_saldo = 0')
  await pdvStore.carregar()
  entrarComoDemo(Number(q.get('nivel') ?? 2), false, { noPrograma: true })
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

mostrarDepoisDe(semear, () => montar(<RouterProvider router={router} />))
