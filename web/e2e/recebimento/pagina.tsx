// The pending sales list and the receivables dialog over the real command table and the
// simulator: the case bridges the page's host channel to a test host
// (`window.__hostInvocar`) and passes the simulator's address and the register's server
// id (`?api=…&caixa=…&tela=pendentes|recebimento`); the page seeds the terminal, the
// people and the register into its database, signs the operator in and shows the list,
// or the register's panel with a button that opens the receivables dialog.
import { RouterProvider, createMemoryHistory, createRootRoute, createRouter } from '@tanstack/react-router'
import { StrictMode } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import ddlDaSemente from '../../../tools/simulador/semente/ddl.json'
import demo from '../../../tools/simulador/demo.json'
import usuarios from '../../../tools/simulador/semente/dados/usuarios.json'
import pessoas from '../../../tools/simulador/semente/dados/pessoas.json'
import pix from '../../../tools/simulador/semente/dados/pix.json'
import bandeiras from '../../../tools/simulador/semente/dados/bandeira_cartao.json'
import { aplicar, type ItemDdl } from '../../dados/ddl'
import { obterBanco, sqlInsert } from '../../dados/sql'
import { definirFonteDaSessao } from '../../seguranca/erpAuth'
import { sessao } from '../../seguranca/sessao'
import { ajustes } from '../../shell/ajustes'
import { definirFonteMoeda, formatoMoedaPadrao } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, Toaster, TooltipProvider } from '../../shell/ui'
import { PainelDoCaixa, useMenuDoCaixa, useSituacaoCaixa } from '../../venda/caixa'
import { ListaPendentes } from '../../venda/quitacao'
import { LiberacaoProvider } from '../../seguranca/liberacao'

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
const tela = params.get('tela') ?? 'pendentes'

const linhas: Record<string, Record<string, unknown>[]> = {
  pdv: (demo as { linhas: Record<string, Record<string, unknown>[]> }).linhas.pdv,
  empresa: (demo as { linhas: Record<string, Record<string, unknown>[]> }).linhas.empresa,
  usuarios,
  pessoas,
  pix,
  bandeira_cartao: bandeiras,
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
  await db.execute(
    "INSERT INTO financeiro_caixa (pdv_uuid, id, empresa_id, pdv_id, operador_id, saldo_abertura, status, inf_caixa, inf_conferencia, data_abertura) VALUES ($1, $2, 1, 1, 1, '100.00', 'A', '', '', $3)",
    [pdvUuid, caixaId, new Date().toISOString()],
  )
  definirFonteDaSessao(() => ({ email: 'demo@zelvor.dev', senha: 'demo1234' }))
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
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
