// The operator's own screens in the frame (notifications, this terminal's settings, the
// profile) over the program's real command table and the simulator: the cases bridge the
// page's host channel to a test host and give the simulator's address (`?sim=`); the page
// seeds the terminal and the company, signs in to the back office and opens the route in
// `?em=` (with its own search, e.g. "/notificacoes?id=3") in a router of its own.
import { createMemoryHistory, createRootRoute, createRoute, createRouter, Outlet, RouterProvider } from '@tanstack/react-router'
import './estilos.css'
import { empresaStore } from '../../dados/empresa'
import { pdvStore } from '../../dados/pdv'
import { obterBanco } from '../../dados/sql'
import { TelaPerfil } from '../../seguranca/perfil'
import { ajustes } from '../../shell/ajustes'
import { TelaConfiguracaoPdv } from '../../shell/configuracaoPdv/TelaConfiguracaoPdv'
import { iniciarTraducoes } from '../../shell/i18n'
import { TelaNotificacoes } from '../../shell/notificacoes'
import { AppScreen } from '../../shell/quadro'
import { buscaNotificacoes } from '../../shell/rotas/busca'
import { Toaster, TooltipProvider } from '../../shell/ui'
import { entrarComoDemo, instalacaoDoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo, usarMoedaPadrao } from '../semeadura'
import { Caminho, montar } from '../cena'

declare global {
  interface Window {
    __pronto: boolean
  }
}

ligarHostDoCaso()

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
usarMoedaPadrao()
iniciarTraducoes()

async function semear(): Promise<void> {
  // a case may open the page again over the same database
  await semearTabelas(terminalDoDemo(), { existentes: 'substituir' })
  // `?fuso=America/Manaus`: the company's time zone, as a data download leaves it
  const fuso = q.get('fuso')
  if (fuso) {
    const db = await obterBanco()
    await db.execute('CREATE TABLE IF NOT EXISTS time_zone (id INTEGER PRIMARY KEY, descricao TEXT, utc TEXT)')
    await db.execute('DELETE FROM time_zone')
    await db.execute('INSERT INTO time_zone (id, descricao, utc) VALUES (1, $1, NULL)', [fuso])
    await db.execute('UPDATE empresa SET time_zone_id = 1')
  }
  await instalacaoDoDemo()
  entrarComoDemo(1, false, { noPrograma: true })
  await Promise.all([empresaStore.carregar(), pdvStore.carregar()])
}

function Destino({ nome }: { nome: string }) {
  return (
    <AppScreen title={nome}>
      <p data-testid="tela-destino">{nome}</p>
    </AppScreen>
  )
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

mostrarDepoisDe(semear, () => {
  const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: ['/', q.get('em') ?? '/'] }) })
  montar(<RouterProvider router={router} />)
})
