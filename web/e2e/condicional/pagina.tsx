// The consignment dialogs and detail over the real command table and the simulator: the
// cases bridge the page's host channel to a test host and give the simulator's address;
// the page loads the shop's seed into the host, signs the operator in and opens
// `?rota=` — "/nova" (the new-consignment dialog), "/pecas?cliente=&finalidade=" (the
// pending-pieces dialog) or "/condicional/<id>" (the detail). What the dialogs hand back
// is written to `window.__eventos`; "/lista" is the consignment list, and
// `?impressora=<queue>` makes that queue the thermal printer.
import { QueryClient } from '@tanstack/react-query'
import { createMemoryHistory, createRootRouteWithContext, createRoute, createRouter, RouterProvider, useNavigate } from '@tanstack/react-router'
import { StrictMode, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { empresaStore } from '../../dados/empresa'
import { pdvStore } from '../../dados/pdv'
import { executarEmLote, obterBanco, sqlInsert } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import { sessao } from '../../seguranca/sessao'
import { auth } from '../../seguranca/useAuth'
import { ajustes } from '../../shell/ajustes'
import { config } from '../../shell/config'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Raiz, type ContextoDoRoteador } from '../../shell/rotas/raiz'
import { Button } from '../../shell/ui'
import { DialogoPecasPendentes } from '../../venda/condicional/DialogoPecasPendentes'
import { NovaCondicional } from '../../venda/condicional/NovaCondicional'
import { TelaDetalheCondicional } from '../../venda/condicional/DetalheCondicionalCompleto'
import { VisualizarCondicionalDialog } from '../../venda/condicional'
import { useAbasDeVenda } from '../../venda/abas/useAbasDeVenda'
import { DialogosDaCondicional } from '../../venda/importacao/DialogosDaImportacao'
import { useImportarCondicional } from '../../venda/importacao/useImportarCondicional'
import { vendaService } from '../../venda/ciclo'
import { TelaCondicionais } from '../../venda/condicionalListas'

declare global {
  interface Window {
    __eventos: unknown[]
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
  }
}
window.__eventos = []
const anotar = (e: unknown) => window.__eventos.push(e)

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
empresaStore.empresasDoGrupo = () => [1]

const dados = import.meta.glob<{ default: Record<string, unknown>[] }>('../../../tools/simulador/semente/dados/*.json', { eager: true })
const DA_DEMO = ['empresa', 'pdv']

async function semear(): Promise<void> {
  const daDemo = demo as unknown as { tabelas: ItemDdl[]; linhas: Record<string, Record<string, unknown>[]> }
  const tabelas = [...(ddlDaSemente as ItemDdl[]), ...daDemo.tabelas.filter((t) => DA_DEMO.includes(t.item))]
  await aplicar(tabelas)
  const db = await obterBanco()
  for (const t of tabelas) {
    // a case that opens the page again finds the rows of its first opening
    if ((await db.select(`SELECT 1 FROM "${t.item}" LIMIT 1`)).length > 0) continue
    const linhas = DA_DEMO.includes(t.item) ? daDemo.linhas[t.item] ?? [] : dados[`../../../tools/simulador/semente/dados/${t.item}.json`]?.default ?? []
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${t.item}")`)).map((c) => c.name)
    // one call to the host per table: row by row, a loaded machine spends the case's time limit here
    await executarEmLote(linhas.map((l) => sqlInsert(t.item, l, colunas)!))
  }
  await pdvStore.carregar()
  await empresaStore.carregar()
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 3, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  auth.login('demo@zelvor.dev', 'Demo')
  await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  const impressora = q.get('impressora')
  if (impressora) await config.save({ ...config.getSettings(), impressoraEscPos: impressora, impressoraColunas: 48 })
}

function CenaNova() {
  const [aberta, setAberta] = useState(true)
  const navegar = useNavigate()
  return (
    <main className="p-6">
      <Button data-testid="abrir" onClick={() => setAberta(true)}>
        nova
      </Button>
      <NovaCondicional
        open={aberta}
        onClose={() => {
          anotar('fechou')
          setAberta(false)
        }}
        onCreated={(id) => {
          anotar({ criada: id })
          if (q.has('navegar')) void navegar({ to: '/condicional/$id', params: { id: String(id) } })
        }}
      />
    </main>
  )
}

function CenaPecas() {
  const [aberta, setAberta] = useState(true)
  const finalidade = q.get('finalidade') === 'faturar' ? 'faturar' : 'devolver'
  const reservadas = q.get('reservadas') ? (JSON.parse(q.get('reservadas')!) as Record<number, number>) : undefined
  return (
    <main className="p-6">
      <Button data-testid="abrir" onClick={() => setAberta(true)}>
        peças
      </Button>
      <DialogoPecasPendentes
        open={aberta}
        onClose={() => {
          anotar('fechou')
          setAberta(false)
        }}
        clienteId={Number(q.get('cliente') ?? 1)}
        clienteNome={q.get('nome') ?? '#000001 — MARIA DA SILVA SANTOS'}
        finalidade={finalidade}
        reservadas={reservadas}
        onDone={() => anotar('concluiu')}
        aoFaturar={async (marcadas) => {
          anotar({ faturar: marcadas.map((m) => [m.item.id, m.quantidade]) })
          if (q.has('falharFaturar')) throw new Error('falhou')
        }}
      />
    </main>
  )
}

function CenaVisualizar() {
  const [id, setId] = useState<number | null>(Number(q.get('id') ?? 720))
  return (
    <main className="p-6">
      <VisualizarCondicionalDialog open={id !== null} condicionalId={id} onClose={() => (anotar('fechou'), setId(null))} />
    </main>
  )
}

// The sale screens' import over the real tabs: `cliente`/`nome` is the active sale's
// customer handed to the import; `aberta=<cliente>:<vendedor>` opens that customer's sale
// first. The tabs and their lines are shown for the cases to read.
function CenaImportar() {
  const abas = useAbasDeVenda(true, q.get('liberada') !== '0')
  const importacao = useImportarCondicional({ abas, vendaLiberada: q.get('liberada') !== '0' })
  const cliente = q.get('cliente') ? { id: Number(q.get('cliente')), nome: q.get('nome') ?? '' } : null
  return (
    <main className="space-y-3 p-6">
      <Button data-testid="importar" onClick={() => importacao.abrir(cliente)}>
        Ctrl+I
      </Button>
      <pre data-testid="abas" className="text-xs">
        {JSON.stringify(abas.vendas.map((a) => ({ cliente: a.cabecalho.cliente_id, vendedor: a.cabecalho.vendedor_id ?? null, modalidade: a.cabecalho.modalidade_id ?? null, itens: a.itens.map((l) => [l.condicional_item_id, l.quantidade]) })))}
      </pre>
      <DialogosDaCondicional importacao={importacao} />
    </main>
  )
}

async function prepararImportar(): Promise<void> {
  const db = await obterBanco()
  await db.execute('UPDATE pdv SET active_checkout = 0')
  await db.execute('DELETE FROM venda_itens')
  await db.execute('DELETE FROM vendas')
  await pdvStore.carregar()
  // another seller's consignment for the customer, with one piece of product 2
  const outra = q.get('outraDe')
  if (outra) {
    const { condicionalService } = await import('../../venda/condicional/condicionalService')
    const [c, v] = outra.split(':').map(Number)
    const { id } = await condicionalService.criar({ cliente_id: c, vendedor_id: v, empresa_id: 1, estoque_id: 1, tabela_preco_id: 1, canal_venda_id: 1, tipo_operacao: 1 })
    await condicionalService.registrarItem(id, { produtoId: 2, quantidade: 1, reenviar: true })
  }
  const aberta = q.get('aberta')
  if (aberta) {
    const [c, v] = aberta.split(':').map(Number)
    const venda = await vendaService.iniciar({ cliente: { id: c }, vendedorId: v > 0 ? v : null, cpfNota: null })
    if (q.get('pecaNaAberta')) {
      const { itemService } = await import('../../venda/itens/itemService')
      const { condicionalService } = await import('../../venda/condicional/condicionalService')
      const { pecaDeCondicional } = await import('../../venda/importacao/importacaoCondicional')
      const [pecaId, qtd] = q.get('pecaNaAberta')!.split(':').map(Number)
      const item = (await condicionalService.pendentesDoCliente(c)).find((p) => p.id === pecaId)!
      await itemService.registrarDaCondicional({ ...venda, itens: [] }, pecaDeCondicional(item, c, v), String(qtd))
    }
  }
}

const busca = new URLSearchParams(q)
for (const k of ['sim', 'rota']) busca.delete(k)
const raiz = createRootRouteWithContext<ContextoDoRoteador>()({ component: () => <Raiz queryClient={queryClient} /> })
const queryClient = new QueryClient()
const arvore = raiz.addChildren([
  createRoute({ getParentRoute: () => raiz, path: '/', component: () => <main data-testid="tela-inicio">início</main> }),
  createRoute({ getParentRoute: () => raiz, path: '/condicional', component: () => <main data-testid="lista-condicional">lista</main> }),
  createRoute({ getParentRoute: () => raiz, path: '/condicional/$id', component: TelaDetalheCondicional }),
  createRoute({ getParentRoute: () => raiz, path: '/lista', component: TelaCondicionais }),
  createRoute({ getParentRoute: () => raiz, path: '/nova', component: CenaNova }),
  createRoute({ getParentRoute: () => raiz, path: '/pecas', component: CenaPecas }),
  createRoute({ getParentRoute: () => raiz, path: '/visualizar', component: CenaVisualizar }),
  createRoute({ getParentRoute: () => raiz, path: '/importar', component: CenaImportar }),
])
const inicial = q.get('rota') ?? '/nova'
const router = createRouter({ routeTree: arvore, history: createMemoryHistory({ initialEntries: ['/', '/condicional', inicial] }), context: { queryClient } })

const elemento = createRoot(document.getElementById('root')!)
semear()
  .then(() => (inicial === '/importar' ? prepararImportar() : undefined))
  .then(
  () =>
    elemento.render(
      <StrictMode>
        <RouterProvider router={router} />
      </StrictMode>,
    ),
  (e) => elemento.render(<main data-testid="falha">{String(e?.message ?? e)}</main>),
)
