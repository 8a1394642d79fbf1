// The arithmetic and checks of a receivables settlement, apart from its dialogs: how
// much of a title is paid (interest waived, a discount, a partial amount), the totals of
// the titles, the balance of the payment entries, the voucher and entry checks, and the
// liquidation items and payment request sent to the back office. Every amount goes
// through the exact decimal helpers; a difference counts as zero only when it is zero
// at the currency's places.
import { arredondarDecimal } from '../../shell/decimais'
import { formatarNumero } from '../../shell/numeros'
import { comparar, ehZero, maiorQueZero, r2, somar, subtrair, valorOuZero } from '../contas'
import { situacaoDoVale, type ValeCredito } from '../vales/regrasVale'
import type { PedidoPagamento, PendenciasCliente, TituloPendente } from './recebimentoService'

const n2 = (v: unknown): number => Number(r2(v))
const rc = (v: unknown, casas: number): string => arredondarDecimal(valorOuZero(v), casas)

/** The titles as the screen starts them: today's amount kept aside, nothing paid yet. */
export function titulosDaTela(itens: readonly TituloPendente[]): TituloPendente[] {
  return itens.map((t) => ({ ...t, total_pendente: t.valor_pagar, valor_pago: 0 }))
}

export interface EdicaoDoTitulo {
  dispensa: boolean
  desconto: number
  pago: number
}

/** Where the title dialog starts: the title's own waiver and discount, and all of it to pay unless a part was set. */
export function edicaoInicial(t: TituloPendente): EdicaoDoTitulo {
  return {
    dispensa: t.dispensa_juros === true,
    desconto: n2(t.valor_desconto),
    pago: maiorQueZero(t.valor_pago) ? n2(t.valor_pago) : n2(t.valor_pagar),
  }
}

export interface CalculoDoTitulo {
  juros: number
  multa: number
  aPagar: number
  pago: number
  resta: number
  /** The discount is larger than value + interest + fine. */
  descontoExcede: boolean
}

export function calcularTitulo(t: TituloPendente, e: EdicaoDoTitulo): CalculoDoTitulo {
  const juros = e.dispensa ? '0' : r2(t.valor_juros)
  const multa = e.dispensa ? '0' : r2(t.valor_multa)
  const bruto = somar(t.valor, juros, multa)
  const aPagar = r2(subtrair(bruto, r2(e.desconto)))
  const digitado = r2(e.pago)
  const pago = comparar(digitado, aPagar) > 0 ? aPagar : digitado
  return {
    juros: Number(juros),
    multa: Number(multa),
    aPagar: Number(aPagar),
    pago: Number(pago),
    resta: Number(r2(subtrair(aPagar, pago))),
    descontoExcede: comparar(r2(e.desconto), bruto) > 0,
  }
}

/** The title after "Confirmar", or null when the discount is refused. */
export function confirmarTitulo(t: TituloPendente, e: EdicaoDoTitulo): TituloPendente | null {
  const c = calcularTitulo(t, e)
  if (c.descontoExcede) return null
  return {
    ...t,
    valor_juros: c.juros,
    valor_multa: c.multa,
    valor_desconto: n2(e.desconto),
    valor_pagar: c.aPagar,
    valor_pago: c.pago,
    valor_pendente: c.resta,
    dispensa_juros: e.dispensa,
  }
}

export interface TotaisDoRecebimento {
  aPagar: number
  selecionado: number
  pendencia: number
  tudoLiquidado: boolean
  colunas: Record<'valor' | 'valor_correcao' | 'valor_multa' | 'valor_juros' | 'valor_desconto' | 'valor_pagar' | 'valor_pago', number>
}

export function totaisDoRecebimento(titulos: readonly TituloPendente[]): TotaisDoRecebimento {
  const soma = (campo: keyof TotaisDoRecebimento['colunas']) => n2(somar(...titulos.map((t) => t[campo])))
  const colunas = {
    valor: soma('valor'),
    valor_correcao: soma('valor_correcao'),
    valor_multa: soma('valor_multa'),
    valor_juros: soma('valor_juros'),
    valor_desconto: soma('valor_desconto'),
    valor_pagar: soma('valor_pagar'),
    valor_pago: soma('valor_pago'),
  }
  const pendencia = n2(subtrair(colunas.valor_pagar, colunas.valor_pago))
  return { aPagar: colunas.valor_pagar, selecionado: colunas.valor_pago, pendencia, tudoLiquidado: maiorQueZero(colunas.valor_pago) && !maiorQueZero(pendencia), colunas }
}

/** Paid whole when nothing of the amount to pay is left; none while nothing is paid. */
export function situacaoDaBaixa(t: TituloPendente): 'integral' | 'parcial' | null {
  if (!maiorQueZero(t.valor_pago)) return null
  return maiorQueZero(subtrair(r2(t.valor_pagar), r2(t.valor_pago))) ? 'parcial' : 'integral'
}

export type FormaRecebimento = 'efetivo' | 'pix' | 'credito' | 'debito' | 'vale' | 'cheque'
export const formasRecebimento: readonly FormaRecebimento[] = ['efetivo', 'pix', 'credito', 'debito', 'vale', 'cheque']

export interface MoedaRecebimento {
  moeda_id: number | null
  descricao: string
  simbolo: string
  cambio: number
  operacao: string
}

/** One entry of the payment dialog; `valor` in the base currency. */
export interface PagamentoRecebimento {
  forma: FormaRecebimento
  valor: number
  moeda_id?: number | null
  moeda_simbolo?: string
  moeda_descricao?: string
  cambio_rate?: number
  moeda_operacao?: string
  valor_efetivo?: number | null
  complemento?: string | null
  pix_id?: number | null
  pix_descricao?: string | null
  cartao_bandeira_id?: number | null
  n_cartao_bandeira?: string | null
  parcelas?: number | null
  nsu?: string | null
  vale_codigo?: string
  vale_id?: number | null
  vale_origem?: string | null
  vale_pessoa?: string | null
  valeBuscado?: boolean
  chequebanco?: string
  cheque_agencia?: string
  cheque_agencia_digito?: string
  cheque_conta?: string
  cheque_conta_digito?: string
  cheque_numero?: string
  cheque_vencimento?: string
  cheque_emitente?: string
  cheque_cpf_cnpj?: string
}

export interface SaldoRecebimento {
  informado: number
  restante: number
  troco: number
}

export function saldoDoRecebimento(total: number, entradas: readonly Pick<PagamentoRecebimento, 'valor'>[], casas = 2): SaldoRecebimento {
  const informado = rc(somar(...entradas.map((e) => e.valor)), casas)
  const diferenca = rc(subtrair(total, informado), casas)
  return {
    informado: Number(informado),
    restante: maiorQueZero(diferenca) ? Number(diferenca) : 0,
    troco: comparar(diferenca, '0') < 0 ? Number(subtrair('0', diferenca)) : 0,
  }
}

/** Why the entry cannot be added yet: a text key of the dialog, or null. */
export function faltaNaEntrada(e: PagamentoRecebimento): 'valor' | 'pix' | 'cartao' | 'vale' | 'cheque' | null {
  if (!maiorQueZero(e.valor)) return 'valor'
  switch (e.forma) {
    case 'pix':
      return e.pix_id ? null : 'pix'
    case 'credito':
      return e.cartao_bandeira_id && (e.parcelas ?? 0) >= 1 ? null : 'cartao'
    case 'debito':
      return e.cartao_bandeira_id ? null : 'cartao'
    case 'vale':
      return e.valeBuscado && e.vale_id ? null : 'vale'
    case 'cheque':
      return (e.chequebanco ?? '').trim() && (e.cheque_numero ?? '').trim() && (e.cheque_vencimento ?? '').trim() ? null : 'cheque'
    default:
      return null
  }
}

export type RecusaDoVale = 'naoEncontrado' | 'utilizado' | 'cancelado' | 'bloqueado' | 'desconhecido' | 'nestaLiquidacao'

/**
 * Why a voucher found by its code cannot pay. A status the terminal does not know is
 * refused as blocked, saying so, rather than read as spent.
 */
export function recusaDoVale(vale: ValeCredito | null, entradas: readonly Pick<PagamentoRecebimento, 'forma' | 'vale_id'>[]): RecusaDoVale | null {
  if (!vale || vale.id === null || vale.id === undefined) return 'naoEncontrado'
  const s = situacaoDoVale(vale)
  if (s === 'utilizado' || s === 'cancelado' || s === 'bloqueado') return s
  if (s === 'desconhecido') return 'desconhecido'
  if (entradas.some((e) => e.forma === 'vale' && e.vale_id !== null && e.vale_id !== undefined && Number(e.vale_id) === Number(vale.id))) return 'nestaLiquidacao'
  return null
}

/** "Dinheiro · Dólar (US$ 10,00 × R$ 5,25)": cash in a foreign currency. */
export function descricaoDoDinheiro(e: PagamentoRecebimento, simboloBase: string, casas = 2): string {
  const texto = (v: unknown) => formatarNumero(valorOuZero(v), casas)
  return `Dinheiro · ${e.moeda_descricao ?? ''} (${e.moeda_simbolo ?? ''} ${texto(e.valor_efetivo)} × ${simboloBase} ${texto(e.cambio_rate)})`
}

const vazioOuNulo = (v: string | null | undefined) => (v === null || v === undefined || v.trim() === '' ? null : v)
const juntar = (...partes: (string | null | undefined)[]) => partes.filter((p) => p !== null && p !== undefined && p !== '').join(' ').trim()

/** The text a liquidation item carries for its entry. */
export function complementoDoRecebimento(e: PagamentoRecebimento): string {
  switch (e.forma) {
    case 'efetivo':
      return vazioOuNulo(e.complemento) ?? 'Efetivo'
    case 'pix':
      return juntar('PIX', e.pix_descricao)
    case 'credito':
      return juntar('Cartão Crédito', e.n_cartao_bandeira, `(${e.parcelas && e.parcelas >= 1 ? e.parcelas : 1}x)`)
    case 'debito':
      return juntar('Cartão Débito', e.n_cartao_bandeira)
    case 'vale':
      return `Vale-crédito (${e.vale_id ?? ''})`
    case 'cheque':
      return juntar('Cheque', `(${e.cheque_numero ?? ''})`)
  }
}

function itemDoRecebimento(e: PagamentoRecebimento, moedaBase: number | null, casas: number): Record<string, unknown> {
  const base = {
    tipo_liquidacao: e.forma,
    valor: Number(rc(e.valor, casas)),
    parcelas: 1,
    vale_id: null as number | null,
    troco_contra_vale: false,
    moeda_id: moedaBase,
    complemento: complementoDoRecebimento(e),
    valor_efetivo: null as number | null,
    ativo: true,
    conta_corrente_id: null,
    cartao_bandeira_id: null as number | null,
  }
  switch (e.forma) {
    case 'efetivo': {
      const estrangeira = e.cambio_rate !== undefined && e.cambio_rate !== null && Number(e.cambio_rate) !== 1
      return { ...base, moeda_id: e.moeda_id ?? moedaBase, valor_efetivo: estrangeira && e.valor_efetivo !== null && e.valor_efetivo !== undefined ? Number(e.valor_efetivo) : null }
    }
    case 'pix':
      return { ...base, cartao_bandeira_id: e.pix_id ?? null }
    case 'credito':
      return { ...base, cartao_bandeira_id: e.cartao_bandeira_id ?? null, n_cartao_bandeira: e.n_cartao_bandeira ?? null, parcelas: e.parcelas && e.parcelas >= 1 ? e.parcelas : 1, nsu: vazioOuNulo(e.nsu) }
    case 'debito':
      return { ...base, cartao_bandeira_id: e.cartao_bandeira_id ?? null, n_cartao_bandeira: e.n_cartao_bandeira ?? null, nsu: vazioOuNulo(e.nsu) }
    case 'vale':
      return { ...base, vale_id: e.vale_id ?? null, origem: e.vale_origem ?? null }
    case 'cheque':
      return {
        ...base,
        cheque_banco: vazioOuNulo(e.chequebanco),
        cheque_agencia: vazioOuNulo(e.cheque_agencia),
        cheque_agencia_digito: vazioOuNulo(e.cheque_agencia_digito),
        cheque_conta: vazioOuNulo(e.cheque_conta),
        cheque_conta_digito: vazioOuNulo(e.cheque_conta_digito),
        cheque_emitente: vazioOuNulo(e.cheque_emitente),
        cheque_cpf_cnpj: vazioOuNulo(e.cheque_cpf_cnpj),
        cheque_numero: vazioOuNulo(e.cheque_numero),
        cheque_vencimento: vazioOuNulo(e.cheque_vencimento),
        cheque_valor: base.valor,
      }
  }
}

/** One item per entry, and a negative "troco" item when the entries exceed the total. */
export function liquidacoesDoRecebimento(total: number, entradas: readonly PagamentoRecebimento[], moedaBase: number | null, casas = 2): Record<string, unknown>[] {
  const itens = entradas.map((e) => itemDoRecebimento(e, moedaBase, casas))
  const { troco } = saldoDoRecebimento(total, entradas, casas)
  if (troco > 0)
    itens.push({ tipo_liquidacao: 'troco', valor: -troco, parcelas: 1, vale_id: null, troco_contra_vale: false, moeda_id: moedaBase, complemento: 'Troco', valor_efetivo: null, ativo: true })
  return itens
}

/** The payment request: the pendency answer as it came, then the titles paid and the forms. */
export function pedidoDePagamento(
  pendencias: PendenciasCliente,
  titulos: readonly TituloPendente[],
  caixaId: number,
  liquidacoes: Record<string, unknown>[],
  trocoContraVale: boolean,
): PedidoPagamento {
  return {
    ...pendencias,
    itens: titulos.filter((t) => maiorQueZero(t.valor_pago)),
    caixa_id: caixaId,
    tipo_registro: 'recebimento',
    conta_corrente_id: null,
    gerar_nfc: false,
    troco_contra_vale: trocoContraVale,
    cpf: null,
    liquidacoes,
  }
}

export const nadaPago = (titulos: readonly TituloPendente[]): boolean => titulos.every((t) => ehZero(r2(t.valor_pago)))
