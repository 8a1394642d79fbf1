// The checkout screen itself in the app's root (memory history at "/checkout") over the
// real command table: the case bridges the page's channel to a test host
// (`window.__hostInvocar`); the page loads the seeded shop with three products of its own,
// opens the cash register, signs the demo operator in and leaves one sale open, which the
// screen reopens as its first tab. `?abertura=cliente` makes the terminal ask for the
// customer when a sale opens. `window.__toast` shows a toast.
import { QueryClient } from '@tanstack/react-query'
import { createMemoryHistory, createRoute, createRouter, RouterProvider } from '@tanstack/react-router'
import './estilos.css'
import { pdvStore } from '../../dados/pdv'
import { obterBanco } from '../../dados/sql'
import { iniciarTraducoes } from '../../shell/i18n'
import { vendaService } from '../../venda/ciclo'
import { TelaCheckout } from '../../venda/checkout/TelaCheckout'
import { toast } from '../../shell/ui'
import { caixaAbertoSoAqui, entrarComoDemo, exporBanco, ligarHostDoCaso, mostrarDepoisDe, semearProdutosDaPagina, semearTabelas, semente, usarMoedaPadrao } from '../semeadura'
import { montar, raizDoPrograma } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
    __pronto: boolean
    __toast: typeof toast
  }
}
window.__eventos = []
window.__pronto = false
window.__toast = toast

ligarHostDoCaso()
usarMoedaPadrao()
iniciarTraducoes()

async function semear(): Promise<void> {
  await semearTabelas(semente())
  // `?abertura=cliente`: the opening questions the installation wizard leaves on a new
  // terminal (the customer alone).
  const soCliente = new URLSearchParams(location.search).get('abertura') === 'cliente' ? 1 : 0
  await (await obterBanco()).execute("UPDATE pdv SET active_checkout = 1, layout = 'pdv', solicitar_cadastro = $1, requisitar_vendedor = 0, requisitar_cpf_nota = 0", [soCliente])
  await semearProdutosDaPagina()
  await caixaAbertoSoAqui('caixa-navegador')
  entrarComoDemo(1, false, { noPrograma: true })
  await pdvStore.carregar()
  await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
  await exporBanco()
}


const queryClient = new QueryClient()
const raiz = raizDoPrograma(queryClient)
const arvore = raiz.addChildren([
  createRoute({ getParentRoute: () => raiz, path: '/', component: () => <main data-testid="tela-inicio" /> }),
  createRoute({ getParentRoute: () => raiz, path: '/checkout', component: TelaCheckout }),
])
const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: ['/', '/checkout'] }), context: { queryClient } })

mostrarDepoisDe(semear, () => montar(<RouterProvider router={router} />), { semeando: true })
