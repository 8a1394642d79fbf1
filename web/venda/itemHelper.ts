// Reading stored sale lines back: the line's JSON data, and the cost totals of a sale that
// the save writes on its header.

import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type ExecutorSql } from '../dados/sql'
import { logger } from '../shell/logger'
import { lerBooleano } from '../shell/textos'
import { r2, somar } from './contas'
import type { DadosLinha, LinhaVenda } from './modeloVenda'

const SQL_DA_VENDA = `SELECT i.*, u.tipovalor AS tipovalor, g1.descricao AS grade_1, g2.descricao AS grade_2, m.descricao AS marca
  FROM venda_itens i
  LEFT JOIN produtos_unidades u ON u.id = i.unidade_medida_id
  LEFT JOIN produtos_gradeamento pg ON pg.id = i.grade_id
  LEFT JOIN produtos_grades_itens g1 ON g1.id = pg.grade_item_id
  LEFT JOIN produtos_grades_itens g2 ON g2.id = pg.grade_item2_id
  LEFT JOIN produtos p ON p.id = i.produto_id
  LEFT JOIN produtos_marcas m ON m.id = p.marca_id
 WHERE i.hibrido_venda_id = $1
 ORDER BY i.sequencia, i.hibrido_id`

const comoTexto = (v: unknown): string | null => (v === null || v === undefined ? null : String(v))
const comoNumero = (v: unknown): number | null => (v === null || v === undefined || v === '' ? null : Number(v))

function fracionavel(tipovalor: unknown): boolean | undefined {
  const t = String(tipovalor ?? '').trim().toUpperCase()
  return t === 'F' ? true : t === 'I' ? false : undefined
}

function variacao(...partes: unknown[]): string | null {
  const t = partes.map((p) => String(p ?? '').trim()).filter((p) => p !== '').join(' · ')
  return t === '' ? null : t
}

export interface LinhaDeCusto {
  produto_id: number | null
  descricao: string | null
  vl_produtos: unknown
  vl_custo: unknown
}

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

  /** What each stored line sells for and costs, by description; none before the table or columns exist. */
  async linhasDeCusto(hibridoId: number): Promise<LinhaDeCusto[]> {
    try {
      const db = await obterBanco()
      return await db.select<LinhaDeCusto>(
        'SELECT produto_id, descricao, vl_produtos, vl_custo FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY descricao, sequencia',
        [hibridoId],
      )
    } catch (erro) {
      if (ehSemTabela(erro) || ehSemColuna(erro)) return []
      throw erro
    }
  },

  /** The stored lines of a sale as the tab holds them, by sequence. */
  async daVenda(hibridoId: number, transacao?: ExecutorSql): Promise<LinhaVenda[]> {
    const db = transacao ?? (await obterBanco())
    let linhas: Record<string, unknown>[]
    try {
      linhas = await db.select<Record<string, unknown>>(SQL_DA_VENDA, [hibridoId])
    } catch (erro) {
      if (ehSemTabela(erro)) return []
      throw erro
    }
    return linhas.map((l) => {
      const { tipovalor, grade_1, grade_2, marca, ...colunas } = l
      const valorUnitario = comoTexto(l.valor_unitario) ?? '0'
      const dados = itemHelper.lerDados(l)
      const linha: LinhaVenda = {
        ...colunas,
        hibridoId: Number(l.hibrido_id),
        pdvUuid: String(l.pdv_uuid ?? ''),
        sequencia: Number(l.sequencia),
        produto_id: Number(l.produto_id),
        grade_id: comoNumero(l.grade_id),
        grade: variacao(grade_1, grade_2),
        descricao: String(l.descricao ?? ''),
        referencia: comoTexto(l.referencia),
        gtin: comoTexto(l.gtin),
        unidade_id: comoNumero(l.unidade_medida_id),
        unidade: comoTexto(l.medida_descricao),
        marca: comoTexto(marca),
        quantidade: comoTexto(l.quantidade) ?? '0',
        valor_unitario: valorUnitario,
        valor_final: comoTexto(l.valor_final) ?? valorUnitario,
        sub_desconto: comoTexto(l.sub_desconto) ?? '0',
        promocional: lerBooleano(l.promocional, false),
        dados: dados as DadosLinha,
        total: comoTexto(l.vl_produtos) ?? '0',
        vl_icms_st: comoTexto(l.vl_icms_st) ?? undefined,
        sub_frete: comoTexto(l.sub_frete) ?? undefined,
        condicional_id: comoNumero(l.condicional_id),
        condicional_item_id: comoNumero(l.condicional_item_id),
        hash_kit: comoTexto(l.hash_kit)?.trim() || null,
        produtos_kits_tabela_id: comoNumero(l.produtos_kits_tabela_id),
      }
      const f = fracionavel(tipovalor)
      if (f !== undefined) linha.fracionavel = f
      if (dados === undefined) delete (linha as Partial<LinhaVenda>).dados
      return linha
    })
  },
}
