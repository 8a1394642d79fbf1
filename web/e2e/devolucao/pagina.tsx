// The returns screens and the sale view over the real command table and the simulator:
// the case bridges the page's host channel to a test host and gives the simulator's
// address (`?sim=…`); the page seeds the terminal, the company with its return term
// (none with `semPrazo=1`), the people and the operator, signs in to the back office and
// routes /devolucao, its detail and the new-return screen as the program does; `/`
// holds buttons for the sale view (`?venda=id`) and the new-return dialog.
import { RouterProvider, createMemoryHistory, createRootRoute, createRoute, createRouter, Outlet } from '@tanstack/react-router'
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import pessoasRh from '../../../tools/simulador/semente/dados/pessoas_rh.json'
import parametrosDevolucao from '../../../tools/simulador/semente/dados/parametros_devolucao.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { empresaStore } from '../../dados/empresa'
import { pdvStore } from '../../dados/pdv'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { definirFonteDaSessao, erpAuth } from '../../seguranca/erpAuth'
import { sessao } from '../../seguranca/sessao'
import { auth } from '../../seguranca/useAuth'
import { ajustes } from '../../shell/ajustes'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'
import { VisualizarVendaDialog } from '../../venda/consulta'
import { DetalheDevolucao, DialogoNovaDevolucao, TelaDevolucoes, TelaNovaDevolucao } from '../../venda/devolucao'

declare global {
  interface Window {
    __pronto: boolean
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
    __irPara?: (caminho: string) => void
  }
}
window.__pronto = false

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
const doDemo = demo as { linhas: Record<string, Record<string, unknown>[]>; tabelas: ItemDdl[] }
const linhas: Record<string, Record<string, unknown>[]> = {
  pdv: doDemo.linhas.pdv,
  empresa: doDemo.linhas.empresa,
  usuarios,
  pessoas,
  pessoas_rh: pessoasRh,
  parametros_devolucao: q.get('semPrazo') === '1' ? [] : parametrosDevolucao,
}
const ESTRUTURA = ['pessoas_fone', 'pessoas_email', 'pessoas_endereco', 'pessoas_segmentos', 'pessoas_carteira']

async function semear(): Promise<void> {
  await aplicar([
    ...(ddlDaSemente as ItemDdl[]).filter((t) => t.item in linhas || ESTRUTURA.includes(t.item)),
    ...doDemo.tabelas.filter((t) => t.item === 'pdv' || t.item === 'empresa'),
  ])
  const db = await obterBanco()
  for (const [tabela, registros] of Object.entries(linhas)) {
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${tabela}")`)).map((c) => c.name)
    await db.execute(`DELETE FROM "${tabela}"`)
    for (const r of registros) {
      const cmd = sqlInsert(tabela, r, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  await pdvStore.carregar()
  await empresaStore.carregar()
  definirFonteDaSessao(() => ({ email: 'demo@zelvor.dev', senha: 'demo1234' }))
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  auth.login('demo@zelvor.dev', 'Demo')
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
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

definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()
void semear()
  .catch((e) => {
    document.body.innerHTML = '<main data-erro="">' + String((e as Error)?.message ?? e) + '</main>'
  })
  .then(() => {
    if (document.querySelector('main[data-erro]')) return
    window.__pronto = true
    createRoot(document.getElementById('root')!).render(
      <StrictMode>
        <RouterProvider router={router} />
      </StrictMode>,
    )
  })
