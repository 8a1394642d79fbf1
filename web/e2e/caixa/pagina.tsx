// The open register's dialogs over the real command table and the simulator: the case
// bridges the page's host channel to a test host (`window.__hostInvocar`) and passes the
// simulator's address and the register's server id (`?api=…&caixa=…`); the page seeds
// the terminal, the people and the register into its database, signs the operator in
// and hosts the register's panel with buttons for the menu's actions.
import { RouterProvider, createMemoryHistory, createRootRoute, createRouter } from '@tanstack/react-router'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import moeda from '../../../tools/simulador/semente/dados/moeda.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { definirFonteDaSessao } from '../../seguranca/erpAuth'
import { sessao } from '../../seguranca/sessao'
import { ajustes } from '../../shell/ajustes'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'
import { PainelDoCaixa, useMenuDoCaixa, useSituacaoCaixa } from '../../venda/caixa'

declare global {
  interface Window {
    __eventos: unknown[]
    __pronto: boolean
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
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

const params = new URLSearchParams(location.search)
ajustes.baseApi = params.get('api') ?? ajustes.baseApi
const caixaId = Number(params.get('caixa'))
const pdvUuid = params.get('uuid') ?? 'caixa-navegador'
// `?fechado=1`: no register open on this terminal, for the opening dialog
const fechado = params.get('fechado') === '1'

const linhas: Record<string, Record<string, unknown>[]> = {
  pdv: (demo as { linhas: Record<string, Record<string, unknown>[]> }).linhas.pdv,
  empresa: (demo as { linhas: Record<string, Record<string, unknown>[]> }).linhas.empresa,
  usuarios,
  pessoas,
  moeda,
}

// tables the screens read besides the seeded rows: created empty
const ESTRUTURA = ['financeiro_caixa', 'vendas', 'pessoas_fone', 'pessoas_email', 'pessoas_endereco', 'pessoas_segmentos', 'pessoas_carteira']

async function semear(): Promise<void> {
  const tabelas = [
    ...(ddlDaSemente as ItemDdl[]).filter((t) => t.item in linhas || ESTRUTURA.includes(t.item)),
    ...(demo as { tabelas: ItemDdl[] }).tabelas.filter((t) => t.item === 'pdv' || t.item === 'empresa'),
  ]
  await aplicar(tabelas)
  const db = await obterBanco()
  for (const [tabela, registros] of Object.entries(linhas)) {
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${tabela}")`)).map((c) => c.name)
    await db.execute(`DELETE FROM "${tabela}"`)
    for (const r of registros) {
      const cmd = sqlInsert(tabela, r, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
  if (!fechado) await db.execute(
    "INSERT INTO financeiro_caixa (pdv_uuid, id, empresa_id, pdv_id, operador_id, saldo_abertura, status, inf_caixa, inf_conferencia, data_abertura) VALUES ($1, $2, 1, 1, 1, '100.00', 'A', '', '', $3)",
    [pdvUuid, caixaId, new Date().toISOString()],
  )
  definirFonteDaSessao(() => ({ email: 'demo@zelvor.dev', senha: 'demo1234' }))
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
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

definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()
const router = createRouter({ routeTree: createRootRoute({ component: Cena }), history: createMemoryHistory({ initialEntries: ['/'] }) })
void semear().catch((e) => {
  // a seeding failure shows instead of the scene, so the case reports it
  document.body.innerHTML = '<main data-erro="">' + String((e as Error)?.message ?? e) + '</main>'
}).then(() => {
  if (document.querySelector('main[data-erro]')) return
  window.__pronto = true
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  )
})
