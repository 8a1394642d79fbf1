// The simulator's seeded sale tables, created and filled in the test host's database:
// the sale tables of semente/ plus the company and terminal tables of the demo back office.
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { obterBanco, sqlInsert } from '../dados/sql'
import { aplicar, type ItemDdl } from '../dados/ddl'

const simulador = join(__dirname, '../../tools/simulador')
const semente = join(simulador, 'semente')

export const ddlDaSemente: ItemDdl[] = JSON.parse(readFileSync(join(semente, 'ddl.json'), 'utf8'))

const demo = JSON.parse(readFileSync(join(simulador, 'demo.json'), 'utf8')) as { tabelas: ItemDdl[]; linhas: Record<string, Record<string, unknown>[]> }
const DA_DEMO = ['empresa', 'pdv']

export async function inserir(tabela: string, linhas: Record<string, unknown>[]): Promise<void> {
  const db = await obterBanco()
  const colunas = (await db.select<{ name: string }>(`PRAGMA table_info("${tabela}")`)).map((c) => c.name)
  for (const l of linhas) {
    const cmd = sqlInsert(tabela, l, colunas)!
    await db.execute(cmd.sql, cmd.params)
  }
}

export const linhasDaSemente = (tabela: string): Record<string, unknown>[] =>
  DA_DEMO.includes(tabela) ? demo.linhas[tabela] ?? [] : JSON.parse(readFileSync(join(semente, 'dados', tabela + '.json'), 'utf8'))

/** Creates every seeded table through the table-definition engine and inserts its rows. */
export async function carregarSemente(): Promise<void> {
  const tabelas = [...ddlDaSemente, ...demo.tabelas.filter((t) => DA_DEMO.includes(t.item))]
  await aplicar(tabelas)
  for (const t of tabelas) await inserir(t.item, linhasDaSemente(t.item))
}
