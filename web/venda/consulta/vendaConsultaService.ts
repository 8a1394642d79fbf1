// The back office's record of saved sales as the terminal reads it: a sale or quote as
// the server renders it, its items, a customer's sales, the price history of an item,
// the signed-in seller's own sales and served customers of a period, and the server PDF
// of a document. Read only; every failure carries the server's text.
import { baixarPdf } from '../../dados/baixarPdf'
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { deduplicar } from '../../dados/deduplicar'
import { dadosOuErro } from '../../dados/respostaApi'
import type { ItemVista, VistaDaVenda } from './situacaoOrcamento'

/** The record of an answer that comes bare or wrapped as {error, msg, data}. */
export function corpoDaResposta<T>(corpo: unknown): T {
  if (corpo && typeof corpo === 'object' && !Array.isArray(corpo) && 'data' in corpo && ('error' in corpo || 'msg' in corpo))
    return (corpo as { data: T }).data
  return corpo as T
}

const dados = <T>(r: Parameters<typeof dadosOuErro>[0]): T => corpoDaResposta<T>(dadosOuErro(r))

export interface FiltrosVendasCliente {
  pessoaId: number
  [outro: string]: unknown
}

/** One sold line of a product, as the back office answers it. */
export interface LinhaDoHistorico {
  id: number
  documento: number | string | null
  data_emissao: string
  cliente_id: number | null
  n_cliente: string | null
  quantidade: unknown
  valor_final: unknown
  vl_produtos: unknown
  n_unidade: string | null
  n_vendedor: string | null
}

export interface FiltroHistorico {
  produtoId: number
  clienteId?: number | null
  /** Calendar days, YYYY-MM-DD. */
  desde: string
  ate?: string | null
}

export interface PessoaAtendida {
  id: number
  nome: string
  n_segmento: string | null
  ultima_compra: string | null
  valor_compra: unknown
}

export interface SegmentoAtendido {
  id: number
  segmento: string | null
  qtde: number
  valor_compra: unknown
}

export interface ClientesAtendidos {
  pessoas: PessoaAtendida[]
  segmentos: SegmentoAtendido[]
}

/** A local calendar day as YYYY-MM-DD. */
const dia = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`

export const vendaConsultaService = {
  async list({ pessoaId, ...filtros }: FiltrosVendasCliente): Promise<unknown> {
    return dados(await clienteErp.post(catalogoApi.RELATIONSHIP.PERSON_SALES(pessoaId), filtros))
  },

  async getOrderItems(id: number | string): Promise<ItemVista[]> {
    const d = dados<{ itens?: unknown } | null>(await clienteErp.get(catalogoApi.SALES.ORDER_DETAIL(id)))
    return Array.isArray(d?.itens) ? (d.itens as ItemVista[]) : []
  },

  async getOrderDetail(id: number | string): Promise<VistaDaVenda> {
    return dados<VistaDaVenda>(await clienteErp.get(catalogoApi.SALES.ORDER_DETAIL(id)))
  },

  async getOrderViewData(id: number | string): Promise<VistaDaVenda> {
    return dados<VistaDaVenda>(await clienteErp.get(catalogoApi.SALES.ORDER_PDF(id), { headers: { 'kind-report': 'json', modelo: 'padrao' } }))
  },

  getOrderPdf(id: number | string, modelo: string, formato: 'a4' | 'cupom' = 'a4'): Promise<string> {
    return baixarPdf(catalogoApi.SALES.ORDER_PDF(id), { 'kind-report': formato === 'cupom' ? 'cupom' : 'pdf', modelo })
  },

  async historicoDoItem({ produtoId, clienteId, desde, ate }: FiltroHistorico): Promise<LinhaDoHistorico[]> {
    const corpo: Record<string, unknown> = { produtoID: produtoId, dataEmissao: desde }
    if (clienteId !== null && clienteId !== undefined) corpo.clienteID = clienteId
    if (ate) corpo.dataEmissaoFinal = ate
    const dados = dadosOuErro(await clienteErp.post<LinhaDoHistorico[]>(catalogoApi.SALES.ORDER_ITEM_HISTORIC, corpo))
    return Array.isArray(dados) ? dados : []
  },

  /** The seller's documents of a period with the goals; one request per period while it is out. */
  minhasVendas(inicio: Date, fim: Date): Promise<unknown> {
    const dataInicial = inicio.toISOString()
    const dataFinal = fim.toISOString()
    return deduplicar('minhasVendas:' + dataInicial + ':' + dataFinal, async () =>
      dadosOuErro(await clienteErp.post<unknown>(catalogoApi.SALES.ORDER_MY, { dataInicial, dataFinal, tipo: 'vendas', status: 'salva', length: 75 })),
    )
  },

  clientesAtendidos(inicio: Date, fim: Date): Promise<ClientesAtendidos> {
    const corpo = { data_venda_inicial: dia(inicio), data_venda_final: dia(fim) }
    return deduplicar('clientesAtendidos:' + JSON.stringify(corpo), async () => {
      const d = dadosOuErro(await clienteErp.post<Partial<ClientesAtendidos> | null>(catalogoApi.SALES.ORDER_INF, corpo))
      return { pessoas: Array.isArray(d?.pessoas) ? d.pessoas : [], segmentos: Array.isArray(d?.segmentos) ? d.segmentos : [] }
    })
  },
}
