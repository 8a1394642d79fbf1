// The checkout screen itself in the app's root (memory history at "/checkout") over the
// real command table: the case bridges the page's channel to a test host
// (`window.__hostInvocar`); the page loads the seeded shop with three products of its own,
// opens the cash register, signs the demo operator in and leaves one sale open, which the
// screen reopens as its first tab.
import { QueryClient } from '@tanstack/react-query'
import { createMemoryHistory, createRootRouteWithContext, createRoute, createRouter, RouterProvider, useRouterState } from '@tanstack/react-router'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { pdvStore } from '../../dados/pdv'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { auth } from '../../seguranca/useAuth'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Raiz, type ContextoDoRoteador } from '../../shell/rotas/raiz'
import { vendaService } from '../../venda/ciclo'
import { TelaCheckout } from '../../venda/checkout/TelaCheckout'

declare global {
  interface Window {
    __eventos: unknown[]
    __pronto: boolean
    __caminho: () => string
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
    __ler?: (q: string, p?: unknown[]) => Promise<unknown[]>
  }
}
window.__eventos = []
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
definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()

const sementes = import.meta.glob<Record<string, unknown>[]>('../../../tools/simulador/semente/dados/*.json', { eager: true, import: 'default' })
const DA_DEMO = ['empresa', 'pdv']
const linhasDe = (tabela: string): Record<string, unknown>[] =>
  DA_DEMO.includes(tabela)
    ? ((demo as { linhas: Record<string, Record<string, unknown>[]> }).linhas[tabela] ?? [])
    : (sementes[`../../../tools/simulador/semente/dados/${tabela}.json`] ?? [])

export const PRODUTOS = [
  ['300', 'Sabonete de erva-doce', '10.00'],
  ['301', 'Toalha de rosto', '25.50'],
  ['302', 'Vela aromática', '12.30'],
]

async function semear(): Promise<void> {
  const tabelas = [...(ddlDaSemente as ItemDdl[]), ...(demo as { tabelas: ItemDdl[] }).tabelas.filter((t) => DA_DEMO.includes(t.item))]
  await aplicar(tabelas)
  const db = await obterBanco()
  for (const t of tabelas) {
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${t.item}")`)).map((c) => c.name)
    for (const r of linhasDe(t.item)) {
      const cmd = sqlInsert(t.item, r, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  await db.execute("UPDATE pdv SET active_checkout = 1, layout = 'pdv'")
  for (const [id, descricao, preco] of PRODUTOS) {
    await db.execute(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES ($1, $2, $3, 1, 1, 1, 'P', '34011190')`, [id, descricao, `2000000000${id}`])
    await db.execute('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES ($1, $1, 1)', [id])
    await db.execute('INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) VALUES ($1, $1, 1, $2, 1)', [id, preco])
  }
  await db.execute("INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura) VALUES (1, 'caixa-navegador', 1, 'A', 1, $1)", [new Date().toISOString()])
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  auth.login('demo@zelvor.dev', 'Demo')
  await pdvStore.carregar()
  await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })
  window.__ler = (q, p = []) => db.select(q, p)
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
  createRoute({ getParentRoute: () => raiz, path: '/', component: () => <main data-testid="tela-inicio" /> }),
  createRoute({ getParentRoute: () => raiz, path: '/checkout', component: TelaCheckout }),
])
const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: ['/', '/checkout'] }), context: { queryClient } })

const elemento = createRoot(document.getElementById('root')!)
elemento.render(<main data-testid="semeando" />)
void semear().then(
  () => {
    window.__pronto = true
    elemento.render(
      <StrictMode>
        <RouterProvider router={router} />
      </StrictMode>,
    )
  },
  (e) => {
    window.__eventos.push(['erro', String(e?.message ?? e)])
    elemento.render(<main data-testid="erro">{String(e?.message ?? e)}</main>)
  },
)
