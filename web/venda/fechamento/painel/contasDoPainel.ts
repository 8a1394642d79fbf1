// The sums the payment panels do on what the operator types: cash in another currency,
// the footer-adjustment percentages, the agreed-payment instalment cap and what a gift
// card may still pay. All in decimal text, fixed to 2 where a value is shown or kept.
import { dividirDecimais, multiplicarDecimais, somarDecimais, subtrairDecimais, type ValorDecimal } from '../../../shell/decimais'
import { comparar, dois, maiorQueZero, soma2 } from '../centavos'
import type { OpcaoPrazo } from '../crediario'
import type { FormaCombinada, Pagamento } from '../pagamentos'

/** A currency cash may be received in; the base currency has rate 1. */
export interface MoedaDoCaixa {
  moeda_id: number
  descricao: string
  simbolo: string
  operacao: string
  cambio: number | string | null
}

/** A rate absent, 0 or 1 means no conversion. */
export function ehMoedaBase(m: Pick<MoedaDoCaixa, 'cambio'> | null | undefined): boolean {
  if (!m) return true
  const c = m.cambio
  if (c === null || c === undefined || c === '') return true
  return comparar(c, '0') === 0 || comparar(c, '1') === 0
}

const divide = (m: MoedaDoCaixa) => m.operacao === '/'

/** An amount in the currency `m`, in the base currency, fixed to 2. */
export function paraBase(valor: ValorDecimal, m: MoedaDoCaixa): string {
  if (ehMoedaBase(m)) return dois(valor)
  return divide(m) ? dois(multiplicarDecimais(valor ?? '0', m.cambio)) : (dividirDecimais(valor ?? '0', m.cambio, 2) ?? '0.00')
}

/** A base-currency amount in the currency `m`, fixed to 2. */
export function daBase(valor: ValorDecimal, m: MoedaDoCaixa): string {
  if (ehMoedaBase(m)) return dois(valor)
  return divide(m) ? (dividirDecimais(valor ?? '0', m.cambio, 2) ?? '0.00') : dois(multiplicarDecimais(valor ?? '0', m.cambio))
}

export const sinalDoCambio = (m: Pick<MoedaDoCaixa, 'operacao'>): '×' | '÷' => (m.operacao === '/' ? '×' : '÷')

/** "Dólar (US$ 10.00 × 5.2)": what a foreign cash entry carries as its description. */
export function descricaoEmMoeda(m: MoedaDoCaixa, valor: ValorDecimal): string {
  return `${m.descricao} (${m.simbolo} ${dois(valor)} ${sinalDoCambio(m)} ${String(m.cambio)})`
}

export interface LinhaDaMoeda {
  moeda: MoedaDoCaixa
  /** The missing amount in this currency. */
  falta: string
  /** Cash received in this currency: foreign amounts of its entries, base values for the base one. */
  recebido: string
}

export function tabelaDasMoedas(moedas: readonly MoedaDoCaixa[], pagamentos: readonly Pagamento[], restante: ValorDecimal): LinhaDaMoeda[] {
  const base = moedas[0]
  return moedas.map((m) => {
    const ehBase = m === base || ehMoedaBase(m)
    const entradas = pagamentos.filter(
      (p): p is Extract<Pagamento, { tipo: 'dinheiro' }> =>
        p.tipo === 'dinheiro' && (ehBase ? p.moedaId === null || p.moedaId === m.moeda_id : p.moedaId === m.moeda_id),
    )
    const recebido = dois(somarDecimais(entradas.map((p) => (ehBase ? p.valor : (p.valorEfetivo ?? '0')))))
    return { moeda: m, falta: daBase(restante, m), recebido }
  })
}

/** The cash entry for an amount typed in currency `m` (the first currency of the list is the base). */
export function entradaDeDinheiro(valorDigitado: ValorDecimal, m: MoedaDoCaixa, base: boolean): Extract<Pagamento, { tipo: 'dinheiro' }> | null {
  if (!maiorQueZero(valorDigitado ?? '0')) return null
  if (base || ehMoedaBase(m)) return { tipo: 'dinheiro', valor: dois(valorDigitado), moedaId: null, valorEfetivo: null, complemento: null }
  return {
    tipo: 'dinheiro',
    valor: paraBase(valorDigitado, m),
    moedaId: m.moeda_id,
    valorEfetivo: dois(valorDigitado),
    complemento: descricaoEmMoeda(m, valorDigitado),
  }
}

/** Share of `valor` in `base`, in percent, to 2 places; empty when the base is not above 0. */
export function percentualDoValor(valor: ValorDecimal, base: ValorDecimal): string {
  if (!maiorQueZero(base ?? '0')) return ''
  return dividirDecimais(multiplicarDecimais(valor ?? '0', '100'), base, 2) ?? ''
}

export function valorDoPercentual(pct: ValorDecimal, base: ValorDecimal): string {
  return dividirDecimais(multiplicarDecimais(base ?? '0', pct ?? '0'), '100', 2) ?? '0.00'
}

/** bruto − line discounts − discount + surcharge + freight. */
export function totalDosAjustes(bruto: ValorDecimal, descontoItens: ValorDecimal, a: { desconto: ValorDecimal; acrescimo: ValorDecimal; frete: ValorDecimal }): string {
  return dois(somarDecimais([subtrairDecimais(subtrairDecimais(bruto ?? '0', descontoItens ?? '0'), a.desconto ?? '0'), a.acrescimo ?? '0', a.frete ?? '0']))
}

/** The most instalments an agreed payment may have: null means no cap. */
export function tetoDoCombinado(forma: FormaCombinada, parcelasCartao: readonly OpcaoPrazo[], tetoDoCheque: number | null): number | null {
  if (forma === 'credito') return Math.max(12, ...parcelasCartao.map((o) => o.parcela))
  if (forma === 'cheque') return tetoDoCheque
  return 1
}

export function parcelasDoCombinado(digitado: unknown, teto: number | null): number {
  const n = Math.trunc(Number(digitado))
  const pelo = Number.isFinite(n) && n >= 1 ? n : 1
  return teto === null ? pelo : Math.min(pelo, teto)
}

/** What a gift card can still pay here: the smaller of its balance and the missing amount, never below 0. */
export function maximoDoValePresente(saldo: ValorDecimal, restante: ValorDecimal): string {
  const m = comparar(saldo ?? '0', restante ?? '0') <= 0 ? saldo : restante
  return maiorQueZero(m ?? '0') ? dois(m) : '0.00'
}

/** The balance left on the card after using `valor`, never below 0. */
export function ficaNoCartao(saldo: ValorDecimal, valor: ValorDecimal): string {
  const d = subtrairDecimais(saldo ?? '0', valor ?? '0')
  return maiorQueZero(d) ? dois(d) : '0.00'
}

/** The closing's discount card: the lines' and the footer's discounts, exact to the cent. */
export function descontoDoFechamento(totais: { descontoItens: ValorDecimal; descontoRodape: ValorDecimal }): string {
  return soma2([totais.descontoItens, totais.descontoRodape])
}

/** What the customer's available credit vouchers add up to. */
export function totalDosVales(vales: readonly { valor?: ValorDecimal }[]): string {
  return soma2(vales.map((v) => v.valor))
}

/** How an entry is named on screen: its kind, or for an agreed payment its form and instalments. */
export function rotuloDoPagamento(p: Pagamento, t: (k: string, o?: Record<string, unknown>) => string): string {
  if (p.tipo === 'intencao') {
    const vezes = (p.forma === 'credito' || p.forma === 'cheque') && p.parcelas > 1 ? ` ${p.parcelas}x` : ''
    return t(`fechamento.intencao.forma.${p.forma}`) + vezes
  }
  return t(`fechamento.forma.${p.tipo}`)
}
