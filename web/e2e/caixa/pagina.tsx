// The open register's dialogs over the real command table and the simulator: the case
// bridges the page's host channel to a test host (`window.__hostInvocar`) and passes the
// simulator's address and the register's server id (`?api=…&caixa=…`); the page seeds
// the terminal, the people and the register into its database, signs the operator in
// and hosts the register's panel with buttons for the menu's actions.
import { RouterProvider, createMemoryHistory, createRootRoute, createRouter } from '@tanstack/react-router'
import './estilos.css'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import moeda from '../../../tools/simulador/semente/dados/moeda.json'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'
import { PainelDoCaixa, useMenuDoCaixa, useSituacaoCaixa } from '../../venda/caixa'
import { caixaAbertoLocal, entrarComoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo, usarMoedaPadrao } from '../semeadura'
import { montar } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
    __pronto: boolean
  }
}
window.__eventos = []
window.__pronto = false

ligarHostDoCaso()

const params = new URLSearchParams(location.search)
ajustes.baseApi = params.get('api') ?? ajustes.baseApi
const caixaId = Number(params.get('caixa'))
const pdvUuid = params.get('uuid') ?? 'caixa-navegador'
// `?fechado=1`: no register open on this terminal, for the opening dialog
const fechado = params.get('fechado') === '1'

const linhas: Record<string, Record<string, unknown>[]> = {
  ...terminalDoDemo(),
  usuarios,
  pessoas,
  moeda,
}

// tables the screens read besides the seeded rows: created empty
const ESTRUTURA = ['financeiro_caixa', 'vendas', 'pessoas_fone', 'pessoas_email', 'pessoas_endereco', 'pessoas_segmentos', 'pessoas_carteira']

async function semear(): Promise<void> {
  await semearTabelas(linhas, { estrutura: ESTRUTURA, existentes: 'substituir' })
  if (!fechado) await caixaAbertoLocal(pdvUuid, caixaId)
  entrarComoDemo(1, true)
}

function Cena() {
  const situacao = useSituacaoCaixa(true)
  const menu = useMenuDoCaixa(situacao)
  return (
    <TooltipProvider>
      <main className="grid max-w-md gap-3 p-6" data-estado={situacao?.estado ?? ''} data-servidor={menu.caixaServidorId ?? ''}>
        <Button data-testid="abrir-caixa" onClick={() => menu.pedirAbrirCaixa()}>
          abrir caixa
        </Button>
        <Button data-testid="sangria-nova" onClick={() => menu.movimento.abrir('sangria', 'nova')}>
          sangria
        </Button>
        <Button data-testid="suprimento-lista" onClick={() => menu.movimento.abrir('suprimento', 'lista')}>
          suprimentos
        </Button>
        <Button data-testid="fechar-caixa" onClick={() => menu.pedirFecharCaixa(false)}>
          fechar caixa
        </Button>
        <Button data-testid="cambio" onClick={() => menu.cambio.abrir()}>
          câmbio
        </Button>
        <Button data-testid="vale-presente" onClick={() => menu.valePresente.abrir()}>
          vale-presente
        </Button>
        <PainelDoCaixa menu={menu} />
      </main>
      <Toaster />
    </TooltipProvider>
  )
}

usarMoedaPadrao()
iniciarTraducoes()
const router = createRouter({ routeTree: createRootRoute({ component: Cena }), history: createMemoryHistory({ initialEntries: ['/'] }) })
mostrarDepoisDe(semear, () => montar(<RouterProvider router={router} />))
