// The seeded shop in the test host's database, and small changes to the terminal row
// that the sale and cash-register tests make per case.
import { obterBanco, sqlUpdate, colunasDaTabela } from '../dados/sql'
import { carregarSemente, inserir } from './sementeDaVenda'

export async function prepararLoja(): Promise<void> {
  await carregarSemente()
}

/** Sets columns of the terminal row (id 1). */
export async function ajustarPdv(campos: Record<string, unknown>): Promise<void> {
  const cmd = sqlUpdate('pdv', { id: 1, ...campos }, await colunasDaTabela('pdv'))
  if (cmd) await (await obterBanco()).execute(cmd.sql, cmd.params)
}

export async function limparTabelas(...tabelas: string[]): Promise<void> {
  const db = await obterBanco()
  for (const t of tabelas) await db.execute(`DELETE FROM "${t}"`)
}

/** Runs `fn` with the terminal row removed, putting it back afterwards. */
export async function semTerminal<T>(fn: () => Promise<T>): Promise<T> {
  const db = await obterBanco()
  const [linha] = await db.select<Record<string, unknown>>('SELECT * FROM pdv')
  await db.execute('DELETE FROM pdv')
  try {
    return await fn()
  } finally {
    await inserir('pdv', [linha])
  }
}
