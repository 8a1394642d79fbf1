// The seller's dashboard over the real command table and the simulator: the page creates
// the terminal and company rows in a test host, signs the seeded seller in, and opens
// "/minhas-vendas" after the home. Every answer of the two dashboard calls is noted in
// `window.__eventos` as it arrives ({chegou, inicio}), so cases can wait for late ones.
import { QueryClient } from '@tanstack/react-query'
import { createMemoryHistory, createRoute, createRouter, RouterProvider } from '@tanstack/react-router'
import './estilos.css'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { vendaConsultaService } from '../../venda/consulta'
import { TelaMinhasVendas } from '../../venda/minhasVendas/TelaMinhasVendas'
import { entrarComoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo, usarMoedaPadrao } from '../semeadura'
import { montar, raizDoPrograma } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []
ligarHostDoCaso()

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
usarMoedaPadrao()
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

async function semear(): Promise<void> {
  // a page opened again over the same host finds its rows in place
  await semearTabelas(terminalDoDemo())
  entrarComoDemo(2, false, { nome: 'Demo Vendedor', noPrograma: true })
}

const queryClient = new QueryClient()
const raiz = raizDoPrograma(queryClient)
const arvore = raiz.addChildren([
  createRoute({ getParentRoute: () => raiz, path: '/', component: () => <main data-testid="tela-inicio">início</main> }),
  createRoute({ getParentRoute: () => raiz, path: '/minhas-vendas', component: TelaMinhasVendas }),
])
const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: ['/', '/minhas-vendas'] }), context: { queryClient } })

mostrarDepoisDe(semear, () => montar(<RouterProvider router={router} />))
