// The rules of settling pending sales, apart from the screen: which rows may be settled
// together, the list's search and total, what stops the settlement before it is sent,
// and the liquidation request built from the payment entries.
import { somarDecimais } from '../../shell/decimais'
import { documentoValido, somenteDigitos } from '../../shell/documentos'
import { maiorQueZero } from '../contas'
import { complementoDoPagamento, problemaDoTroco, saldoDosPagamentos, type Pagamento } from '../fechamento/pagamentos'
import type { ItemLiquidacao, PedidoLiquidacao, PendenteQuitacao, RespostaLiquidacao } from './quitacaoService'

export type RecusaDaEscolha = 'nenhum' | 'clientesDiferentes'

/** Why the chosen rows cannot be settled together, or null. */
export function recusaDaEscolha(linhas: readonly Pick<PendenteQuitacao, 'cliente_id'>[]): RecusaDaEscolha | null {
  if (linhas.length === 0) return 'nenhum'
  const clientes = new Set(linhas.map((l) => (l.cliente_id === null || l.cliente_id === undefined ? null : Number(l.cliente_id))))
  return clientes.size > 1 ? 'clientesDiferentes' : null
}

/** A row's identity: a sale and a service order may share the same `operacao_id`. */
export const idDaPendente = (l: Pick<PendenteQuitacao, 'operacao' | 'operacao_id'>): string => `${l.operacao}:${l.operacao_id}`

/** The chosen rows that a reload still lists. */
export function escolhidasQueFicam<T extends Pick<PendenteQuitacao, 'operacao' | 'operacao_id'>>(escolhidas: readonly T[], linhas: readonly T[]): T[] {
  const ids = new Set(linhas.map(idDaPendente))
  return escolhidas.filter((e) => ids.has(idDaPendente(e)))
}

/** The rows whose number, customer, document or seller hold the text, case aside. */
export function filtrarPendentes<T extends PendenteQuitacao>(linhas: readonly T[], texto: string): T[] {
  const busca = texto.trim().toLocaleLowerCase('pt-BR')
  if (!busca) return [...linhas]
  return linhas.filter((l) =>
    [l.operacao_id, l.n_cliente, l.documento, l.n_vendedor].some((v) => v !== null && v !== undefined && String(v).toLocaleLowerCase('pt-BR').includes(busca)),
  )
}

/** The exact sum of the rows' values, two places. */
export function totalDosPendentes(linhas: readonly Pick<PendenteQuitacao, 'valor'>[]): string {
  const s = somarDecimais(linhas.map((l) => (l.valor === null || l.valor === undefined || l.valor === '' ? '0' : l.valor)))
  const [inteiro, fracao = ''] = s.split('.')
  return `${inteiro}.${fracao.padEnd(2, '0').slice(0, 2)}`
}

/** A service order, or a row that is not a sale, has no sale to view or print. */
export const temVenda = (l: Pick<PendenteQuitacao, 'modelo' | 'venda_id'>): boolean =>
  String(l.modelo ?? '').trim().toUpperCase() !== 'OS' && l.venda_id !== null && l.venda_id !== undefined && Number(l.venda_id) > 0

export const ehOrdemDeServico = (l: Pick<PendenteQuitacao, 'modelo'>): boolean => String(l.modelo ?? '').trim().toUpperCase() === 'OS'

/** A sale that already has its fiscal document prints only as A4 (the server's DANFE). */
export const formatosDeImpressao = (l: Pick<PendenteQuitacao, 'docfiscal'>): ('a4' | 'termica')[] => (l.docfiscal ? ['a4'] : ['a4', 'termica'])

export interface NfceDaQuitacao {
  ativo: boolean
  cpf: string
  travado: boolean
}

export type ProblemaDaQuitacao = 'semPagamento' | 'faltaPagar' | 'contraValeSemTroco' | 'trocoSemDinheiro' | 'cpfInvalido'

/** The first thing that stops the settlement, in the order it is checked. */
export function problemaDaQuitacao(total: string, pagamentos: readonly Pagamento[], trocoContraVale: boolean, nfce: NfceDaQuitacao): ProblemaDaQuitacao | null {
  if (pagamentos.length === 0) return 'semPagamento'
  const saldo = saldoDosPagamentos(total, pagamentos)
  if (maiorQueZero(saldo.restante)) return 'faltaPagar'
  const troco = problemaDoTroco(saldo, trocoContraVale)
  if (troco) return troco
  if (nfce.ativo && !nfce.travado && somenteDigitos(nfce.cpf) !== '' && !documentoValido(nfce.cpf)) return 'cpfInvalido'
  return null
}

const numero = (v: string | number) => Number(v)
const textoOuNulo = (v: string | null | undefined) => (v && v.trim() ? v : null)

/** The liquidation item of one payment entry; kinds the cashier does not take give none. */
export function itemDeLiquidacao(p: Pagamento, moedaBase: number | null, simbolo: string): ItemLiquidacao | null {
  const base: ItemLiquidacao = {
    tipo_liquidacao: '',
    valor: numero(p.valor),
    parcelas: 1,
    vale_id: null,
    troco_contra_vale: false,
    moeda_id: moedaBase,
    complemento: textoOuNulo(complementoDoPagamento(p, simbolo)),
    valor_efetivo: null,
    ativo: true,
    conta_corrente_id: null,
    cartao_bandeira_id: null,
  }
  switch (p.tipo) {
    case 'dinheiro':
      return {
        ...base,
        tipo_liquidacao: 'efetivo',
        moeda_id: p.moedaId ?? moedaBase,
        valor_efetivo: p.valorEfetivo !== null && p.valorEfetivo !== undefined && p.valorEfetivo !== '' ? numero(p.valorEfetivo) : null,
      }
    case 'pix':
      return { ...base, tipo_liquidacao: 'pix', cartao_bandeira_id: p.pixId }
    case 'cartao':
      return { ...base, tipo_liquidacao: p.modalidade, cartao_bandeira_id: p.bandeiraId, n_cartao_bandeira: p.bandeira, parcelas: p.parcelas > 0 ? p.parcelas : 1, nsu: textoOuNulo(p.nsu) }
    case 'cheque':
      return {
        ...base,
        tipo_liquidacao: 'cheque',
        cheque_banco: p.cheque.banco,
        cheque_agencia: p.cheque.agencia,
        cheque_agencia_digito: p.cheque.agencia_digito,
        cheque_conta: p.cheque.conta,
        cheque_conta_digito: p.cheque.conta_digito,
        cheque_emitente: p.cheque.emitente,
        cheque_cpf_cnpj: p.cheque.cpf_cnpj,
        cheque_numero: p.cheque.numero,
        cheque_vencimento: p.cheque.vencimento,
        cheque_valor: numero(p.valor),
      }
    case 'vale':
      return { ...base, tipo_liquidacao: 'vale', vale_id: p.valeId }
    default:
      return null
  }
}

/** Every entry's item, and the change as a negative "troco" item when the entries exceed the total. */
export function itensDeLiquidacao(total: string, pagamentos: readonly Pagamento[], moedaBase: number | null, simbolo: string): ItemLiquidacao[] {
  const itens = pagamentos.map((p) => itemDeLiquidacao(p, moedaBase, simbolo)).filter((i): i is ItemLiquidacao => i !== null)
  const { troco } = saldoDosPagamentos(total, pagamentos)
  if (maiorQueZero(troco))
    itens.push({
      tipo_liquidacao: 'troco',
      valor: -numero(troco),
      parcelas: 1,
      vale_id: null,
      troco_contra_vale: false,
      moeda_id: moedaBase,
      complemento: 'Troco',
      valor_efetivo: null,
      ativo: true,
    })
  return itens
}

export interface EntradaDoPedido {
  caixaId: number
  linhas: readonly Pick<PendenteQuitacao, 'operacao_id'>[]
  total: string
  pagamentos: readonly Pagamento[]
  moedaBase: number | null
  simbolo: string
  nfce: NfceDaQuitacao
  trocoContraVale: boolean
}

export function pedidoDeLiquidacao(e: EntradaDoPedido): PedidoLiquidacao {
  const gerar = e.nfce.ativo && !e.nfce.travado
  const cpf = somenteDigitos(e.nfce.cpf)
  return {
    caixa_id: e.caixaId,
    vendas: e.linhas.map((l) => l.operacao_id),
    liquidacoes: itensDeLiquidacao(e.total, e.pagamentos, e.moedaBase, e.simbolo),
    gerar_nfc: gerar,
    cpf: gerar && cpf !== '' ? cpf : null,
    troco_contra_vale: e.trocoContraVale,
    conta_corrente_id: null,
  }
}

/** The sales whose NFC-e the back office could not issue, with its reason. */
export function falhasDeNfce(r: RespostaLiquidacao): { vendaId: number; erro: string }[] {
  return (Array.isArray(r.nfc) ? r.nfc : [])
    .filter((n) => typeof n?.erro === 'string' && n.erro.trim() !== '')
    .map((n) => ({ vendaId: Number(n.venda_id), erro: String(n.erro) }))
}

export const liquidacaoFeita = (r: RespostaLiquidacao | null | undefined): boolean => Number(r?.id ?? 0) > 0
