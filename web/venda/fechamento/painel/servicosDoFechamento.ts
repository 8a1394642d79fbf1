// What the closing panel reads besides the sale: the payment options, the customer's
// credit file and vouchers, and the credit checks. One door, so the panel and its tests
// see the same services the save uses.
import { parametrosHelper } from '../../../dados/moeda'
import { lerPrazosDoCrediario, lerOpcoes, type OpcaoPrazo, type PrazoCrediario } from '../crediario'
import { fechamentoHelper } from '../fechamentoHelper'
import type { VendaDoFechamento } from '../fechamentoVendaService'
import type { MoedaDoCaixa } from './contasDoPainel'

export interface ContaPix {
  id: number
  descricao: string
}
export interface BandeiraCartao {
  id: number
  descricao: string
  credito: boolean
  debito: boolean
}
export interface ContaDeBoleto {
  id: number
  nomeCorrentista: string
  digital: boolean
}

export interface OpcoesDoFechamento {
  prazos: PrazoCrediario[]
  contasPix: ContaPix[]
  bandeiras: BandeiraCartao[]
  clienteCashback: boolean
  contasBoleto: ContaDeBoleto[]
  moedas: MoedaDoCaixa[]
  parcelasCartao: OpcaoPrazo[]
}

export interface FichaDoCliente {
  diaVencimento: number | null
  formas: number[] | null
  nParcelas: number | null
}

export const opcoesVazias: OpcoesDoFechamento = {
  prazos: [],
  contasPix: [],
  bandeiras: [],
  clienteCashback: false,
  contasBoleto: [],
  moedas: [],
  parcelasCartao: [],
}

export async function preparar(venda: VendaDoFechamento): Promise<OpcoesDoFechamento> {
  const [moeda, prazos] = await Promise.all([parametrosHelper.moeda(), fechamentoHelper.prazos(venda.cabecalho.tabela_preco_id)])
  const avista = prazos.find((p) => Number(p.id) === 1)
  return {
    ...opcoesVazias,
    prazos: lerPrazosDoCrediario(prazos),
    moedas: [{ moeda_id: Number(moeda?.moedaId ?? 0), descricao: '', simbolo: moeda?.simbolo ?? '', operacao: '/', cambio: 1 }],
    parcelasCartao: avista ? lerOpcoes(avista.desdobramento) : [],
  }
}

export async function fichaDoCliente(_clienteId: number): Promise<FichaDoCliente> {
  return { diaVencimento: null, formas: null, nParcelas: null }
}
