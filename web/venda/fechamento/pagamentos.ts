// Payments of a closing: the balance (paid, missing, change), the closing problems in
// their fixed order (the first hit wins), the closing modes and the text each payment
// leaves in the finance records.
import { dividirDecimais, somarDecimais, subtrairDecimais, type ValorDecimal } from '../../shell/decimais'
import { formatarNumero } from '../../shell/numeros'
import { comparar, dois, maiorQueZero, soma2 } from './centavos'
import { checarTetoDeDesconto, type LinhaFechamento } from './ajustes'
import { ehMeioBoleto, parcelasFecham, type Parcela } from './crediario'

export interface Cheque {
  banco: string
  agencia: string
  agencia_digito: string
  conta: string
  conta_digito: string
  emitente: string
  cpf_cnpj: string
  numero: string
  vencimento: string
}

export type FormaCombinada = 'dinheiro' | 'pix' | 'credito' | 'debito' | 'cheque' | 'vale' | 'crediario'

export type Pagamento =
  | { tipo: 'dinheiro'; valor: string; moedaId: number | null; valorEfetivo: string | null; complemento: string | null }
  | { tipo: 'pix'; valor: string; pixId: number; conta: string }
  | {
      tipo: 'cartao'
      valor: string
      modalidade: 'credito' | 'debito'
      bandeiraId: number
      bandeira: string
      parcelas: number
      nsu: string | null
      tetoDesconto: number | null
    }
  | { tipo: 'cheque'; valor: string; cheque: Cheque }
  | { tipo: 'vale'; valor: string; valeId: number; codigo: string }
  | { tipo: 'valePresente'; valor: string; valeId: number; codigo: string }
  | {
      tipo: 'crediario'
      valor: string
      prazoId: number
      condicao: string
      parcelas: Parcela[]
      meioPagamentoId: number | null
      boletoConfiguracaoId: number | null
      entradaMinima: string | null
      tetoDesconto: number | null
    }
  | { tipo: 'intencao'; valor: string; forma: FormaCombinada; parcelas: number }

export type PagamentoDe<T extends Pagamento['tipo']> = Extract<Pagamento, { tipo: T }>

export interface Saldo {
  pago: string
  restante: string
  troco: string
  dinheiro: string
}

export const CONSUMIDOR_FINAL = 1

export const mensagensDoFechamento = {
  negativo: 'Desconto, acréscimo e frete não podem ser negativos.',
  descontoMaiorQueBase: 'O desconto passa do valor dos produtos que aceitam desconto.',
  semItens: 'A venda não tem itens.',
  orcamentoSemCliente: 'Informe o cliente — orçamento não se conclui no consumidor (F1).',
  entregaSemPendencia:
    'Receber na entrega está marcado, mas não sobrou nada por receber — desmarque ou retire um pagamento.',
  semPagamento: 'Informe a forma de pagamento.',
  faltaPagar: 'Os pagamentos não cobrem o total da venda.',
  intencaoComTroco: 'O combinado passa do total da venda — no balcão não há troco; ajuste o valor combinado.',
  contraValeSemTroco: '"Troco em contra-vale" está marcado, mas não há troco — desmarque para finalizar.',
  trocoSemDinheiro:
    'O troco passa do valor pago em dinheiro — cartão, pix e vale não viram troco. Marque "Troco em contra-vale" para continuar.',
  crediarioDuplicado: 'Só um crediário por venda.',
  crediarioSemCliente: 'Crediário exige um cliente cadastrado na venda.',
  parcelasNaoFecham: 'As parcelas do crediário não somam o valor financiado.',
  boletoSemConta: 'Crediário em boleto: escolha a conta que emite o boleto.',
  opcaoSemDesconto: 'A opção de pagamento escolhida não aceita desconto — retire o desconto ou troque a opção.',
  descontoAcimaDoTeto:
    'O desconto passa do permitido na opção de pagamento escolhida — reduza o desconto ou troque a opção.',
  entradaInsuficiente: 'Crediário: a entrada mínima da opção precisa ser paga em dinheiro, PIX ou cartão.',
} as const

export type ProblemaDoFechamento = keyof typeof mensagensDoFechamento

export function saldoDosPagamentos(total: ValorDecimal, pagamentos: readonly Pagamento[]): Saldo {
  const pago = soma2(pagamentos.map((p) => p.valor))
  const d = dois(subtrairDecimais(total ?? '0', pago))
  const negativo = comparar(d, '0') < 0
  return {
    pago,
    restante: maiorQueZero(d) ? d : '0.00',
    troco: negativo ? dois(subtrairDecimais('0', d)) : '0.00',
    dinheiro: soma2(pagamentos.filter((p) => p.tipo === 'dinheiro').map((p) => p.valor)),
  }
}

export function restanteAPagar(total: ValorDecimal, pagamentos: readonly Pagamento[]): string {
  return saldoDosPagamentos(total, pagamentos).restante
}

export function situacaoDoSaldo(saldo: Saldo): 'troco' | 'falta' | 'pago' {
  if (maiorQueZero(saldo.troco)) return 'troco'
  if (maiorQueZero(saldo.restante)) return 'falta'
  return 'pago'
}

export function problemaDoTroco(saldo: Saldo, trocoContraVale: boolean): 'contraValeSemTroco' | 'trocoSemDinheiro' | null {
  if (trocoContraVale) return maiorQueZero(saldo.troco) ? null : 'contraValeSemTroco'
  return comparar(saldo.troco, saldo.dinheiro) > 0 ? 'trocoSemDinheiro' : null
}

const ehConsumidorFinal = (clienteId: number | null | undefined) =>
  clienteId === null || clienteId === undefined || Number(clienteId) === CONSUMIDOR_FINAL

export function problemaDoFechamento(
  itens: readonly LinhaFechamento[],
  total: ValorDecimal,
  pagamentos: readonly Pagamento[],
  clienteId: number | null,
  receberNaEntrega: boolean,
  trocoContraVale: boolean,
  ehOrcamento: boolean,
  descontoPct: number,
): ProblemaDoFechamento | null {
  if (itens.length === 0) return 'semItens'
  if (ehOrcamento) return ehConsumidorFinal(clienteId) ? 'orcamentoSemCliente' : null
  const saldo = saldoDosPagamentos(total, pagamentos)
  if (receberNaEntrega) {
    if (!maiorQueZero(saldo.restante)) return 'entregaSemPendencia'
  } else {
    if (pagamentos.length === 0) return 'semPagamento'
    if (maiorQueZero(saldo.restante)) return 'faltaPagar'
  }
  if (maiorQueZero(saldo.troco) && pagamentos.some((p) => p.tipo === 'intencao')) return 'intencaoComTroco'
  const troco = problemaDoTroco(saldo, trocoContraVale)
  if (troco) return troco
  const crediarios = pagamentos.filter((p): p is PagamentoDe<'crediario'> => p.tipo === 'crediario')
  if (crediarios.length > 1) return 'crediarioDuplicado'
  const crediario = crediarios[0]
  if (crediario) {
    if (ehConsumidorFinal(clienteId)) return 'crediarioSemCliente'
    if (!parcelasFecham(crediario.parcelas, crediario.valor)) return 'parcelasNaoFecham'
    if (ehMeioBoleto(crediario.meioPagamentoId) && !((crediario.boletoConfiguracaoId ?? 0) > 0)) return 'boletoSemConta'
  }
  for (const p of pagamentos) {
    if (p.tipo !== 'cartao' && p.tipo !== 'crediario') continue
    const teto = checarTetoDeDesconto(descontoPct, p.tetoDesconto)
    if (teto === 'semDesconto') return 'opcaoSemDesconto'
    if (teto === 'acimaDoTeto') return 'descontoAcimaDoTeto'
  }
  if (crediario && maiorQueZero(crediario.entradaMinima ?? '0')) {
    const pagoAgora = somarDecimais(
      pagamentos.filter((p) => p.tipo === 'dinheiro' || p.tipo === 'pix' || p.tipo === 'cartao').map((p) => p.valor),
    )
    if (comparar(subtrairDecimais(pagoAgora, saldo.troco), crediario.entradaMinima) < 0) return 'entradaInsuficiente'
  }
  return null
}

export type ModoDeFechamento = 'orcamento' | 'recebimento' | 'intencao'

export function modoDeFechamento(estadoDoCaixa: string, ehOrcamento: boolean): ModoDeFechamento {
  if (ehOrcamento) return 'orcamento'
  return estadoDoCaixa === 'aberto' ? 'recebimento' : 'intencao'
}

export function formasDoCombinado(modo: ModoDeFechamento): FormaCombinada[] {
  const formas: FormaCombinada[] = ['dinheiro', 'pix', 'credito', 'debito', 'cheque', 'vale']
  if (modo === 'orcamento') return [...formas, 'crediario']
  if (modo === 'intencao') return formas
  return []
}

export const rotulosDasFormas: Record<FormaCombinada, string> = {
  dinheiro: 'Dinheiro',
  pix: 'PIX',
  credito: 'Cartão Crédito',
  debito: 'Cartão Débito',
  cheque: 'Cheque',
  vale: 'Vale Crédito',
  crediario: 'Crediário',
}

const comVezes = (forma: string, parcelas: number) => (forma === 'credito' || forma === 'cheque') && parcelas > 1

export function complementoDoPagamento(p: Pagamento, simbolo: string): string {
  switch (p.tipo) {
    case 'dinheiro':
      return p.complemento ?? ''
    case 'pix':
      return p.conta ?? ''
    case 'cartao': {
      const n = p.parcelas > 0 ? p.parcelas : 1
      const parcela = formatarNumero(dividirDecimais(p.valor, String(n), 2) ?? p.valor, 2)
      return [p.bandeira, p.modalidade === 'credito' ? 'Crédito' : 'Débito', `${n}x`, simbolo, parcela].join(' ')
    }
    case 'cheque':
      return `${p.cheque.banco} · ${p.cheque.numero}`
    case 'vale':
    case 'valePresente':
      return p.codigo ?? ''
    case 'crediario':
      return p.condicao || `${p.parcelas.length}x`
    case 'intencao':
      return rotulosDasFormas[p.forma] + (comVezes(p.forma, p.parcelas) ? ` ${p.parcelas}x` : '')
  }
}
