// Local identity backfill: every row this terminal creates for the server (sales, sale
// items, cash-register rows) carries a pdv_uuid before it is sent. SQLite computes a
// fresh version-4 UUID per row, so one statement fills many rows with distinct values.
import { logger } from '../shell/logger'
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type ExecutorSql } from './sql'

const hex = (n: number) => `lower(hex(randomblob(${n})))`

/** A lower-case version-4 UUID, evaluated per row. */
export const UUID_V4_SQL =
  `${hex(4)} || '-' || ${hex(2)} || '-4' || substr(${hex(2)}, 2) || '-' || ` +
  `substr('89ab', 1 + (abs(random()) % 4), 1) || substr(${hex(2)}, 2) || '-' || ${hex(6)}`

const SEM_UUID = `("pdv_uuid" IS NULL OR "pdv_uuid" = '') AND "id" IS NULL`

export async function preencherPdvUuid(): Promise<Record<string, number>> {
  const db = await obterBanco()
  const tabelas = ['vendas', 'venda_itens', 'financeiro_caixa']
  // Each table on its own: asked together, answered in the tables' order.
  const contagens = await Promise.all(
    tabelas.map(async (tabela) => {
      try {
        const r = await db.execute(`UPDATE "${tabela}" SET "pdv_uuid" = ${UUID_V4_SQL} WHERE ${SEM_UUID}`)
        return r.rowsAffected
      } catch (e) {
        if (!ehSemTabela(e) && !ehSemColuna(e)) void logger.general('identidade', tabela + ': ' + textoDoErro(e))
        return 0
      }
    }),
  )
  const preenchidas: Record<string, number> = {}
  tabelas.forEach((tabela, i) => {
    if (contagens[i] > 0) preenchidas[tabela] = contagens[i]
  })
  return preenchidas
}

export async function garantirUuidVenda(handle: ExecutorSql, hibridoId: number): Promise<void> {
  await handle.execute(`UPDATE "vendas" SET "pdv_uuid" = ${UUID_V4_SQL} WHERE ${SEM_UUID} AND "hibrido_id" = $1`, [
    hibridoId,
  ])
  await handle.execute(
    `UPDATE "venda_itens" SET "pdv_uuid" = ${UUID_V4_SQL} WHERE ${SEM_UUID} AND "hibrido_venda_id" = $1`,
    [hibridoId],
  )
}

export async function garantirUuidCaixa(handle: ExecutorSql, hibridoId: number): Promise<string | null> {
  await handle.execute(
    `UPDATE "financeiro_caixa" SET "pdv_uuid" = ${UUID_V4_SQL} WHERE ${SEM_UUID} AND "hibrido_id" = $1`,
    [hibridoId],
  )
  const r = await handle.select<{ pdv_uuid: string | null }>(
    'SELECT "pdv_uuid" FROM "financeiro_caixa" WHERE "hibrido_id" = $1',
    [hibridoId],
  )
  return r[0] ? (r[0].pdv_uuid ?? null) : null
}
