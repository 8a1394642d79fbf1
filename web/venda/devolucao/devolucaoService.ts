// The returns on the back office: finding the sale (by number, coupon code, fiscal note
// or id, or by a search on date, customer, seller, product and store), recording the
// return, and the list, detail and PDFs of returns. All online; every failure carries
// the server's text; nothing is kept locally.
import { baixarPdf } from '../../dados/baixarPdf'
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { criarCrudService } from '../../dados/crudService'
import { dadosOuErro } from '../../dados/respostaApi'
import { corpoDaResposta } from '../consulta/vendaConsultaService'
import { parametrosDevolucaoHelper } from './parametrosDevolucaoHelper'
import { codigoDaVenda, ehVarias, type Devolucao, type DevolucaoLista, type RespostaItensDaVenda, type VendaDevolvivel, type VendaEncontrada } from './regrasDevolucao'

const S = catalogoApi.SALES
const R = catalogoApi.RELATIONSHIP

const dados = <T>(r: Parameters<typeof dadosOuErro>[0]): T => corpoDaResposta<T>(dadosOuErro(r))

export interface FiltrosDescoberta {
  data_emissao_inicial: string
  data_emissao_final?: string
  cliente_id?: number
  nome_cliente?: string
  vendedor_id?: number
  produto_id?: number
  produto_descricao?: string
  empresas?: number[]
}

export interface NovaDevolucao {
  venda_id: number
  empresa_id?: number
  obs?: string
  itens: { venda_item_id: number; quantidade: string }[]
}

/** The POST body of a new return: the note trimmed and left out when empty, only quantities above 0. */
export function corpoDaDevolucao(p: { vendaId: number; empresaId: number | null; obs: string; escolhas: Record<number, string> }): NovaDevolucao {
  const corpo: NovaDevolucao = { venda_id: p.vendaId, itens: [] }
  if (p.empresaId !== null) corpo.empresa_id = p.empresaId
  const obs = p.obs.trim()
  if (obs) corpo.obs = obs
  corpo.itens = Object.entries(p.escolhas)
    .filter(([, q]) => Number(q) > 0)
    .map(([id, q]) => ({ venda_item_id: Number(id), quantidade: q }))
  return corpo
}

const crud = criarCrudService<DevolucaoLista[]>({
  lista: S.DEVOLUTION_LIST,
  porId: S.DEVOLUTION_BY_ID,
  auditoria: S.DEVOLUTION_LOG,
})

async function itensDaVenda(codigo: string | number, opcoes: { fiscal?: boolean; tipo?: string } = {}): Promise<RespostaItensDaVenda> {
  const headers: Record<string, string> = {}
  if (opcoes.fiscal) headers['tipo-fiscal'] = 'fiscal'
  if (opcoes.tipo) headers['tipo-codigo'] = opcoes.tipo
  const c = encodeURIComponent(String(codigo).trim())
  return dados<RespostaItensDaVenda>(await clienteErp.get(S.DEVOLUTION_VENDA_ITENS(c), { headers }))
}

export const devolucaoService = {
  diasMaximoDevolucao: () => parametrosDevolucaoHelper.diasMaximo(),

  async list({ pessoaId, ...filtros }: { pessoaId: number; [outro: string]: unknown }): Promise<DevolucaoLista[]> {
    const d = dados<unknown>(await clienteErp.post(R.PERSON_DEVOLUTION(pessoaId), filtros))
    return Array.isArray(d) ? (d as DevolucaoLista[]) : []
  },

  async getDetail(id: number | string): Promise<Devolucao | null> {
    return dados<Devolucao | null>(await clienteErp.get(S.DEVOLUTION_BY_ID(id))) ?? null
  },

  crud: {
    ...crud,
    async listar(corpo: unknown): Promise<DevolucaoLista[]> {
      const d = corpoDaResposta<unknown>(await crud.listar(corpo))
      return Array.isArray(d) ? (d as DevolucaoLista[]) : []
    },
  },

  pdf: (id: number | string, tipo = 'a4') => baixarPdf(S.DEVOLUTION_PDF(id), { 'kind-report': tipo }),

  async descobrirVenda(filtros: FiltrosDescoberta): Promise<VendaEncontrada[]> {
    const d = dados<unknown>(await clienteErp.post(S.DEVOLUTION_DISCOVER_SALE, filtros))
    return Array.isArray(d) ? (d as VendaEncontrada[]) : []
  },

  itensDaVenda,

  /** The sale of a server id; null when the id and then its code both name several sales. */
  async itensDaVendaPorId(vendaId: number | string): Promise<VendaDevolvivel | null> {
    const id = String(vendaId).trim()
    const primeira = await itensDaVenda(id, { tipo: 'venda_id' })
    if (!ehVarias(primeira)) return primeira
    const codigo = codigoDaVenda(primeira.vendas, id)
    if (!codigo) return null
    const segunda = await itensDaVenda(codigo)
    return ehVarias(segunda) ? null : segunda
  },

  async criar(corpo: NovaDevolucao): Promise<{ id: number | null }> {
    const d = dados<{ id?: unknown } | null>(await clienteErp.post(S.DEVOLUTION_CREATE, corpo))
    const id = Number(d?.id)
    return { id: d?.id !== null && d?.id !== undefined && Number.isFinite(id) && id > 0 ? id : null }
  },

  pdfDaListagem: (filtros: unknown) => baixarPdf(S.DEVOLUTION_LIST, { 'kind-report': 'pdf' }, filtros),
}
