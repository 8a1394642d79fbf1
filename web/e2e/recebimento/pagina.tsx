// The pending sales list and the receivables dialog over the real command table and the
// simulator: the case bridges the page's host channel to a test host
// (`window.__hostInvocar`) and passes the simulator's address and the register's server
// id (`?api=…&caixa=…&tela=pendentes|recebimento`); the page seeds the terminal, the
// people and the register into its database, signs the operator in and shows the list,
// or the register's panel with a button that opens the receivables dialog.
import { RouterProvider, createMemoryHistory, createRootRoute, createRouter } from '@tanstack/react-router'
import './estilos.css'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import pix from '../../../tools/simulador/semente/dados/pix.json'
import bandeiras from '../../../tools/simulador/semente/dados/bandeira_cartao.json'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'
import { PainelDoCaixa, useMenuDoCaixa, useSituacaoCaixa } from '../../venda/caixa'
import { ListaPendentes } from '../../venda/quitacao'
import { LiberacaoProvider } from '../../seguranca/liberacao'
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
const tela = params.get('tela') ?? 'pendentes'

const linhas: Record<string, Record<string, unknown>[]> = {
  ...terminalDoDemo(),
  usuarios,
  pessoas,
  pix,
  bandeira_cartao: bandeiras,
}

// tables the screens read besides the seeded rows: created empty
const ESTRUTURA = ['financeiro_caixa', 'vendas', 'pessoas_fone', 'pessoas_email', 'pessoas_endereco', 'pessoas_segmentos', 'pessoas_carteira']

async function semear(): Promise<void> {
  await semearTabelas(linhas, { estrutura: ESTRUTURA, existentes: 'substituir' })
  await caixaAbertoLocal(pdvUuid, caixaId)
  entrarComoDemo(1, true)
}

function Cena() {
  const situacao = useSituacaoCaixa(true)
  const menu = useMenuDoCaixa(situacao)
  const servidor = menu.caixaServidorId
  return (
    <TooltipProvider>
      <LiberacaoProvider>
      {tela === 'pendentes' ? (
        <main className="flex h-screen flex-col p-3" data-servidor={servidor ?? ''}>
          {servidor !== null ? <ListaPendentes caixaId={servidor} /> : null}
        </main>
      ) : (
        <main className="grid max-w-md gap-3 p-6" data-servidor={servidor ?? ''}>
          <Button data-testid="abrir-recebimento" onClick={() => menu.recebimento.abrir()}>
            recebimento
          </Button>
          <PainelDoCaixa menu={menu} />
        </main>
      )}
      </LiberacaoProvider>
      <Toaster />
    </TooltipProvider>
  )
}

usarMoedaPadrao()
iniciarTraducoes()
const router = createRouter({ routeTree: createRootRoute({ component: Cena }), history: createMemoryHistory({ initialEntries: ['/'] }) })
mostrarDepoisDe(semear, () => montar(<RouterProvider router={router} />))
