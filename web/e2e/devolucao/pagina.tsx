// The returns screens and the sale view over the real command table and the simulator:
// the case bridges the page's host channel to a test host and gives the simulator's
// address (`?sim=…`); the page seeds the terminal, the company with its return term
// (none with `semPrazo=1`), the people and the operator, signs in to the back office and
// routes /devolucao, its detail and the new-return screen as the program does; `/`
// holds buttons for the sale view (`?venda=id`) and the new-return dialog.
import { RouterProvider, createMemoryHistory, createRootRoute, createRoute, createRouter, Outlet } from '@tanstack/react-router'
import { useState } from 'react'
import './estilos.css'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import pessoasRh from '../../../tools/simulador/semente/dados/pessoas_rh.json'
import parametrosDevolucao from '../../../tools/simulador/semente/dados/parametros_devolucao.json'
import { empresaStore } from '../../dados/empresa'
import { pdvStore } from '../../dados/pdv'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'
import { VisualizarVendaDialog } from '../../venda/consulta'
import { DetalheDevolucao, DialogoNovaDevolucao, TelaDevolucoes, TelaNovaDevolucao } from '../../venda/devolucao'
import { entrarComoDemo, instalacaoDoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo, usarMoedaPadrao } from '../semeadura'
import { montar } from '../cena'

declare global {
  interface Window {
    __pronto: boolean
    __irPara?: (caminho: string) => void
  }
}
window.__pronto = false

ligarHostDoCaso()

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
const linhas = {
  ...terminalDoDemo(),
  usuarios,
  pessoas,
  pessoas_rh: pessoasRh,
  parametros_devolucao: q.get('semPrazo') === '1' ? [] : parametrosDevolucao,
}
const ESTRUTURA = ['pessoas_fone', 'pessoas_email', 'pessoas_endereco', 'pessoas_segmentos', 'pessoas_carteira']

async function semear(): Promise<void> {
  await semearTabelas(linhas, { estrutura: ESTRUTURA, existentes: 'substituir' })
  await pdvStore.carregar()
  await empresaStore.carregar()
  entrarComoDemo(1, true, { noPrograma: true })
  await instalacaoDoDemo()
}

function Inicio() {
  const [venda, setVenda] = useState<number | null>(null)
  const [nova, setNova] = useState(false)
  return (
    <main className="grid max-w-xs gap-3 p-6">
      <Button data-testid="abrir-venda" onClick={() => setVenda(Number(q.get('venda') ?? 504))}>
        venda
      </Button>
      <Button data-testid="abrir-nova" onClick={() => setNova(true)}>
        nova devolução
      </Button>
      <VisualizarVendaDialog open={venda !== null} vendaId={venda} onClose={() => setVenda(null)} />
      <DialogoNovaDevolucao aberto={nova} aoFechar={() => setNova(false)} />
    </main>
  )
}

const raiz = createRootRoute({
  component: () => (
    <TooltipProvider>
      <Outlet />
      <Toaster />
    </TooltipProvider>
  ),
})
const rota = (path: string, component: () => React.ReactNode) => createRoute({ getParentRoute: () => raiz, path, component })
const router = createRouter({
  routeTree: raiz.addChildren([rota('/', Inicio), rota('/devolucao', TelaDevolucoes), rota('/devolucao/$id', DetalheDevolucao), rota('/devolucao/nova/$codigo', TelaNovaDevolucao)]),
  history: createMemoryHistory({ initialEntries: [q.get('rota') ?? '/'] }),
})
window.__irPara = (caminho) => void router.navigate({ to: caminho })

usarMoedaPadrao()
iniciarTraducoes()
mostrarDepoisDe(semear, () => montar(<RouterProvider router={router} />))
