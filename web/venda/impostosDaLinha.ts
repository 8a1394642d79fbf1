// The tax step of every item write: the fiscal sources read from the local tables for the
// sale's operation code and company, the product's fiscal data and unit cost, and the
// stored fields of the line. The rules themselves are the pure ones of impostoItem.

import { produtoHelper } from '../cadastros/produtos'
import { impostoHelper } from './impostoHelper'
import { aplicarImpostos, camposParaGravar, contextoFiscal, type ContextoFiscal, type EntradaImposto, type FontesFiscais, type LinhaTributada } from './impostoItem'

export interface Preparado {
  ctx: ContextoFiscal
  fontes: FontesFiscais
  aplicar: (linha: EntradaImposto) => LinhaTributada
}

/** The tax context of a sale: the four sources read in parallel. */
export async function preparar(coiId: number | null, empresaId: number | null): Promise<Preparado> {
  const chave = `${coiId ?? ''}|${empresaId ?? ''}`
  let p = preparados.get(chave)
  if (!p) {
    p = lerFontes(coiId, empresaId)
    preparados.set(chave, p)
    // a failed read is not kept: the next line reads again
    p.catch(() => preparados.get(chave) === p && preparados.delete(chave))
  }
  return p
}

// The fiscal sources change only with a data download: read once per operation code and
// company, and dropped when a download is confirmed.
const preparados = new Map<string, Promise<Preparado>>()

export function esquecerFontesFiscais(): void {
  preparados.clear()
}

async function lerFontes(coiId: number | null, empresaId: number | null): Promise<Preparado> {
  const [coi, regrasNcm, excecoesFederais, padrao] = await Promise.all([
    impostoHelper.coi(coiId),
    impostoHelper.regrasNcm(),
    impostoHelper.excecoesFederais(),
    impostoHelper.padrao(empresaId),
  ])
  const fontes: FontesFiscais = { coi, regrasNcm, excecoesFederais, padrao }
  const ctx = contextoFiscal(fontes, coiId)
  return { ctx, fontes, aplicar: (linha) => aplicarImpostos(ctx, fontes, linha) }
}

export interface VendaFiscal {
  coi_id?: number | null
  empresa_id?: number | null
}

export interface LinhaParaImposto {
  produto_id: number
  /** The product's fiscal data and cost as the lookup brought them; read again when absent. */
  ncm?: string | null
  origem_mercadoria?: unknown
  cest?: unknown
  custo_unitario?: unknown
  quantidade: unknown
  valor_unitario: unknown
  valor_final: unknown
  sub_desconto?: unknown
  sub_frete?: unknown
  sub_outros?: unknown
}

/** The stored tax and amount fields of a line, as text. */
export async function impostosDaLinha(venda: VendaFiscal, linha: LinhaParaImposto): Promise<Record<string, string>> {
  const empresa = venda.empresa_id ?? null
  const trazFiscal = linha.ncm !== undefined && linha.origem_mercadoria !== undefined
  const trazCusto = linha.custo_unitario !== undefined
  const [prep, fiscal, custo] = await Promise.all([
    preparar(venda.coi_id ?? null, empresa),
    trazFiscal ? { ncm: linha.ncm ?? null, origem_mercadoria: linha.origem_mercadoria, cest: linha.cest ?? null } : impostoHelper.fiscalDoProduto(linha.produto_id),
    trazCusto ? (linha.custo_unitario === null ? null : String(linha.custo_unitario)) : produtoHelper.custo(linha.produto_id, empresa),
  ])
  const t = prep.aplicar({
    produto_id: linha.produto_id,
    ncm: fiscal?.ncm ?? null,
    origem_mercadoria: fiscal?.origem_mercadoria ?? null,
    quantidade: linha.quantidade,
    valor_unitario: linha.valor_unitario,
    valor_final: linha.valor_final,
    sub_desconto: linha.sub_desconto ?? '0',
    sub_frete: linha.sub_frete ?? '0',
    sub_outros: linha.sub_outros ?? '0',
    custo_unitario: custo ?? '0',
  })
  return camposParaGravar(t, fiscal?.cest)
}
