// The names a sale's receipt prints, read from the local tables (inside the save's
// transaction when one is given): the customer with document, first phone and delivery
// address, the seller and the term; the series with its model; each line's size and
// colour. A read that fails is logged and leaves its fields empty: the receipt prints
// without them rather than stopping the save.
import { obterBanco, textoDoErro, type ExecutorSql, type Linha } from '../../dados/sql'
import type { NomesDaVenda } from '../../impressao/cupons'
import { logger } from '../../shell/logger'

const banco = async (tx?: ExecutorSql): Promise<ExecutorSql> => tx ?? (await obterBanco())
const texto = (v: unknown): string | null => {
  const t = v === null || v === undefined ? '' : String(v).trim()
  return t ? t : null
}

async function registrado<T>(contexto: string, vazio: T, fn: () => Promise<T>): Promise<T> {
  try {
    return await fn()
  } catch (e) {
    void logger.general(contexto, textoDoErro(e))
    return vazio
  }
}

/** The first row of a side read; a table still missing only empties its fields. */
async function primeira(db: ExecutorSql, contexto: string, sql: string, params: unknown[]): Promise<Linha | undefined> {
  try {
    return (await db.select<Linha>(sql, params))[0]
  } catch (e) {
    void logger.general(contexto, textoDoErro(e))
    return undefined
  }
}

type Pessoas = Pick<NomesDaVenda, 'clienteNome' | 'clienteDocumento' | 'clienteTelefone' | 'vendedorNome' | 'prazo' | 'clienteEndereco'>
type Documento = Pick<NomesDaVenda, 'serie' | 'modeloAbreviado' | 'modeloDocumentoId'>

export const cupomHelper = {
  pessoas(hibridoId: number, tx?: ExecutorSql): Promise<Pessoas> {
    return registrado('cupomHelper.pessoas', {}, async () => {
      const db = await banco(tx)
      const [v] = await db.select<Linha>(
        `SELECT v.cliente_id, c.nome AS cliente, c.cpf_cnpj, s.nome AS vendedor, v.prazo_id, v.cliente_endereco_id
           FROM vendas v LEFT JOIN pessoas c ON c.id = v.cliente_id LEFT JOIN pessoas s ON s.id = v.vendedor_id
          WHERE v.hibrido_id = $1`,
        [hibridoId],
      )
      if (!v) return {}
      const saida: Pessoas = { clienteNome: texto(v.cliente), clienteDocumento: texto(v.cpf_cnpj), vendedorNome: texto(v.vendedor), clienteTelefone: null, prazo: null, clienteEndereco: null }
      if (v.cliente_id !== null && v.cliente_id !== undefined) {
        const f = await primeira(db, 'cupomHelper.pessoas', 'SELECT fone FROM pessoas_fone WHERE pessoa_id = $1 ORDER BY ifnull(principal, 0) DESC, id LIMIT 1', [v.cliente_id])
        saida.clienteTelefone = texto(f?.fone)
      }
      if (v.prazo_id !== null && v.prazo_id !== undefined) {
        const p = await primeira(db, 'cupomHelper.pessoas', 'SELECT descricao FROM prazo_pagamento WHERE id = $1', [v.prazo_id])
        saida.prazo = texto(p?.descricao)
      }
      if (v.cliente_endereco_id !== null && v.cliente_endereco_id !== undefined) {
        const e = await primeira(db, 'cupomHelper.pessoas', 'SELECT endereco, numero, bairro, cidade, uf FROM pessoas_endereco WHERE id = $1', [v.cliente_endereco_id])
        if (e && (texto(e.endereco) || texto(e.cidade)))
          saida.clienteEndereco = { endereco: texto(e.endereco), numero: texto(e.numero), bairro: texto(e.bairro), cidade: texto(e.cidade), uf: texto(e.uf) }
      }
      return saida
    })
  },

  documento(hibridoId: number, tx?: ExecutorSql): Promise<Documento> {
    return registrado('cupomHelper.documento', {}, async () => {
      const [d] = await (await banco(tx)).select<Linha>(
        `SELECT s.serie, m.abreviacao, s.modelo_documento_id FROM vendas v
           JOIN serie_fiscal s ON s.id = v.serie_id LEFT JOIN modelo_documento m ON m.id = s.modelo_documento_id
          WHERE v.hibrido_id = $1`,
        [hibridoId],
      )
      if (!d) return {}
      const modelo = d.modelo_documento_id === null || d.modelo_documento_id === undefined ? null : Number(d.modelo_documento_id)
      return { serie: texto(d.serie), modeloAbreviado: texto(d.abreviacao), modeloDocumentoId: modelo }
    })
  },

  async nomes(hibridoId: number, tx?: ExecutorSql): Promise<NomesDaVenda> {
    const vazio: NomesDaVenda = {
      serie: null, modeloDocumentoId: null, modeloAbreviado: null, clienteNome: null, clienteDocumento: null,
      clienteTelefone: null, clienteEndereco: null, vendedorNome: null, prazo: null,
    }
    // One after the other: inside a transaction the reads share its one connection.
    const pessoas = await cupomHelper.pessoas(hibridoId, tx)
    const documento = await cupomHelper.documento(hibridoId, tx)
    return { ...vazio, ...pessoas, ...documento }
  },

  gradesDosItens(hibridoId: number, tx?: ExecutorSql): Promise<Record<string, { tam: string | null; cor: string | null }>> {
    return registrado('cupomHelper.gradesDosItens', {}, async () => {
      const linhas = await (await banco(tx)).select<Linha>(
        `SELECT i.hibrido_id, t.descricao AS tam, c.descricao AS cor FROM venda_itens i
           JOIN produtos_gradeamento g ON g.id = i.grade_id
           LEFT JOIN produtos_grades_itens t ON t.id = g.grade_item_id
           LEFT JOIN produtos_grades_itens c ON c.id = g.grade_item2_id
          WHERE i.hibrido_venda_id = $1`,
        [hibridoId],
      )
      return Object.fromEntries(linhas.map((l) => [String(l.hibrido_id), { tam: texto(l.tam), cor: texto(l.cor) }]))
    })
  },
}
