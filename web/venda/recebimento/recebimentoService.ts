// A customer's open titles ("títulos") on the back office, with the charges of today, and
// their settlement ("baixa") into the open register. Everything is online; nothing is
// stored on the terminal.
import { baixarPdf } from '../../dados/baixarPdf'
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { dadosOuErro } from '../../dados/respostaApi'
import { hojeIso } from '../../shell/datas'
import { registroDaResposta } from '../financeiro/respostas'

/** An open title as the pendency answer carries it; money as numbers. */
export interface TituloPendente {
  financeiro_id: number
  documento?: string | null
  parcela?: number | null
  parcela_de?: number | null
  vencimento?: string | null
  dias_atraso?: number | null
  valor: number
  valor_correcao?: number | null
  valor_multa?: number | null
  valor_juros?: number | null
  juros_diario?: number | null
  valor_desconto?: number | null
  valor_pagar: number
  valor_pago?: number | null
  dispensa_juros?: boolean | null
  n_unidade?: string | null
  /** On screen: what the server asked for today. */
  total_pendente?: number
  /** On screen, after the title dialog: what stays open. */
  valor_pendente?: number
  [outro: string]: unknown
}

export interface PendenciasCliente {
  itens: TituloPendente[]
  cliente: { id: number; pessoa_id?: number | null; nome?: string | null; cpf_cnpj?: string | null }
  empresa?: unknown
  [outro: string]: unknown
}

export interface PedidoPagamento extends Record<string, unknown> {
  itens: TituloPendente[]
  caixa_id: number
  tipo_registro: 'recebimento'
  conta_corrente_id: null
  gerar_nfc: false
  troco_contra_vale: boolean
  cpf: null
  liquidacoes: Record<string, unknown>[]
}

const F = catalogoApi.FINANCE
const dataDePagamento = () => ({ 'data-pagamento': hojeIso() })

export const recebimentoService = {
  async pendencias(clienteId: number): Promise<PendenciasCliente> {
    const r = registroDaResposta<PendenciasCliente>(dadosOuErro(await clienteErp.get(F.BILL_CREDIT_PENDENCY(clienteId), { headers: dataDePagamento() })))
    return { ...r, itens: Array.isArray(r.itens) ? r.itens : [] }
  },

  pendenciasPdf: (clienteId: number, tipo: string) => baixarPdf(F.BILL_CREDIT_PENDENCY(clienteId), { 'kind-report': tipo, ...dataDePagamento() }),

  async pagar(pedido: PedidoPagamento): Promise<{ id: number | null }> {
    const r = registroDaResposta<{ id?: unknown }>(dadosOuErro(await clienteErp.post(F.BILL_CREDIT_PAY, pedido, { headers: { versao: 'v2' } })))
    const id = Number(r.id)
    return { id: Number.isFinite(id) && id > 0 ? id : null }
  },
}
