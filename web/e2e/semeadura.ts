// What the test pages over a test host and the simulator do before they show anything:
// the page's host channel goes through the case's test host, the seed's tables are created
// and filled (the terminal and company from the demo) and an operator is signed in.
import ddlDaSemente from '../../tools/simulador/semente/ddl.json'
import demo from '../../tools/simulador/demo.json'
import { aplicar, type ItemDdl } from '../dados/ddl'
import { obterBanco, sqlInsert } from '../dados/sql'
import { definirFonteDaSessao, erpAuth } from '../seguranca/erpAuth'
import { sessao } from '../seguranca/sessao'
import { auth } from '../seguranca/useAuth'
import { definirFonteMoeda, formatoMoedaPadrao } from '../shell/fontesEmpresa'

export type Linhas = Record<string, Record<string, unknown>[]>

declare global {
  interface Window {
    __hostInvocar?: (cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>
  }
}

/**
 * The page's commands go to the case's test host: through `window.__hostInvocar`, the
 * bridge the case gives the page, or straight to the host's address in `?host=` (a page
 * whose commands come in bursts, where the bridge's round trip through the case would
 * slow them).
 */
export function ligarHostDoCaso(): void {
  const invocar = window.__hostInvocar
  const endereco = new URLSearchParams(location.search).get('host')
  const pedir: ((cmd: string, args: unknown) => Promise<{ ok: boolean; valor: unknown }>) | null = invocar
    ? invocar
    : endereco
      ? async (cmd, args) =>
          (await (
            await fetch(endereco + '/invocar', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ cmd, args }) })
          ).json()) as { ok: boolean; valor: unknown }
      : null
  if (!pedir) return
  ;(window as unknown as { __lumeno: unknown }).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      const r = await pedir(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}

/** Amounts shown in the default currency format: the page has no company to read it from. */
export const usarMoedaPadrao = (): void =>
  definirFonteMoeda({ atual: () => formatoMoedaPadrao, subscribe: () => () => {}, garantirCarregado: () => {} })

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

/** The demo installation's login, in the seed's users and the simulator's. */
export const DEMO = { email: 'demo@zelvor.dev', senha: 'demo1234' } as const

export interface EntradaDoDemo {
  /** The operator's name in the session (`Demo`). */
  nome?: string
  /** The program itself counts the operator as signed in too, as its sign-in screen leaves it. */
  noPrograma?: boolean
}

/**
 * The demo operator signed in at level `nivelId`; with `fonte`, the back office signs in
 * with the same login.
 */
export function entrarComoDemo(nivelId = 1, fonte = false, { nome = 'Demo', noPrograma = false }: EntradaDoDemo = {}): void {
  if (fonte) definirFonteDaSessao(() => ({ ...DEMO }))
  sessao.definir({ ...DEMO, usuarioId: 1, empresaId: 1, nome, nivelId, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })
  if (noPrograma) auth.login(DEMO.email, nome)
}

/** The installation signed in to the back office with the demo login, as its setup leaves it. */
export async function instalacaoDoDemo(): Promise<void> {
  await erpAuth.autenticarInstalacao(DEMO.email, DEMO.senha)
}

export interface OpcoesDaCena {
  /**
   * An empty `main[data-semeando]` shows at once: the page counts as open before its
   * seeding is in, and the case waits for `window.__pronto` with a limit of its own.
   */
  semeando?: boolean
}

/**
 * Seeds, then shows the scene with what the seeding gave: `window.__pronto` once it is
 * up; a seeding failure shows instead of the scene as `main[data-erro]` (and, on a page
 * that notes its events, as `['erro', text]` in `window.__eventos`), so the case reports it.
 */
export function mostrarDepoisDe<T>(semear: () => Promise<T>, mostrar: (semeado: T) => void, opcoes: OpcoesDaCena = {}): void {
  if (opcoes.semeando) document.getElementById('root')!.innerHTML = '<main data-semeando=""></main>'
  void semear().then(
    (semeado) => {
      ;(window as unknown as { __pronto: boolean }).__pronto = true
      mostrar(semeado)
    },
    (e) => {
      const texto = String((e as Error)?.message ?? e)
      ;(window as unknown as { __eventos?: unknown[] }).__eventos?.push(['erro', texto])
      document.body.innerHTML = '<main data-erro=""></main>'
      document.querySelector('main[data-erro]')!.textContent = texto
    },
  )
}

/** Products of the page's own beside the seed's: id, description, price; each scans as `2000000000<id>`. */
export const PRODUTOS_DA_PAGINA = [
  ['300', 'Sabonete de erva-doce', '10.00'],
  ['301', 'Toalha de rosto', '25.50'],
  ['302', 'Vela aromática', '12.30'],
] as const

/** `PRODUTOS_DA_PAGINA` in the local catalogue, sold by the company at its price in the first price table. */
export async function semearProdutosDaPagina(): Promise<void> {
  const db = await obterBanco()
  for (const [id, descricao, preco] of PRODUTOS_DA_PAGINA) {
    await db.execute(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES ($1, $2, $3, 1, 1, 1, 'P', '34011190')`, [id, descricao, `2000000000${id}`])
    await db.execute('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES ($1, $1, 1)', [id])
    await db.execute('INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) VALUES ($1, $1, 1, $2, 1)', [id, preco])
  }
}

/** A register opened on this terminal that the back office has not been told of yet (no server id). */
export async function caixaAbertoSoAqui(pdvUuid: string | null, abertura = new Date().toISOString()): Promise<void> {
  await (
    await obterBanco()
  ).execute("INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura) VALUES (1, $1, 1, 'A', 1, $2)", [pdvUuid, abertura])
}

declare global {
  interface Window {
    __sql?: (q: string, p?: unknown[]) => Promise<unknown>
    __ler?: (q: string, p?: unknown[]) => Promise<unknown[]>
  }
}

/** `window.__sql` and `window.__ler`: the case writes and reads the page's database. */
export async function exporBanco(): Promise<void> {
  const db = await obterBanco()
  window.__sql = (q, p = []) => db.execute(q, p)
  window.__ler = (q, p = []) => db.select(q, p)
}
