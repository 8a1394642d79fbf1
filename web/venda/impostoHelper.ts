// Readers of the fiscal sources in the local database (operation code, NCM rules,
// federal exceptions, company defaults, a product's fiscal data). Tables arrive with the
// first data download, so a missing table reads as nothing; any other failure is thrown.

import { ehSemTabela, obterBanco } from '../dados/sql'
import { lerBooleano } from '../shell/textos'
import type { Coi, ExcecaoFederal, PadraoFiscal, RegraNcm } from './impostoItem'

async function ler<T>(sql: string, params: unknown[] = []): Promise<T[] | null> {
  try {
    return await (await obterBanco()).select<T>(sql, params)
  } catch (erro) {
    if (ehSemTabela(erro)) return null
    throw erro
  }
}

function json<T>(v: unknown, vazio: T): T {
  if (v && typeof v === 'object') return v as T
  if (typeof v !== 'string' || v.trim() === '') return vazio
  try {
    const o = JSON.parse(v)
    return o && typeof o === 'object' ? (o as T) : vazio
  } catch {
    return vazio
  }
}

const inteiroOuNulo = (v: unknown): number | null => (v === null || v === undefined || v === '' || !Number.isFinite(Number(v)) ? null : Number(v))

export const impostoHelper = {
  async coi(id: number | null): Promise<Coi | null> {
    if (id === null || id === undefined) return null
    const r = await ler<Record<string, unknown>>('SELECT * FROM coi WHERE id = $1 LIMIT 1', [id])
    const c = r?.[0]
    if (!c) return null
    return {
      ...c,
      id: Number(c.id),
      operacao: c.operacao == null || c.operacao === '' ? 'venda' : String(c.operacao),
      destino_operacao: c.destino_operacao == null || c.destino_operacao === '' ? 'interna' : String(c.destino_operacao),
      aplicar_coi: lerBooleano(c.aplicar_coi, false),
      dados: json(c.dados, {}),
    }
  },

  async regrasNcm(): Promise<RegraNcm[]> {
    const r = await ler<{ ncm: unknown; regra: unknown }>(
      'SELECT ncm, regra FROM regra_ncm WHERE ifnull(ativo, 0) <> 0 AND ifnull(unica, 0) <> 0 ORDER BY id',
    )
    return (r ?? []).map((l) => ({ ncm: String(l.ncm ?? ''), regra: json(l.regra, {}) }))
  },

  async excecoesFederais(): Promise<ExcecaoFederal[]> {
    const r = await ler<{ ncm: unknown; classificacao: unknown }>(
      'SELECT ncm, classificacao FROM excecao_imposto_federal WHERE ifnull(ativo, 0) <> 0 ORDER BY ncm',
    )
    return (r ?? []).map((l) => ({ ncm: String(l.ncm ?? ''), classificacao: json(l.classificacao, {}) }))
  },

  async padrao(empresaId: number | null): Promise<PadraoFiscal | null> {
    if (empresaId === null || empresaId === undefined) return null
    const r = await ler<Record<string, unknown>>(
      `SELECT pf.csosn, pf.cst_pis, pf.cst_cofins, pf.cst_icms, pf.cst_ipi, pf.aliq_pis, pf.aliq_cofins, pf.aliq_ipi,
              pf.aliq_icms, pf.cfop_estadual, pf.cfop_interestadual, e.regime_id
         FROM empresa e JOIN parametros_fiscal pf ON pf.id = e.parametros_fiscal_id
        WHERE e.id = $1 LIMIT 1`,
      [empresaId],
    )
    const p = r?.[0]
    return p ? { ...p, regime_id: inteiroOuNulo(p.regime_id) } : null
  },

  async fiscalDoProduto(produtoId: number): Promise<{ ncm: string | null; origem_mercadoria: unknown; cest: unknown } | null> {
    const r = await ler<{ ncm_id: unknown; origemmercadoria: unknown; cest: unknown }>(
      'SELECT ncm_id, origemmercadoria, cest FROM produtos WHERE id = $1 LIMIT 1',
      [produtoId],
    )
    const p = r?.[0]
    if (!p) return null
    return { ncm: p.ncm_id == null ? null : String(p.ncm_id), origem_mercadoria: p.origemmercadoria ?? null, cest: p.cest ?? null }
  },
}
