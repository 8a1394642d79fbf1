// What the test pages over a test host and the simulator do before they show anything:
// the page's host channel goes through the case's test host, the seed's tables are created
// and filled (the terminal and company from the demo) and an operator is signed in.
import ddlDaSemente from '../../tools/simulador/semente/ddl.json'
import demo from '../../tools/simulador/demo.json'
import { aplicar, type ItemDdl } from '../dados/ddl'
import { obterBanco, sqlInsert } from '../dados/sql'
import { definirFonteDaSessao } from '../seguranca/erpAuth'
import { sessao } from '../seguranca/sessao'

export type Linhas = Record<string, Record<string, unknown>[]>

declare global {
  interface Window {
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
  }
}

/** The case bridges `window.__hostInvocar` to its test host: the page's commands go there. */
export function ligarHostDoCaso(): void {
  const invocar = window.__hostInvocar
  if (!invocar) return
  ;(window as unknown as { __lumeno: unknown }).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      const r = await invocar(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}

const daDemo = demo as unknown as { tabelas: ItemDdl[]; linhas: Linhas }

/** The demo installation's terminal and company rows. */
export const terminalDoDemo = (): Linhas => ({ pdv: daDemo.linhas.pdv, empresa: daDemo.linhas.empresa })

export interface OpcoesDaSemeadura {
  /** Tables the screens read besides those given rows: created empty. */
  estrutura?: readonly string[]
  /**
   * `manter` (the default): a table that already has rows, from an earlier opening of the
   * page over the same host, keeps them; `substituir`: its rows are replaced.
   */
  existentes?: 'manter' | 'substituir'
}

/** Creates the tables of `linhas` from the seed's definitions (the demo's for terminal and company) and fills them. */
export async function semearTabelas(linhas: Linhas, opcoes: OpcoesDaSemeadura = {}): Promise<void> {
  const estrutura = opcoes.estrutura ?? []
  const quer = (t: ItemDdl) => t.item in linhas || estrutura.includes(t.item)
  await aplicar([...(ddlDaSemente as ItemDdl[]).filter(quer), ...daDemo.tabelas.filter((t) => (t.item === 'pdv' || t.item === 'empresa') && quer(t))])
  const db = await obterBanco()
  for (const [tabela, registros] of Object.entries(linhas)) {
    if (opcoes.existentes === 'substituir') await db.execute(`DELETE FROM "${tabela}"`)
    else if ((await db.select(`SELECT 1 FROM "${tabela}" LIMIT 1`)).length > 0) continue
    const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${tabela}")`)).map((c) => c.name)
    for (const r of registros) {
      const cmd = sqlInsert(tabela, r, colunas)!
      await db.execute(cmd.sql, cmd.params)
    }
  }
}

/** Every table of the seed with its rows, the terminal and company from the demo. */
export function semente(): Linhas {
  const dados = import.meta.glob<{ default: Record<string, unknown>[] }>('../../tools/simulador/semente/dados/*.json', { eager: true })
  const saida: Linhas = {}
  for (const t of ddlDaSemente as ItemDdl[]) saida[t.item] = dados[`../../tools/simulador/semente/dados/${t.item}.json`]?.default ?? []
  return { ...saida, ...terminalDoDemo() }
}

/** A register of this terminal open in the local database, as the back office's register `caixaId`. */
export async function caixaAbertoLocal(pdvUuid: string, caixaId: number): Promise<void> {
  await (
    await obterBanco()
  ).execute(
    "INSERT INTO financeiro_caixa (pdv_uuid, id, empresa_id, pdv_id, operador_id, saldo_abertura, status, inf_caixa, inf_conferencia, data_abertura) VALUES ($1, $2, 1, 1, 1, '100.00', 'A', '', '', $3)",
    [pdvUuid, caixaId, new Date().toISOString()],
  )
}

/** The demo operator signed in at level `nivelId`; with `fonte`, the back office signs in with the same login. */
export function entrarComoDemo(nivelId = 1, fonte = false): void {
  if (fonte) definirFonteDaSessao(() => ({ email: 'demo@zelvor.dev', senha: 'demo1234' }))
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
}

/**
 * Seeds, then shows the scene: `window.__pronto` once it is up; a seeding failure shows
 * instead of the scene as `main[data-erro]`, so the case reports it.
 */
export function mostrarDepoisDe(semear: () => Promise<void>, mostrar: () => void): void {
  void semear()
    .catch((e) => {
      document.body.innerHTML = '<main data-erro="">' + String((e as Error)?.message ?? e) + '</main>'
    })
    .then(() => {
      if (document.querySelector('main[data-erro]')) return
      ;(window as unknown as { __pronto: boolean }).__pronto = true
      mostrar()
    })
}
