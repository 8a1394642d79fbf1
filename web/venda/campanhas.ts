// Campaigns as the terminal reads them: the two data versions of a `promocao` row, their
// price and cashback rules, their validity windows, and which campaigns are in force for
// a product now.

import { lerBooleano } from '../shell/textos'
import { comparar, lerValor, maiorQueZero, parteInteira } from './contas'
import type { Validade } from './modeloVenda'

export type Regra =
  | { tipo: 'percentual'; percentual: string; valor_minimo?: string }
  | { tipo: 'preco_fixo'; valor: string; valor_minimo?: string }
  | { tipo: 'progressivo'; faixas: { quantidade: string; percentual: string }[]; aplica_em: 'a_partir_da_faixa' | 'todas'; valor_minimo?: string }
  | { tipo: 'leve_pague'; pares: { leve: number; pague: number }[]; cobra: 'menor_valor' | 'maior_valor'; valor_minimo?: string }

export interface Horario {
  de: string
  ate: string
}

export type Vigencia =
  | { tipo: 'periodo'; inicio: string; fim: string; horario?: Horario }
  | { tipo: 'datas'; datas: string[]; horario?: Horario }
  | { tipo: 'ate_acabar_estoque'; inicio: string; horario?: Horario }
  | { tipo: 'sem_fim'; inicio: string }

export interface Campanha {
  id: number
  descricao: string
  versao: 1 | 2
  validaNaLoja: boolean
  abrangencia: 'itens' | 'loja_toda' | 'exceto'
  vigencia: Vigencia | null
  regra: Regra | null
  cashback: Regra | null
}

/** A campaign as kept on a product's price block. */
export interface CampanhaDoProduto {
  id: number
  descricao: string
  regra: Regra | null
  cashback: Regra | null
  validade: Validade
}

function objeto(v: unknown): Record<string, unknown> | null {
  if (v && typeof v === 'object' && !Array.isArray(v)) return v as Record<string, unknown>
  if (typeof v === 'string') {
    try {
      const o = JSON.parse(v)
      return o && typeof o === 'object' && !Array.isArray(o) ? o : null
    } catch {
      return null
    }
  }
  return null
}

const percentualValido = (p: string | null): p is string => p !== null && maiorQueZero(p) && comparar(p, '100') <= 0

export function lerRegra(bruta: unknown): Regra | null {
  const r = objeto(bruta)
  if (!r) return null
  const minimo = lerValor(r.valor_minimo)
  const extra = minimo !== null && maiorQueZero(minimo) ? { valor_minimo: minimo } : {}
  switch (r.tipo) {
    case 'percentual': {
      const p = lerValor(r.percentual)
      return percentualValido(p) ? { tipo: 'percentual', percentual: p, ...extra } : null
    }
    case 'preco_fixo': {
      const v = lerValor(r.valor)
      return v !== null && maiorQueZero(v) ? { tipo: 'preco_fixo', valor: v, ...extra } : null
    }
    case 'progressivo': {
      const faixas = (Array.isArray(r.faixas) ? r.faixas : [])
        .map((f) => ({ quantidade: lerValor(objeto(f)?.quantidade), percentual: lerValor(objeto(f)?.percentual) }))
        .filter((f): f is { quantidade: string; percentual: string } => f.quantidade !== null && maiorQueZero(f.quantidade) && percentualValido(f.percentual))
        .sort((a, b) => comparar(a.quantidade, b.quantidade))
      if (faixas.length === 0) return null
      return { tipo: 'progressivo', faixas, aplica_em: r.aplica_em === 'a_partir_da_faixa' ? 'a_partir_da_faixa' : 'todas', ...extra }
    }
    case 'leve_pague': {
      const vistos = new Set<number>()
      const pares: { leve: number; pague: number }[] = []
      for (const p of Array.isArray(r.pares) ? r.pares : []) {
        const leve = lerValor(objeto(p)?.leve)
        const pague = lerValor(objeto(p)?.pague)
        if (leve === null || pague === null) continue
        if (comparar(leve, '2') < 0 || comparar(pague, '1') < 0 || comparar(pague, leve) >= 0) continue
        const l = Number(parteInteira(leve))
        if (vistos.has(l)) continue
        vistos.add(l)
        pares.push({ leve: l, pague: Number(parteInteira(pague)) })
      }
      if (pares.length === 0) return null
      pares.sort((a, b) => a.leve - b.leve)
      return { tipo: 'leve_pague', pares, cobra: r.cobra === 'menor_valor' ? 'menor_valor' : 'maior_valor', ...extra }
    }
    default:
      return null
  }
}

const formaDia = /^\d{4}-\d{2}-\d{2}$/
const formaHora = /^\d{2}:\d{2}$/

function dia(v: unknown): string | null {
  if (typeof v !== 'string') return null
  const d = v.slice(0, 10)
  return formaDia.test(d) ? d : null
}

function horario(v: unknown): Horario | undefined {
  const h = objeto(v)
  if (h && typeof h.de === 'string' && typeof h.ate === 'string' && formaHora.test(h.de) && formaHora.test(h.ate)) return { de: h.de, ate: h.ate }
  return undefined
}

export function lerVigencia(bruta: unknown): Vigencia | null {
  const v = objeto(bruta)
  if (!v) return null
  const h = horario(v.horario)
  const comHora = h ? { horario: h } : {}
  switch (v.tipo) {
    case 'periodo': {
      const inicio = dia(v.inicio)
      const fim = dia(v.fim)
      return inicio && fim ? { tipo: 'periodo', inicio, fim, ...comHora } : null
    }
    case 'datas': {
      const datas = (Array.isArray(v.datas) ? v.datas : []).map(dia).filter((d): d is string => d !== null)
      return datas.length > 0 ? { tipo: 'datas', datas, ...comHora } : null
    }
    case 'ate_acabar_estoque': {
      const inicio = dia(v.inicio)
      return inicio ? { tipo: 'ate_acabar_estoque', inicio, ...comHora } : null
    }
    default:
      return null
  }
}

const verdadeiro = (v: unknown): boolean => v === true || v === 1 || v === '1' || v === 'true' || v === 't'

function lerVersao1(linha: Record<string, unknown>): Pick<Campanha, 'regra' | 'vigencia' | 'cashback'> {
  const valor = lerValor(linha.valor)
  const aliquota = lerValor(linha.aliquota)
  let regra: Regra | null = null
  if (valor !== null && maiorQueZero(valor)) regra = { tipo: 'preco_fixo', valor }
  else if (aliquota !== null && maiorQueZero(aliquota) && comparar(aliquota, '100') < 0) regra = { tipo: 'percentual', percentual: aliquota }
  const inicio = dia(linha.datainicio)
  const fim = dia(linha.datafim)
  let vigencia: Vigencia | null = null
  if (inicio && verdadeiro(linha.fimindeterminado)) vigencia = { tipo: 'sem_fim', inicio }
  else if (inicio && fim) vigencia = { tipo: 'periodo', inicio, fim }
  const taxa = lerValor(linha.cash_back_aliquota)
  const cashback: Regra | null = verdadeiro(linha.cash_back) && percentualValido(taxa) ? { tipo: 'percentual', percentual: taxa } : null
  return { regra, vigencia, cashback }
}

export function lerCampanha(linha: Record<string, unknown>): Campanha {
  const dados = objeto(linha.dados)
  const base = { id: Number(linha.id), descricao: String(linha.descricao ?? '').trim() }
  if (dados && Number(dados.versao) === 2) {
    const regra = lerRegra(dados.regra)
    const ehCashback = dados.beneficio === 'cashback'
    const validoEm = Array.isArray(dados.valido_em) ? dados.valido_em : ['loja', 'ecommerce']
    const tipo = objeto(dados.abrangencia)?.tipo
    return {
      ...base,
      versao: 2,
      validaNaLoja: validoEm.includes('loja'),
      abrangencia: tipo === 'loja_toda' || tipo === 'exceto' ? tipo : 'itens',
      vigencia: lerVigencia(dados.vigencia),
      regra: ehCashback ? null : regra,
      cashback: ehCashback && regra && (regra.tipo === 'percentual' || regra.tipo === 'progressivo') ? regra : null,
    }
  }
  return { ...base, versao: 1, validaNaLoja: true, abrangencia: 'itens', ...lerVersao1(linha) }
}

/** Local calendar date and HH:MM of an instant. */
export function diaEHora(agora: Date): { hoje: string; hora: string } {
  const p = (n: number) => String(n).padStart(2, '0')
  return {
    hoje: `${agora.getFullYear()}-${p(agora.getMonth() + 1)}-${p(agora.getDate())}`,
    hora: `${p(agora.getHours())}:${p(agora.getMinutes())}`,
  }
}

export function emVigor(v: Vigencia | null, agora: Date, temEstoque: boolean): boolean {
  if (!v) return false
  const { hoje, hora } = diaEHora(agora)
  let dentro: boolean
  switch (v.tipo) {
    case 'periodo':
      dentro = v.inicio <= hoje && hoje <= v.fim
      break
    case 'datas':
      dentro = v.datas.includes(hoje)
      break
    case 'ate_acabar_estoque':
      dentro = v.inicio <= hoje && temEstoque
      break
    case 'sem_fim':
      dentro = v.inicio <= hoje
      break
  }
  const h = 'horario' in v ? v.horario : undefined
  if (dentro && h) dentro = h.de <= hora && hora < h.ate
  return dentro
}

export function validadeDaCampanha(v: Vigencia | null, agora: Date): Validade {
  const { hoje } = diaEHora(agora)
  const hora = v && 'horario' in v && v.horario ? v.horario.ate : null
  if (v?.tipo === 'periodo') return { tipo: 'ate', data: v.fim, hora }
  if (v?.tipo === 'datas') return { tipo: 'ate', data: hoje, hora }
  if (v?.tipo === 'ate_acabar_estoque') return { tipo: 'estoque' }
  return hora ? { tipo: 'ate', data: hoje, hora } : { tipo: 'sem_fim' }
}

export interface CampanhasLidas {
  campanhas: Campanha[]
  itens: Map<number, { produto_id: number; grade_id: number | null }[]>
  empresas: Map<number, number[]>
}

export function campanhasDoProduto(
  produto: { produto_id: number; grade_id: number | null; preco?: { ignorar_campanhas?: unknown } | null },
  lidas: CampanhasLidas,
  empresaId: number,
  agora: Date,
  temEstoque: boolean,
): CampanhaDoProduto[] {
  if (lerBooleano(produto.preco?.ignorar_campanhas, false)) return []
  return lidas.campanhas
    .filter((c) => {
      if (!c.validaNaLoja || (!c.regra && !c.cashback)) return false
      if (!(lidas.empresas.get(c.id) ?? []).includes(empresaId)) return false
      if (!emVigor(c.vigencia, agora, temEstoque)) return false
      const listado = (lidas.itens.get(c.id) ?? []).some(
        (i) => i.produto_id === produto.produto_id && (i.grade_id === null || i.grade_id === produto.grade_id),
      )
      return c.abrangencia === 'loja_toda' || (c.abrangencia === 'exceto' ? !listado : listado)
    })
    .sort((a, b) => b.id - a.id)
    .map((c) => ({ id: c.id, descricao: c.descricao, regra: c.regra, cashback: c.cashback, validade: validadeDaCampanha(c.vigencia, agora) }))
}
