// Exchange rates of the company's default currency, from the JSON `transacoes` column
// of its `moeda` row, each entry joined with the currency it names.
import { logger } from '../shell/logger'
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro } from './sql'

export interface TransacaoCambio {
  moeda_id: number
  operacao: unknown
  cambio: number
  descricao: string
  simbolo: string
}

export interface TabelaCambio {
  moeda_base_id: number
  n_moeda_base: string
  transacoes: TransacaoCambio[]
}

const ordemPtBr = new Intl.Collator('pt-BR', { sensitivity: 'base' })

export const cambioHelper = {
  async obter(): Promise<TabelaCambio | null> {
    try {
      const db = await obterBanco()
      const base = (
        await db.select<{ id: number; descricao: unknown; transacoes: unknown }>(
          'SELECT m."id" AS id, m."descricao" AS descricao, m."transacoes" AS transacoes ' +
            'FROM (SELECT * FROM "empresa" LIMIT 1) e JOIN "moeda" m ON m."id" = e."moeda_padrao_id"',
        )
      )[0]
      if (!base || base.transacoes === null || base.transacoes === undefined) return null
      const texto = String(base.transacoes).trim()
      if (!texto) return null
      let entradas: unknown
      try {
        entradas = JSON.parse(texto)
      } catch {
        return null
      }
      if (!Array.isArray(entradas) || entradas.length === 0) return null
      const moedas = await db.select<{ id: number; descricao: unknown; simbolo: unknown }>(
        'SELECT "id" AS id, "descricao" AS descricao, "simbolo" AS simbolo FROM "moeda"',
      )
      const porId = new Map(moedas.map((m) => [Number(m.id), m]))
      const transacoes: TransacaoCambio[] = []
      for (const e of entradas as Record<string, unknown>[]) {
        if (!e || e.moeda_id === null || e.moeda_id === undefined) continue
        const m = porId.get(Number(e.moeda_id))
        if (!m) continue
        const c = Number(e.cambio)
        transacoes.push({
          moeda_id: Number(e.moeda_id),
          operacao: e.operacao,
          cambio: Number.isFinite(c) ? c : 0,
          descricao: m.descricao === null || m.descricao === undefined ? '' : String(m.descricao),
          simbolo: m.simbolo === null || m.simbolo === undefined ? '' : String(m.simbolo),
        })
      }
      transacoes.sort((a, b) => ordemPtBr.compare(a.descricao, b.descricao))
      return {
        moeda_base_id: base.id,
        n_moeda_base: base.descricao === null || base.descricao === undefined ? '' : String(base.descricao),
        transacoes,
      }
    } catch (e) {
      if (!ehSemTabela(e) && !ehSemColuna(e)) void logger.general('cambioHelper.obter', textoDoErro(e))
      return null
    }
  },
}
