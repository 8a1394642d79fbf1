// Reading stored sale lines back: the line's JSON data, and the cost totals of a sale that
// the save writes on its header.

import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type ExecutorSql } from '../dados/sql'
import { logger } from '../shell/logger'
import { r2, somar } from './contas'
import type { DadosLinha } from './modeloVenda'

export const itemHelper = {
  /** The line's `dados`; unreadable JSON gives none and is logged. */
  lerDados(linha: { hibrido_id?: unknown; dados?: unknown }): DadosLinha | undefined {
    const bruto = linha.dados
    if (bruto === null || bruto === undefined || bruto === '') return undefined
    if (typeof bruto === 'object') return bruto as DadosLinha
    try {
      const o = JSON.parse(String(bruto))
      return o && typeof o === 'object' ? (o as DadosLinha) : undefined
    } catch (erro) {
      void logger.general('itemHelper.lerDados', `venda_itens.dados ilegível (hibrido_id ${String(linha.hibrido_id)}) — ${textoDoErro(erro)}`)
      return undefined
    }
  },

  /** Σ cost and Σ profit of the sale's lines to 2 places; "0" for both before the table exists. */
  async custoDaVenda(hibridoId: number, transacao?: ExecutorSql): Promise<{ total_custo: string; total_lucro: string }> {
    try {
      const db = transacao ?? (await obterBanco())
      const r = await db.select<{ vl_custo: unknown; lucro: unknown }>('SELECT vl_custo, lucro FROM venda_itens WHERE hibrido_venda_id = $1', [hibridoId])
      // Summed as the stored texts, exactly: the columns are TEXT and SQLite's SUM would go through floats.
      return { total_custo: r2(somar(...r.map((l) => l.vl_custo))), total_lucro: r2(somar(...r.map((l) => l.lucro))) }
    } catch (erro) {
      if (ehSemTabela(erro) || ehSemColuna(erro)) return { total_custo: '0', total_lucro: '0' }
      throw erro
    }
  },
}
