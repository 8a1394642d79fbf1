// Every back-office call of consignments ("condicionais" and reservations): opening one,
// finding and sending pieces, taking them back, a customer's pending pieces, notes, the
// audit trail, the list, the report data and PDFs, the outgoing fiscal document and its
// series and operations, and the customers' own rules. Consignments live only on the back
// office, so nothing here is kept locally; every failure carries the server's text.
//
// Finding and sending a piece read the raw answer: 202 (the code names several
// variations) and 203 (the customer already holds the piece) are answers to act on, not
// failures, and a refusal for lack of stock arrives inside a 2xx.
import { baixarPdf } from '../../dados/baixarPdf'
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { clienteHttp } from '../../dados/clienteHttp'
import { criarCrudService } from '../../dados/crudService'
import { listasCurtas } from '../../dados/listasCurtas'
import { dadosOuErro } from '../../dados/respostaApi'
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type Linha } from '../../dados/sql'
import { erpAuth } from '../../seguranca/erpAuth'
import type { EntradaAuditoria } from '../../shell/listas/tipos'
import { logger } from '../../shell/logger'
import { checkoutService } from '../busca/checkoutService'
import type { ItemParaEscolha } from '../busca/EscolhaDeItem'
import { itensDaEscolha, type ItemDaEscolha } from '../busca/useBipagem'
import { corpoDaResposta } from '../consulta/vendaConsultaService'
import { listaDaResposta } from '../financeiro/respostas'
import type {
  FichaCondicional,
  LinhaClienteCondicional,
  LinhaCondicional,
  NotaCondicional,
  Opcao,
  PecaCondicional,
  ProdutoDaCondicional,
  RegistroCondicional,
} from './tipos'

const S = catalogoApi.SALES
type Id = number | string

export interface FiltrosCondicionaisDaPessoa {
  pessoaId: number
  [filtro: string]: unknown
}

export interface EscolhaPendencias {
  incluirFaturados: boolean
  incluirDevolvidos: boolean
}

export interface DadosNovaCondicional {
  cliente_id: number
  vendedor_id: number
  empresa_id: number
  estoque_id: number
  tabela_preco_id: number
  canal_venda_id: number
  tipo_operacao: number
}

export type CodigoResolvido =
  | { tipo: 'um'; produtoId: number; gradeId: number | null }
  | { tipo: 'varios'; itens: ItemDaEscolha[] }
  | { tipo: 'nenhum' }

export type ItemLocalizado = { kind: 'ambiguo'; itens: ItemParaEscolha[] } | { kind: 'ok'; produto: ProdutoDaCondicional }

export type ItemRegistrado =
  | { kind: 'ok'; condicional: RegistroCondicional }
  | { kind: 'ambiguo'; quantidade: string; itens: ItemParaEscolha[] }
  | { kind: 'jaEnviado'; msg: string }
  | { kind: 'semEstoque'; msg: string }

export interface EnvioDeItem {
  produtoId: number
  gradeId?: number | null
  quantidade?: number | string
  precoVenda?: number | string
  reenviar?: boolean
  permissaoVendaSemEstoque?: boolean
}

export interface ItemADevolver {
  id: number
  produto_id: number
  grade_id: number | null
  quantidade: number | string
}

export interface SerieFiscalConversao {
  id: number
  empresa_id?: number | null
  modelo_documento_id?: number | null
  serie?: string | null
  descricao?: string | null
  nomeresumido?: string | null
  [outro: string]: unknown
}

export interface CoiDisponivel {
  id: number
  descricao: string
  operacao?: string | null
  destino_operacao?: string | null
  ativo?: unknown
  [outro: string]: unknown
}

type Objeto = Record<string, unknown>
const ehObjeto = (v: unknown): v is Objeto => !!v && typeof v === 'object' && !Array.isArray(v)
const textoDe = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null)

/** A 2xx answer as the caller reads it: its body (null when empty or not JSON) and status. */
interface RespostaCrua {
  status: number
  ok: boolean
  corpo: unknown
}

async function cru(metodo: 'GET' | 'POST', caminho: string, headers: Record<string, string>, corpo?: unknown): Promise<RespostaCrua> {
  const token = await erpAuth.obterToken()
  const r = await clienteHttp.fetchRaw(caminho, { method: metodo, auth: { tipo: 'bearer', token }, headers, body: corpo })
  let lido: unknown = null
  try {
    const texto = await r.text()
    lido = texto.trim() ? JSON.parse(texto) : null
  } catch {
    lido = null
  }
  return { status: r.status, ok: r.ok, corpo: lido }
}

/** The text a refusal carries in its body (`msg`, else `message`), else the fixed text with the status. */
function textoDaRecusa(r: RespostaCrua, fixo: string): string {
  const c = ehObjeto(r.corpo) ? r.corpo : {}
  return textoDe(c.msg) ?? textoDe(c.message) ?? textoDe(c.error) ?? `${fixo} (${r.status})`
}

const itensDe = (corpo: unknown): ItemParaEscolha[] => {
  if (ehObjeto(corpo)) {
    if (Array.isArray(corpo.itens)) return corpo.itens as ItemParaEscolha[]
    if (ehObjeto(corpo.data) && Array.isArray(corpo.data.itens)) return corpo.data.itens as ItemParaEscolha[]
    if (Array.isArray(corpo.data)) return corpo.data as ItemParaEscolha[]
  }
  return Array.isArray(corpo) ? (corpo as ItemParaEscolha[]) : []
}

const dados = <T>(r: Parameters<typeof dadosOuErro>[0]): T => corpoDaResposta<T>(dadosOuErro(r))

/**
 * A local support list: a missing table is no error (logged, and the list is empty);
 * any other failure passes on.
 */
async function listaDeApoio(tabela: string, sql: string, semOrdemPropria?: string): Promise<Opcao[]> {
  try {
    const db = await obterBanco()
    let linhas: Linha[]
    try {
      linhas = await db.select<Linha>(sql)
    } catch (erro) {
      // a table that arrived without its ordering column is still listed, by description
      if (!semOrdemPropria || !ehSemColuna(erro)) throw erro
      linhas = await db.select<Linha>(semOrdemPropria)
    }
    return linhas.map((l) => ({ id: Number(l.id), descricao: String(l.descricao ?? '') }))
  } catch (erro) {
    if (ehSemTabela(erro)) {
      void logger.general('vendaHelper.listaDeApoio', `${tabela} ausente — ${textoDoErro(erro)}`)
      return []
    }
    throw erro
  }
}

/** The sales channels and price tables a new consignment may use; a list that fails is empty. */
export async function opcoesDeAbertura(): Promise<{ canal_venda: Opcao[]; tabela_preco: Opcao[] }> {
  const ou = (p: Promise<Opcao[]>) => p.catch(() => [] as Opcao[])
  const [canal_venda, tabela_preco] = await Promise.all([
    ou(listaDeApoio('canais_vendas', 'SELECT id, descricao FROM canais_vendas WHERE ifnull(ativo, 1) <> 0 ORDER BY descricao, id')),
    ou(
      listaDeApoio(
        'tabela_preco',
        'SELECT id, descricao FROM tabela_preco WHERE ifnull(ativo, 1) <> 0 ORDER BY prioridade, descricao, id',
        'SELECT id, descricao FROM tabela_preco WHERE ifnull(ativo, 1) <> 0 ORDER BY descricao, id',
      ),
    ),
  ])
  return { canal_venda, tabela_preco }
}

const comparadorPtBr = new Intl.Collator('pt-BR', { sensitivity: 'base', numeric: true })

/** The series of `empresaId` first, then the others; each group by description. */
export function ordenarSeries(series: readonly SerieFiscalConversao[], empresaId: number | null): SerieFiscalConversao[] {
  const daEmpresa = (s: SerieFiscalConversao) => (empresaId !== null && Number(s.empresa_id) === Number(empresaId) ? 0 : 1)
  return [...series].sort((a, b) => daEmpresa(a) - daEmpresa(b) || comparadorPtBr.compare(String(a.descricao ?? ''), String(b.descricao ?? '')))
}

const crud = criarCrudService<LinhaCondicional[], EntradaAuditoria>({
  lista: S.CONDITIONAL_LIST,
  porId: S.CONSIGNED_DETAIL,
  auditoria: S.CONDITIONAL_LOG,
})

export const condicionalService = {
  /** A customer's consignments, for the customer history. */
  async list({ pessoaId, ...filtros }: FiltrosCondicionaisDaPessoa): Promise<Record<string, unknown>[]> {
    return listaDaResposta(dadosOuErro(await clienteErp.post(catalogoApi.RELATIONSHIP.PERSON_CONSIGNED(pessoaId), filtros)))
  },

  async historico(id: Id): Promise<EntradaAuditoria[]> {
    const r = dados<unknown>(await clienteErp.get(S.CONDITIONAL_LOG(id)))
    return Array.isArray(r) ? (r as EntradaAuditoria[]) : []
  },

  async getDetail(id: Id): Promise<RegistroCondicional> {
    return dados<RegistroCondicional>(await clienteErp.get(S.CONSIGNED_DETAIL(id)))
  },

  /** The list service of the consignment list (list, inactivation with a reason, audit). */
  crud: () => crud,

  /** The consignment as report data: the detail with the customer's contact and the issuing company. */
  async getDetailReport(id: Id): Promise<RegistroCondicional> {
    return dados<RegistroCondicional>(await clienteErp.get(S.CONDITIONAL_PDF(id), { headers: { 'kind-report': 'json', modelo: 'padrao' } }))
  },

  pdfPendencias(clienteId: number, { incluirFaturados, incluirDevolvidos }: EscolhaPendencias): Promise<string> {
    const headers: Record<string, string> = {}
    if (incluirFaturados) headers['incluir-faturados'] = 'true'
    if (incluirDevolvidos) headers['incluir-devolvidos'] = 'true'
    return baixarPdf(S.CONDITIONAL_CLIENT_PENDING_PDF(clienteId), headers)
  },

  async criar(d: DadosNovaCondicional): Promise<{ id: number }> {
    const r = dados<{ id: unknown }>(await clienteErp.post(S.CONDITIONAL_CREATE, d, { headers: { versao: 'v2' } }))
    const id = Number(ehObjeto(r) ? r.id : NaN)
    if (!Number.isFinite(id) || id <= 0) throw new Error('Erro ao criar condicional')
    return { id }
  },

  /** What a typed or scanned code names in the local catalogue. */
  async resolverCodigo(codigo: string): Promise<CodigoResolvido> {
    const achado = await checkoutService.buscar(codigo)
    if (achado.tipo === 'um') return { tipo: 'um', produtoId: achado.produto.produto_id, gradeId: achado.produto.grade_id ?? null }
    if (achado.tipo === 'varios') return { tipo: 'varios', itens: itensDaEscolha(achado.produtos) }
    return { tipo: 'nenhum' }
  },

  async localizarItem(id: Id, produtoId: number, gradeId?: number | null): Promise<ItemLocalizado> {
    const headers: Record<string, string> = { 'produto-id': String(produtoId) }
    if (gradeId !== undefined && gradeId !== null) headers['grade-id'] = String(gradeId)
    const r = await cru('GET', S.CONDITIONAL_ITEM_GET(id), headers)
    if (r.status === 202) return { kind: 'ambiguo', itens: itensDe(r.corpo) }
    if (!r.ok) throw new Error(textoDaRecusa(r, 'Erro ao localizar produto'))
    return { kind: 'ok', produto: corpoDaResposta<ProdutoDaCondicional>(r.corpo) }
  },

  async registrarItem(id: Id, envio: EnvioDeItem): Promise<ItemRegistrado> {
    const headers: Record<string, string> = { 'produto-id': String(envio.produtoId) }
    if (envio.gradeId !== undefined && envio.gradeId !== null) headers['grade-id'] = String(envio.gradeId)
    if (envio.reenviar) headers.reenviar = 'true'
    if (envio.permissaoVendaSemEstoque) headers['permissao-venda-sem-estoque'] = 'true'
    const quantidade = envio.quantidade ?? 1
    const r = await cru('POST', S.CONDITIONAL_ITEM_REGISTER(id), headers, { quantidade, preco_venda: envio.precoVenda ?? 0 })
    const corpo = ehObjeto(r.corpo) ? r.corpo : {}
    if (r.status === 202) return { kind: 'ambiguo', quantidade: String(corpo.quantidade ?? quantidade ?? 1), itens: itensDe(r.corpo) }
    if (r.status === 203) return { kind: 'jaEnviado', msg: textoDe(corpo.msg) ?? textoDe(corpo.message) ?? 'Item já enviado para este cliente.' }
    if (!r.ok) throw new Error(textoDaRecusa(r, 'Erro ao registrar item'))
    const dentro = ehObjeto(corpo.data) ? corpo.data : null
    if (corpo.semEstoque || dentro?.semEstoque)
      return { kind: 'semEstoque', msg: textoDe(corpo.msg) ?? textoDe(dentro?.msg) ?? textoDe(corpo.message) ?? 'Quantidade insuficiente em estoque.' }
    return { kind: 'ok', condicional: corpoDaResposta<RegistroCondicional>(r.corpo) }
  },

  async devolverItem(id: Id, itens: readonly ItemADevolver[], concluir = false): Promise<RegistroCondicional> {
    const corpo = { itens: itens.map((i) => ({ id: i.id, produto_id: i.produto_id, grade_id: i.grade_id, quantidade: i.quantidade })), concluir }
    return dados<RegistroCondicional>(await clienteErp.post(S.CONDITIONAL_ITEM_GIVEBACK(id), corpo))
  },

  /** The pending pieces of every open consignment of the customer; the unit discount as `desconto_unitario`. */
  async pendentesDoCliente(clienteId: number): Promise<PecaCondicional[]> {
    const linhas = listaDaResposta<Objeto>(dadosOuErro(await clienteErp.get(S.CONDITIONAL_PENDING_GIVEBACK(clienteId))))
    return linhas.map(({ vl_desconto, ...resto }) => ({
      ...(resto as unknown as PecaCondicional),
      desconto_unitario: vl_desconto === null || vl_desconto === undefined ? null : String(vl_desconto),
    }))
  },

  pdf: (id: Id, formato: string = 'a4') => baixarPdf(S.CONDITIONAL_PDF(id), { 'kind-report': formato }),

  listasDeAbertura: opcoesDeAbertura,

  async notas(id: Id): Promise<NotaCondicional[]> {
    return listaDaResposta<NotaCondicional>(dadosOuErro(await clienteErp.get(S.CONDITIONAL_INTERACTION(id))))
  },
  async criarNota(id: Id, mensagem: string): Promise<NotaCondicional> {
    return dados<NotaCondicional>(await clienteErp.post(S.CONDITIONAL_INTERACTION(id), { mensagem }))
  },
  async editarNota(id: Id, notaId: Id, mensagem: string): Promise<NotaCondicional> {
    return dados<NotaCondicional>(await clienteErp.put(S.CONDITIONAL_INTERACTION_BY_ID(id, notaId), { mensagem }))
  },
  async removerNota(id: Id, notaId: Id): Promise<void> {
    dadosOuErro(await clienteErp.delete(S.CONDITIONAL_INTERACTION_BY_ID(id, notaId)))
  },

  /** The outgoing fiscal document of a pending consignment; answers the id of the sale it made. */
  async gerarDocFiscal(id: Id, escolha: { serie_id: number; coi_id: number }): Promise<{ id: number }> {
    const r = dados<{ id: unknown }>(await clienteErp.post(S.ORDER_IMPORT_CONDITIONAL(id), escolha))
    return { id: Number(ehObjeto(r) ? r.id : NaN) }
  },

  async seriesFiscais(empresaId: number | null): Promise<SerieFiscalConversao[]> {
    try {
      const { serie_fiscal_conversao } = await listasCurtas.obter(['serie_fiscal_conversao'])
      return ordenarSeries(serie_fiscal_conversao as SerieFiscalConversao[], empresaId)
    } catch {
      return []
    }
  },

  async coisDisponiveis(): Promise<CoiDisponivel[]> {
    try {
      const { coi } = await listasCurtas.obter(['coi'])
      return [...(coi as CoiDisponivel[])].sort((a, b) => comparadorPtBr.compare(String(a.descricao ?? ''), String(b.descricao ?? '')))
    } catch {
      return []
    }
  },

  pdfDaListagem: (filtros: unknown) => baixarPdf(S.CONDITIONAL_LIST, { 'kind-report': 'pdf' }, filtros),
}

/** The customers with consignment rules of their own. */
export const limiteCondicionalService = {
  async listar(corpo: unknown): Promise<{ total: number; itens: LinhaClienteCondicional[] }> {
    const r = dados<unknown>(await clienteErp.post(S.CONDITIONAL_CLIENT_LIST, corpo))
    const o = ehObjeto(r) ? r : {}
    const itens = Array.isArray(o.itens) ? (o.itens as LinhaClienteCondicional[]) : Array.isArray(r) ? (r as LinhaClienteCondicional[]) : []
    const total = Number(o.total)
    return { total: Number.isFinite(total) ? total : itens.length, itens }
  },
  async obter(clienteId: number): Promise<FichaCondicional> {
    return dados<FichaCondicional>(await clienteErp.get(S.CONDITIONAL_CLIENT_PROFILE(clienteId)))
  },
  async definir(clienteId: number, mudancas: Record<string, unknown>): Promise<FichaCondicional> {
    return dados<FichaCondicional>(await clienteErp.put(S.CONDITIONAL_CLIENT_PROFILE(clienteId), mudancas))
  },
}

export interface DesfechoDaDevolucao {
  /** The consignments whose pieces went back, in the order they were sent. */
  devolvidas: number[]
  /** The first consignment that failed and why; the ones after it were not sent. */
  falha: { condicionalId: number; erro: unknown } | null
}

/**
 * Returns marked pieces one consignment at a time, with `concluir` true. Each success is
 * reported as it happens (`aoDevolver`), so the caller can clear that consignment's marks
 * at once; a failure stops the run and names the ones already returned, so confirming
 * again sends only what is left.
 */
export async function devolverPorCondicional(
  grupos: ReadonlyMap<number, readonly ItemADevolver[]>,
  aoDevolver: (condicionalId: number, registro: RegistroCondicional) => void = () => {},
): Promise<DesfechoDaDevolucao> {
  const devolvidas: number[] = []
  for (const [condicionalId, itens] of grupos) {
    if (itens.length === 0) continue
    try {
      const registro = await condicionalService.devolverItem(condicionalId, itens, true)
      devolvidas.push(condicionalId)
      aoDevolver(condicionalId, registro)
    } catch (erro) {
      return { devolvidas, falha: { condicionalId, erro } }
    }
  }
  return { devolvidas, falha: null }
}
