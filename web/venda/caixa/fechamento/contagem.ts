// The cash count of a closing: entries typed note by note, in the base currency or in a
// foreign one at its exchange rate, the five card/PIX/cheque/voucher totals and the note;
// from them the draft kept on the server and the values the close sends. Every sum is
// exact decimal arithmetic, rounded once to cents.
import { arredondarDecimal, dividirDecimais, multiplicarDecimais, somarDecimais, type ValorDecimal } from '../../../shell/decimais'
import type { TransacaoCambio } from '../../../dados/cambio'
import type { CaixaAberto } from '../estadoCaixa'

export interface MoedaContagem {
  moeda_id: number
  descricao: string
  simbolo: string
  cambio: number
  operacao: unknown
}

export interface LancamentoContagem {
  id: number
  /** null for the base currency. */
  moeda: MoedaContagem | null
  valor: number
  base: number
}

export const CAMPOS_TOTAIS = [
  'saldo_fechamentocredito',
  'saldo_fechamentodebito',
  'saldo_fechamentopix',
  'saldo_fechamentocheque',
  'saldo_fechamentovale',
] as const
export type CampoTotal = (typeof CAMPOS_TOTAIS)[number]
export type TotaisContagem = Record<CampoTotal, number>

export const totaisVazios = (): TotaisContagem => ({
  saldo_fechamentocredito: 0,
  saldo_fechamentodebito: 0,
  saldo_fechamentopix: 0,
  saldo_fechamentocheque: 0,
  saldo_fechamentovale: 0,
})

export interface RascunhoFechamento extends TotaisContagem {
  lancamentos: { moeda_id: number | null; valor: number; cambio: number | null; base: number }[]
  inf_caixa: string
}

export type ItemDinheiro =
  | { moeda_id: number; valor_base: number }
  | { moeda_id: number; valor_moeda: number; valor_base: number; cambio: number }

export interface FechamentoInformado extends TotaisContagem {
  saldo_fechamento: number
  dinheiro?: ItemDinheiro[]
  inf_caixa: string
}

/** Round to cents, halves away from zero, as a plain number. */
export function arred2(v: ValorDecimal): number {
  return Number(arredondarDecimal(v ?? 0, 2))
}

const soma2 = (valores: readonly ValorDecimal[]): number => arred2(somarDecimais(valores))

/**
 * A foreign amount in the base currency: × rate when the operation is "/", ÷ rate for
 * any other; a currency without a rate, or with rate 1, converts one to one.
 */
export function converterParaBase(valor: number, moeda: Pick<MoedaContagem, 'cambio' | 'operacao'> | null): string {
  if (!moeda || !moeda.cambio || moeda.cambio === 1) return arredondarDecimal(valor, 10)
  if (moeda.operacao === '/') return multiplicarDecimais(valor, moeda.cambio)
  return dividirDecimais(valor, moeda.cambio, 10) ?? '0'
}

export function novoLancamento(id: number, valor: number, moeda: MoedaContagem | null): LancamentoContagem | null {
  if (!Number.isFinite(valor) || valor <= 0) return null
  return { id, moeda, valor, base: arred2(converterParaBase(valor, moeda)) }
}

export const totalEmDinheiro = (lancamentos: readonly LancamentoContagem[]): number => soma2(lancamentos.map((l) => l.base))

/** Subtotals per currency counted, in order of first appearance (null = base). */
export function subtotaisPorMoeda(lancamentos: readonly LancamentoContagem[]): { moeda: MoedaContagem | null; valor: number }[] {
  const grupos = new Map<number | null, { moeda: MoedaContagem | null; valores: number[] }>()
  for (const l of lancamentos) {
    const k = l.moeda?.moeda_id ?? null
    if (!grupos.has(k)) grupos.set(k, { moeda: l.moeda, valores: [] })
    grupos.get(k)!.valores.push(l.valor)
  }
  return [...grupos.values()].map((g) => ({ moeda: g.moeda, valor: soma2(g.valores) }))
}

/** What the close sends: the cash by currency (base first), its total and the other totals. */
export function valoresDoFechamento(
  lancamentos: readonly LancamentoContagem[],
  totais: TotaisContagem,
  observacao: string,
  moedaBaseId: number | null,
): FechamentoInformado {
  const valores: FechamentoInformado = { saldo_fechamento: 0, ...totais, inf_caixa: observacao }
  if (lancamentos.length > 0 && moedaBaseId !== null) {
    const dinheiro: ItemDinheiro[] = [{ moeda_id: moedaBaseId, valor_base: soma2(lancamentos.filter((l) => !l.moeda).map((l) => l.valor)) }]
    const estrangeiras = new Map<number, LancamentoContagem[]>()
    for (const l of lancamentos) {
      if (!l.moeda) continue
      if (!estrangeiras.has(l.moeda.moeda_id)) estrangeiras.set(l.moeda.moeda_id, [])
      estrangeiras.get(l.moeda.moeda_id)!.push(l)
    }
    for (const [moedaId, doGrupo] of estrangeiras)
      dinheiro.push({
        moeda_id: moedaId,
        valor_moeda: soma2(doGrupo.map((l) => l.valor)),
        valor_base: soma2(doGrupo.map((l) => l.base)),
        cambio: doGrupo[0].moeda!.cambio,
      })
    valores.dinheiro = dinheiro
    valores.saldo_fechamento = soma2(dinheiro.map((d) => d.valor_base))
  } else {
    valores.saldo_fechamento = totalEmDinheiro(lancamentos)
  }
  return valores
}

export function rascunhoDaContagem(lancamentos: readonly LancamentoContagem[], totais: TotaisContagem, observacao: string): RascunhoFechamento {
  return {
    lancamentos: lancamentos.map((l) => ({
      moeda_id: l.moeda?.moeda_id ?? null,
      valor: l.valor,
      cambio: l.moeda ? l.moeda.cambio : null,
      base: l.base,
    })),
    ...totais,
    inf_caixa: observacao,
  }
}

const numero = (v: unknown): number => {
  const n = Number(v)
  return Number.isFinite(n) ? n : 0
}

/** The count a saved draft holds, each entry's currency looked up by id (its rate from the entry when given). */
export function contagemDoRascunho(
  rascunho: Partial<RascunhoFechamento> | null | undefined,
  transacoes: readonly TransacaoCambio[],
): { lancamentos: LancamentoContagem[]; totais: TotaisContagem; observacao: string } {
  const lancamentos: LancamentoContagem[] = []
  for (const e of Array.isArray(rascunho?.lancamentos) ? rascunho!.lancamentos : []) {
    if (!e) continue
    let moeda: MoedaContagem | null = null
    if (e.moeda_id !== null && e.moeda_id !== undefined) {
      const t = transacoes.find((x) => x.moeda_id === Number(e.moeda_id))
      moeda = {
        moeda_id: Number(e.moeda_id),
        descricao: t?.descricao ?? '',
        simbolo: t?.simbolo ?? '',
        cambio: e.cambio !== null && e.cambio !== undefined ? numero(e.cambio) : (t?.cambio ?? 0),
        operacao: t?.operacao ?? null,
      }
    }
    const valor = numero(e.valor)
    lancamentos.push({ id: lancamentos.length + 1, moeda, valor, base: e.base !== undefined && e.base !== null ? numero(e.base) : arred2(converterParaBase(valor, moeda)) })
  }
  const totais = totaisVazios()
  for (const c of CAMPOS_TOTAIS) totais[c] = Math.max(0, numero(rascunho?.[c]))
  return { lancamentos, totais, observacao: typeof rascunho?.inf_caixa === 'string' ? rascunho.inf_caixa : '' }
}

/** The local closing record (also the offline document); none for a register without identity. */
export interface RegistroFechamento extends TotaisContagem {
  pdv_uuid: string
  hibrido_id: number
  id: number | null
  status: 'F'
  saldo_fechamento: number
  inf_caixa: string
  data_fechamento: string
  conferido: false
  dados: string | null
}

export function registroFechamento(caixa: CaixaAberto | null, valores: FechamentoInformado, agora: Date): RegistroFechamento | null {
  if (!caixa || !caixa.pdvUuid || caixa.hibridoId === null || caixa.hibridoId === undefined) return null
  const totais = totaisVazios()
  for (const c of CAMPOS_TOTAIS) totais[c] = numero(valores[c])
  return {
    pdv_uuid: caixa.pdvUuid,
    hibrido_id: caixa.hibridoId,
    id: caixa.id,
    status: 'F',
    saldo_fechamento: numero(valores.saldo_fechamento),
    ...totais,
    inf_caixa: valores.inf_caixa ?? '',
    data_fechamento: agora.toISOString(),
    conferido: false,
    dados: valores.dinheiro && valores.dinheiro.length > 0 ? JSON.stringify({ dinheiro: valores.dinheiro }) : null,
  }
}
