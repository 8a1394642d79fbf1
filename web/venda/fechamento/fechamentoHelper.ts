// Local reads of the closing: the sale's series text, its `dados`, the payment terms of a
// price table, and what the panels offer (PIX accounts, card brands, the cash term). Tables or columns still missing (the schema comes from the server)
// read as empty; other failures propagate.
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type ExecutorSql, type Linha } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { lerBooleano } from '../../shell/textos'
import type { LinhaPrazo } from './crediario'

export interface ContaPix {
  id: number
  descricao: string
}

export interface Bandeira {
  id: number
  descricao: string
  credito: boolean
  debito: boolean
}

async function ler<T>(contexto: string, vazio: T, fn: () => Promise<T>): Promise<T> {
  try {
    return await fn()
  } catch (erro) {
    if (!ehSemTabela(erro) && !ehSemColuna(erro)) throw erro
    void logger.general(contexto, textoDoErro(erro))
    return vazio
  }
}

const banco = async (tx?: ExecutorSql): Promise<ExecutorSql> => tx ?? (await obterBanco())

export const fechamentoHelper = {
  serieDaVenda(serieId: number | null | undefined, tx?: ExecutorSql): Promise<string | null> {
    if (serieId === null || serieId === undefined) return Promise.resolve(null)
    return ler('fechamentoHelper.serieDaVenda', null, async () => {
      const [l] = await (await banco(tx)).select<Linha>('SELECT serie FROM serie_fiscal WHERE id = $1', [serieId])
      return l && l.serie !== null && l.serie !== undefined ? String(l.serie) : null
    })
  },

  dadosDaVenda(hibridoId: number, tx?: ExecutorSql): Promise<Record<string, unknown>> {
    return ler('fechamentoHelper.dadosDaVenda', {}, async () => {
      const [l] = await (await banco(tx)).select<Linha>('SELECT dados FROM vendas WHERE hibrido_id = $1', [hibridoId])
      const bruto = l?.dados
      if (bruto === null || bruto === undefined || bruto === '') return {}
      if (typeof bruto === 'object') return Array.isArray(bruto) ? {} : (bruto as Record<string, unknown>)
      try {
        const o = JSON.parse(String(bruto))
        return o && typeof o === 'object' && !Array.isArray(o) ? o : {}
      } catch (erro) {
        void logger.general('fechamentoHelper.dadosDaVenda', `vendas.dados ilegível (hibrido_id ${hibridoId}) — ${textoDoErro(erro)}`)
        return {}
      }
    })
  },

  prazos(tabelaPrecoId: number | null | undefined, tx?: ExecutorSql): Promise<LinhaPrazo[]> {
    return ler('fechamentoHelper.prazos', [], async () =>
      (await banco(tx)).select<LinhaPrazo & Linha>(
        `SELECT p.id, p.descricao, p.tipo_forma, p.dados, p.desdobramento FROM prazo_pagamento p
          WHERE p.ativo = 1 AND ifnull(p.showvendas, 1) = 1
            AND (NOT EXISTS (SELECT 1 FROM prazo_pagamento_tabelas t WHERE t.prazo_id = p.id AND t.tabela_id = $1)
                 OR EXISTS (SELECT 1 FROM prazo_pagamento_tabelas t WHERE t.prazo_id = p.id AND t.tabela_id = $1 AND t.permitir = 1))
          ORDER BY p.prioridade DESC, p.descricao`,
        [tabelaPrecoId ?? 0],
      ),
    )
  },

  contasPix(empresaId: number | null | undefined, tx?: ExecutorSql): Promise<ContaPix[]> {
    return ler('fechamentoHelper.contasPix', [], async () =>
      (
        await (await banco(tx)).select<Linha>(
          'SELECT id, descricao FROM pix WHERE ativo = 1 AND (empresa_id IS NULL OR empresa_id = $1) ORDER BY descricao',
          [empresaId ?? 0],
        )
      ).map((l) => ({ id: Number(l.id), descricao: String(l.descricao ?? '') })),
    )
  },

  bandeiras(empresaId: number | null | undefined, tx?: ExecutorSql): Promise<Bandeira[]> {
    return ler('fechamentoHelper.bandeiras', [], async () =>
      (
        await (await banco(tx)).select<Linha>(
          'SELECT id, descricao, credito, debito FROM bandeira_cartao WHERE ativo = 1 AND (empresa_id IS NULL OR empresa_id = $1) ORDER BY descricao',
          [empresaId ?? 0],
        )
      ).map((l) => ({
        id: Number(l.id),
        descricao: String(l.descricao ?? ''),
        credito: lerBooleano(l.credito, true),
        debito: lerBooleano(l.debito, true),
      })),
    )
  },

  desdobramentoDoAvista(tx?: ExecutorSql): Promise<unknown> {
    return ler('fechamentoHelper.desdobramentoDoAvista', null, async () => {
      const [l] = await (await banco(tx)).select<Linha>('SELECT desdobramento FROM prazo_pagamento WHERE id = 1')
      return l?.desdobramento ?? null
    })
  },
}
