// Fiscal classification and totals of one sale line: the chain operation code (COI) →
// NCM rule or federal exception → company defaults, per tax, then the line amounts with
// the tax bases and values. All amounts in exact decimal text, half away from zero.

import { comparar, curto, dividir, lerValor, maiorQueZero, multiplicar, percentualDe, r2, r7, somar, subtrair, valorOuZero } from './contas'
import { textoOuNulo } from '../shell/textos'

export interface Coi {
  id: number
  operacao: string
  destino_operacao: string
  aplicar_coi: boolean
  cfop?: unknown
  csosn?: unknown
  cst_icms?: unknown
  cst_pis?: unknown
  cst_cofins?: unknown
  cst_ipi?: unknown
  aliq_icms?: unknown
  aliq_pis?: unknown
  aliq_cofins?: unknown
  aliq_ipi?: unknown
  dados: { SN?: Record<string, unknown>; RN?: Record<string, unknown> }
}

export interface RegraNcm {
  ncm: string
  regra: Record<string, unknown>
}

export interface ExcecaoFederal {
  ncm: string
  classificacao: { pis?: { cst?: unknown; aliquota?: unknown }; cofins?: { cst?: unknown; aliquota?: unknown } }
}

export interface PadraoFiscal {
  regime_id: number | null
  csosn?: unknown
  cst_pis?: unknown
  cst_cofins?: unknown
  cst_icms?: unknown
  cst_ipi?: unknown
  aliq_pis?: unknown
  aliq_cofins?: unknown
  aliq_ipi?: unknown
  aliq_icms?: unknown
  cfop_estadual?: unknown
  cfop_interestadual?: unknown
}

export interface FontesFiscais {
  coi: Coi | null
  regrasNcm: RegraNcm[]
  excecoesFederais: ExcecaoFederal[]
  padrao: PadraoFiscal | null
}

export interface ContextoFiscal {
  coi: number | null
  operacao: string
  destino_operacao: string
  aplicar_coi: boolean
  regime_emissor: number | null
}

export interface EntradaImposto {
  produto_id: number
  ncm: string | null
  origem_mercadoria?: unknown
  quantidade: unknown
  valor_unitario: unknown
  valor_final: unknown
  sub_desconto: unknown
  sub_frete?: unknown
  sub_outros?: unknown
  custo_unitario?: unknown
}

type Codigo = string | null

export interface LinhaTributada {
  produto_id: number
  ncm: string | null
  origem_mercadoria?: unknown
  cfop?: Codigo
  cst_icms?: Codigo
  csosn?: Codigo
  cst_pis?: Codigo
  cst_cofins?: Codigo
  cst_ipi?: Codigo
  aliq_icms?: string | null
  aliq_redicms?: string | null
  aliq_mva?: string | null
  aliq_redicmsst?: string | null
  aliq_icmsufdest?: string | null
  aliq_pis?: string | null
  aliq_cofins?: string | null
  aliq_ipi?: string | null
  defaultvalue?: boolean
  origem_icms?: 'coi' | 'ncm' | 'padrao'
  origem_cfop?: 'coi' | 'ncm' | 'padrao'
  origem_federal?: 'coi' | 'ncm' | 'padrao'
  // totals
  quantidade: string
  valor_unitario: string
  valor_final: string
  sub_desconto: string
  aliq_desconto: string
  sub_total: string
  vl_produtos: string
  custo_unitario: string
  vl_custo: string
  lucro: string
  sub_frete: string
  aliq_frete: string
  sub_outros: string
  aliq_outras_despesas: string
  sub_is: string
  bc_icms: string
  vl_icms: string
  bc_icms_st: string
  vl_icms_st: string
  bc_ipi: string
  vl_ipi: string
  bc_pis: string
  vl_pis: string
  bc_cofins: string
  vl_cofins: string
}

/** A code or CFOP counts when non-empty after trimming and not the word "origem". */
function codigo(v: unknown): string | null {
  const t = textoOuNulo(v)
  return t === null || t.toLowerCase() === 'origem' ? null : t
}
const taxa = (v: unknown): string | null => lerValor(v)
const doisUltimos = (v: string | null): string | null => (v === null ? null : v.slice(-2))
const primeiro = <T>(...vs: (T | null)[]): T | null => vs.find((v) => v !== null) ?? null
const mesmoNcm = (a: unknown, b: unknown): boolean => a !== null && a !== undefined && b !== null && b !== undefined && String(a).trim() === String(b).trim()

export const ehSimplesNacional = (ctx: ContextoFiscal): boolean => ctx.regime_emissor === 1 || ctx.regime_emissor === 2

export type Classificacao = Partial<
  Pick<
    LinhaTributada,
    | 'cfop' | 'cst_icms' | 'csosn' | 'cst_pis' | 'cst_cofins' | 'cst_ipi' | 'aliq_icms' | 'aliq_redicms' | 'aliq_mva' | 'aliq_redicmsst'
    | 'aliq_icmsufdest' | 'aliq_pis' | 'aliq_cofins' | 'aliq_ipi' | 'defaultvalue' | 'origem_icms' | 'origem_cfop' | 'origem_federal'
  >
>

export function classificar(ctx: ContextoFiscal, fontes: FontesFiscais, ncm: string | null): Classificacao {
  const c: Classificacao = {}
  const coi = fontes.coi
  const aplica = ctx.aplicar_coi && coi !== null
  const sn = ehSimplesNacional(ctx)
  const bloco: Record<string, unknown> = (coi ? (sn ? coi.dados.SN : coi.dados.RN) : undefined) ?? {}
  const venda = ctx.operacao === 'venda'
  const interestadual = ctx.destino_operacao === 'interestadual'
  const regra = venda ? [...fontes.regrasNcm].reverse().find((r) => mesmoNcm(r.ncm, ncm)) ?? null : null
  const padrao = fontes.padrao
  const cfopDoCoi = aplica ? primeiro(codigo(bloco.cfop), codigo(coi!.cfop)) : null

  // ICMS and CFOP
  if (aplica) {
    if (sn) {
      const v = primeiro(codigo(bloco.csosn), codigo(coi!.csosn))
      if (v !== null) c.csosn = v
      c.cst_icms = null
    } else {
      const v = primeiro(codigo(bloco.cst_icms), codigo(coi!.cst_icms))
      if (v !== null) c.cst_icms = doisUltimos(v)
      c.csosn = null
    }
    if (coi!.operacao === 'venda') c.aliq_icms = c.aliq_redicms = c.aliq_mva = c.aliq_redicmsst = c.aliq_icmsufdest = '0'
    const aliq = primeiro(taxa(bloco.aliq_icms), taxa(coi!.aliq_icms))
    if (aliq !== null) c.aliq_icms = aliq
    for (const k of ['aliq_redicms', 'aliq_mva', 'aliq_redicmsst', 'aliq_icmsufdest'] as const) {
      const v = taxa(bloco[k])
      if (v !== null) c[k] = v
    }
    if (cfopDoCoi !== null) c.cfop = cfopDoCoi
    c.defaultvalue = false
    c.origem_icms = c.origem_cfop = 'coi'
  } else if (regra) {
    const r = regra.regra
    c.cst_icms = doisUltimos(codigo(r.icms_cst))
    c.csosn = codigo(r.csosn)
    c.aliq_icms = taxa(r.icms_aliq)
    c.aliq_redicms = taxa(r.icms_reducao)
    c.cfop = codigo(interestadual ? r.cfop_externo : r.cfop_interno)
    c.aliq_mva = taxa(r.icms_st_mva)
    c.aliq_redicmsst = taxa(r.icms_st_icms_reducao)
    c.aliq_icmsufdest = taxa(r.icms_st_icms_uf_destino)
    c.defaultvalue = false
    c.origem_icms = c.origem_cfop = 'ncm'
  } else if (padrao) {
    if (sn) {
      c.csosn = codigo(padrao.csosn)
      c.cst_icms = null
      c.aliq_icms = '0'
    } else {
      c.cst_icms = doisUltimos(codigo(padrao.cst_icms))
      c.csosn = null
      c.aliq_icms = taxa(padrao.aliq_icms)
    }
    c.aliq_redicms = c.aliq_mva = c.aliq_redicmsst = c.aliq_icmsufdest = '0'
    c.cfop = codigo(interestadual ? padrao.cfop_interestadual : padrao.cfop_estadual)
    c.defaultvalue = true
    c.origem_icms = c.origem_cfop = 'padrao'
  }
  if (aplica && cfopDoCoi !== null) c.cfop = cfopDoCoi

  // PIS and COFINS
  const excecao = venda ? fontes.excecoesFederais.find((e) => mesmoNcm(e.ncm, ncm)) ?? null : null
  if (aplica) {
    for (const t of ['pis', 'cofins'] as const) {
      const cst = primeiro(codigo(bloco['cst_' + t]), codigo((coi as unknown as Record<string, unknown>)['cst_' + t]))
      if (cst !== null) c[`cst_${t}`] = cst
      const aliq = primeiro(taxa(bloco['aliq_' + t]), taxa((coi as unknown as Record<string, unknown>)['aliq_' + t]))
      if (aliq !== null) c[`aliq_${t}`] = aliq
    }
    c.defaultvalue = false
    c.origem_federal = 'coi'
  } else if (excecao) {
    const k = excecao.classificacao
    c.cst_pis = codigo(k.pis?.cst)
    c.aliq_pis = taxa(k.pis?.aliquota)
    c.cst_cofins = codigo(k.cofins?.cst)
    c.aliq_cofins = taxa(k.cofins?.aliquota)
    c.defaultvalue = false
    c.origem_federal = 'ncm'
  } else if (padrao) {
    c.cst_pis = codigo(padrao.cst_pis)
    c.aliq_pis = taxa(padrao.aliq_pis)
    c.cst_cofins = codigo(padrao.cst_cofins)
    c.aliq_cofins = taxa(padrao.aliq_cofins)
    c.defaultvalue = true
    c.origem_federal = 'padrao'
  }
  if (sn) c.aliq_pis = c.aliq_cofins = '0'

  // IPI
  if (aplica) {
    const cst = primeiro(codigo(bloco.cst_ipi), codigo(coi!.cst_ipi))
    if (cst !== null) c.cst_ipi = cst
    const aliq = primeiro(taxa(bloco.aliq_ipi), taxa(coi!.aliq_ipi))
    if (aliq !== null) c.aliq_ipi = aliq
  } else if (regra) {
    c.aliq_ipi = taxa(regra.regra.ipi_aliquota)
    c.cst_ipi = codigo(regra.regra.ipi_cst)
  } else if (padrao) {
    c.aliq_ipi = taxa(padrao.aliq_ipi)
    c.cst_ipi = codigo(padrao.cst_ipi)
  }
  return c
}

const acimaDeZero = (v: unknown): boolean => maiorQueZero(v)

/** The line amounts and tax bases and values for a classified line. */
export function totaisDoItem(e: EntradaImposto, c: Classificacao): LinhaTributada {
  const q = comparar(valorOuZero(e.quantidade), '0') === 0 ? '1' : valorOuZero(e.quantidade)
  const unit = valorOuZero(e.valor_unitario)
  const desconto = r2(e.sub_desconto)
  let valorFinal = unit
  let aliqDesconto = '0'
  let subDesconto = '0'
  if (maiorQueZero(desconto)) {
    const dado = lerValor(e.valor_final)
    const confere =
      dado !== null && maiorQueZero(dado) && comparar(dado, unit) < 0 && comparar(r2(multiplicar(q, subtrair(unit, dado))), desconto) === 0
    valorFinal = confere ? dado! : r7(subtrair(unit, r7(dividir(desconto, q, 7))))
    aliqDesconto = maiorQueZero(unit) ? dividir(multiplicar(r7(subtrair(unit, valorFinal)), '100'), unit, 7) : '0'
    subDesconto = desconto
  }
  const subTotal = r2(multiplicar(unit, q))
  const vlProdutos = r2(subtrair(subTotal, subDesconto))
  const custoUnitario = r7(e.custo_unitario)
  const vlCusto = r2(multiplicar(q, custoUnitario))
  const lucro = r2(subtrair(vlProdutos, vlCusto))
  const subFrete = r2(e.sub_frete)
  const subOutros = r2(e.sub_outros)
  const sobreProdutos = (v: string) => (maiorQueZero(v) && comparar(vlProdutos, '0') !== 0 ? dividir(multiplicar(v, '100'), vlProdutos, 2) : '0')
  const cstIcms = c.cst_icms === undefined || c.cst_icms === null ? c.cst_icms : c.cst_icms.slice(-2)
  const aliqIcms = valorOuZero(c.aliq_icms)
  const aliqRed = valorOuZero(c.aliq_redicms)

  let bcIcms = '0'
  let vlIcms = '0'
  if (maiorQueZero(r2(aliqIcms))) {
    let base = vlProdutos
    if (acimaDeZero(subFrete)) base = r2(somar(base, subFrete))
    if (acimaDeZero(subOutros)) base = r2(somar(base, subOutros))
    const cst51 = cstIcms === '51'
    if (maiorQueZero(aliqRed) && !cst51) base = subtrair(base, percentualDe(base, aliqRed))
    bcIcms = r2(base)
    vlIcms = cst51 ? percentualDe(subtrair(bcIcms, percentualDe(bcIcms, aliqRed)), aliqIcms) : percentualDe(bcIcms, aliqIcms)
  }

  let bcIpi = '0'
  let vlIpi = '0'
  if (maiorQueZero(c.aliq_ipi)) {
    bcIpi = r2(vlProdutos)
    vlIpi = percentualDe(bcIpi, c.aliq_ipi)
  }

  let bcSt = '0'
  let vlSt = '0'
  if (maiorQueZero(c.aliq_mva)) {
    let base = somar(r2(vlProdutos), maiorQueZero(vlIpi) ? r2(vlIpi) : '0', acimaDeZero(subFrete) ? subFrete : '0', acimaDeZero(subOutros) ? r2(subOutros) : '0')
    if (maiorQueZero(c.aliq_redicmsst)) base = subtrair(base, percentualDe(base, c.aliq_redicmsst))
    base = somar(base, percentualDe(base, c.aliq_mva))
    bcSt = base
    vlSt = subtrair(percentualDe(base, c.aliq_icmsufdest), vlIcms)
  }

  const baseFederal0 = somar(r2(vlProdutos), r2(subFrete), r2(subOutros), multiplicar(r2(vlIcms), '-1'))
  const baseFederal = r2(comparar(baseFederal0, '0') > 0 ? baseFederal0 : '0')
  const federal = (aliq: unknown) => (maiorQueZero(aliq) ? { bc: baseFederal, vl: percentualDe(baseFederal, aliq) } : { bc: '0', vl: '0' })
  const pis = federal(c.aliq_pis)
  const cofins = federal(c.aliq_cofins)

  return {
    produto_id: e.produto_id,
    ncm: e.ncm,
    origem_mercadoria: e.origem_mercadoria,
    ...c,
    ...(cstIcms !== undefined ? { cst_icms: cstIcms } : {}),
    quantidade: q,
    valor_unitario: unit,
    valor_final: valorFinal,
    sub_desconto: subDesconto,
    aliq_desconto: aliqDesconto,
    sub_total: subTotal,
    vl_produtos: vlProdutos,
    custo_unitario: custoUnitario,
    vl_custo: vlCusto,
    lucro,
    sub_frete: subFrete,
    aliq_frete: sobreProdutos(subFrete),
    sub_outros: subOutros,
    aliq_outras_despesas: sobreProdutos(subOutros),
    sub_is: '0',
    bc_icms: bcIcms,
    vl_icms: vlIcms,
    bc_icms_st: bcSt,
    vl_icms_st: vlSt,
    bc_ipi: bcIpi,
    vl_ipi: vlIpi,
    bc_pis: pis.bc,
    vl_pis: pis.vl,
    bc_cofins: cofins.bc,
    vl_cofins: cofins.vl,
  }
}

export function contextoFiscal(fontes: FontesFiscais, coiId: number | null): ContextoFiscal {
  const coi = fontes.coi
  return {
    coi: coi?.id ?? coiId,
    operacao: coi?.operacao ?? 'venda',
    destino_operacao: coi?.destino_operacao ?? 'interna',
    aplicar_coi: coi?.aplicar_coi ?? false,
    regime_emissor: fontes.padrao?.regime_id ?? null,
  }
}

export function aplicarImpostos(ctx: ContextoFiscal, fontes: FontesFiscais, e: EntradaImposto): LinhaTributada {
  return totaisDoItem(e, classificar(ctx, fontes, e.ncm))
}

const camposGravados = [
  'custo_unitario', 'vl_custo', 'lucro', 'ncm', 'origem_mercadoria', 'cfop', 'cst_icms', 'csosn', 'cst_pis', 'cst_cofins', 'cst_ipi',
  'aliq_icms', 'aliq_redicms', 'aliq_mva', 'aliq_redicmsst', 'aliq_icmsufdest', 'aliq_pis', 'aliq_cofins', 'aliq_ipi', 'aliq_desconto',
  'sub_desconto', 'sub_total', 'sub_frete', 'aliq_frete', 'sub_outros', 'aliq_outras_despesas', 'sub_is', 'bc_icms', 'vl_icms',
  'bc_icms_st', 'vl_icms_st', 'bc_ipi', 'vl_ipi', 'bc_pis', 'vl_pis', 'bc_cofins', 'vl_cofins', 'defaultvalue', 'valor_final', 'vl_produtos',
] as const

const numericos = new Set<string>(camposGravados.filter((k) => k.startsWith('aliq_') || k.startsWith('vl_') || k.startsWith('bc_') || k.startsWith('sub_') || ['custo_unitario', 'lucro', 'valor_final'].includes(k)))

/** The stored fields as text: numbers in their shortest form, absent fields left out. */
export function camposParaGravar(t: LinhaTributada, cest: unknown): Record<string, string> {
  const saida: Record<string, string> = {}
  for (const k of camposGravados) {
    const v = (t as unknown as Record<string, unknown>)[k]
    if (v === undefined || v === null) continue
    saida[k] = numericos.has(k) ? curto(v as string) : String(v)
  }
  if (cest !== undefined && cest !== null) saida.cest = String(cest)
  return saida
}
