// The tax step of every item write: the fiscal sources read from the local tables for the
// sale's operation code and company, the product's fiscal data and unit cost, and the
// stored fields of the line. The rules themselves are the pure ones of impostoItem.

import { produtoHelper } from '../cadastros/produtos/produtoHelper'
import { impostoHelper } from './impostoHelper'
import { aplicarImpostos, camposParaGravar, contextoFiscal, type ContextoFiscal, type EntradaImposto, type FontesFiscais, type LinhaTributada } from './impostoItem'

export interface Preparado {
  ctx: ContextoFiscal
  fontes: FontesFiscais
  aplicar: (linha: EntradaImposto) => LinhaTributada
}

/** The tax context of a sale: the four sources read in parallel. */
export async function preparar(coiId: number | null, empresaId: number | null): Promise<Preparado> {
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
  const [prep, fiscal, custo] = await Promise.all([
    preparar(venda.coi_id ?? null, empresa),
    impostoHelper.fiscalDoProduto(linha.produto_id),
    produtoHelper.custo(linha.produto_id, empresa),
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
