// The cash sales a seller's terminal left for the cashier, as the back office keeps them,
// and their liquidation into the open register. Nothing is stored here: a liquidation
// either reached the server or did not happen.
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { dadosOuErro } from '../../dados/respostaApi'

/** One row of the list, as the back office answers it. */
export interface PendenteQuitacao {
  operacao: string
  operacao_id: number
  venda_id?: number | null
  modelo?: string | null
  docfiscal?: boolean | null
  fiscal_modelo?: string | null
  message?: string | null
  data_emissao?: string | null
  cliente_id: number | null
  n_cliente?: string | null
  n_vendedor?: string | null
  documento?: string | null
  n_pagamento?: string | null
  n_meio_pagamento?: string | null
  valor: number | string
}

/** One form of payment of a liquidation. */
export interface ItemLiquidacao {
  tipo_liquidacao: string
  valor: number
  parcelas: number
  vale_id: number | null
  troco_contra_vale: false
  moeda_id: number | null
  complemento: string | null
  valor_efetivo: number | null
  ativo: true
  conta_corrente_id?: null
  cartao_bandeira_id?: number | null
  n_cartao_bandeira?: string
  nsu?: string | null
  cheque_banco?: string
  cheque_agencia?: string
  cheque_agencia_digito?: string
  cheque_conta?: string
  cheque_conta_digito?: string
  cheque_emitente?: string
  cheque_cpf_cnpj?: string
  cheque_numero?: string
  cheque_vencimento?: string
  cheque_valor?: number
}

export interface PedidoLiquidacao {
  caixa_id: number
  vendas: number[]
  liquidacoes: ItemLiquidacao[]
  gerar_nfc: boolean
  cpf: string | null
  troco_contra_vale: boolean
  conta_corrente_id: null
}

export interface RespostaLiquidacao {
  id?: number | null
  nfc?: { venda_id: number; erro?: string | null }[] | null
  valeCreditoID?: number | null
}

const F = catalogoApi.FINANCE

/** A list answered bare or under `data`. */
function listaDe<T>(corpo: unknown): T[] {
  if (Array.isArray(corpo)) return corpo as T[]
  const d = (corpo as { data?: unknown } | null)?.data
  return Array.isArray(d) ? (d as T[]) : []
}

export const quitacaoService = {
  async listar(): Promise<PendenteQuitacao[]> {
    return listaDe<PendenteQuitacao>(dadosOuErro(await clienteErp.get(F.CASHIER_CHECKOUT_PENDING_ITEMS)))
  },

  async liquidar(pedido: PedidoLiquidacao): Promise<RespostaLiquidacao> {
    const r = dadosOuErro(await clienteErp.post<RespostaLiquidacao>(F.CASHIER_LIQUIDATE_SALES, pedido))
    return r && typeof r === 'object' ? r : {}
  },
}
