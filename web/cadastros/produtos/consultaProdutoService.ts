// The price check's service: which product a typed code means (decided locally when it
// is one product, else by the back office), what the back office knows of it (prices
// of every table, stock, consignments, notes, pictures), the cost for levels allowed to
// see it, and the local search and balances the sale screens use.
import { catalogoApi } from '../../dados/catalogoApi'
import { clienteErp } from '../../dados/clienteErp'
import { pdvHelper } from '../../dados/pdv'
import { sessao } from '../../seguranca/sessao'
import { usuarioHelper } from '../../seguranca/usuarioHelper'
import { t } from '../../shell/i18n'
import { checkoutService } from '../../venda/busca/checkoutService'
import { produtoHelper, type FiltrosBuscaLocal, type PedidoDeSaldos } from './produtoHelper'
import { tabelaDaConsulta, textoDeHtml, type TabelaDaConsulta } from './regrasDaConsulta'

export interface GradeConsulta {
  id: number
  grade_1?: string | null
  grade_2?: string | null
  saldo_disponivel?: unknown
  condicional?: unknown
}

export interface ConsultaProduto {
  id: number
  descricao: string
  referencia: string | null
  marca: string | null
  unidade: string | null
  colecao: string | null
  preco: unknown
  tabela: string | null
  tabelaId: number | null
  tabelas: TabelaDaConsulta[]
  observacao: string | null
  dataCadastro: unknown
  empresaId: number | null
  saldo: unknown
  condicional: unknown
  imagens: { id: number; url: string; sequencia: number }[]
  grades: GradeConsulta[]
}

export interface EstoqueLoja {
  n_unidade: string
  n_estoque: string
  saldo: unknown
}

export interface CondicionalDaPeca {
  id: number
  n_cliente: string
  n_vendedor: string
  data_emissao: string
  pecas: unknown
}

const aparado = (v: unknown): string | null => {
  if (v === null || v === undefined) return null
  const t = String(v).trim()
  return t === '' ? null : t
}

/** The product the screen shows, from the back office's info answer and the terminal's table. */
export function consultaDaInfo(d: Record<string, unknown>, tabelaDoTerminal: number | null | undefined): ConsultaProduto {
  const tabelas = (Array.isArray(d.tabelas) ? d.tabelas : []) as TabelaDaConsulta[]
  const mostrada = tabelaDaConsulta(tabelas, tabelaDoTerminal)
  const imagens = (Array.isArray(d.imagens) ? [...d.imagens] : []) as { id: number; url: string; sequencia: number }[]
  imagens.sort((a, b) => Number(a.sequencia) - Number(b.sequencia))
  return {
    id: Number(d.id),
    descricao: aparado(d.descricao) ?? '',
    referencia: aparado(d.referencia),
    marca: aparado(d.n_marca),
    unidade: aparado(d.n_unidade),
    colecao: aparado(d.n_colecao),
    preco: mostrada?.valor ?? null,
    tabela: aparado(mostrada?.descricao),
    tabelaId: mostrada?.id ?? null,
    tabelas,
    observacao: textoDeHtml(typeof d.obs === 'string' ? d.obs : null),
    dataCadastro: d.data_cadastro ?? null,
    empresaId: d.empresa_id === null || d.empresa_id === undefined ? null : Number(d.empresa_id),
    saldo: d.saldo_disponivel ?? null,
    condicional: d.condicional ?? 0,
    imagens,
    grades: (Array.isArray(d.grades) ? d.grades : []) as GradeConsulta[],
  }
}

async function buscarInfoProduto(codigo: string): Promise<ConsultaProduto> {
  const pdv = await pdvHelper.obter()
  const armazem = pdv?.produtos_armazenamento_id
  if (armazem === null || armazem === undefined || armazem === '')
    throw new Error(t('consultarPreco.semArmazenamento'))
  const r = await clienteErp.get<Record<string, unknown>>(catalogoApi.INVENTORY.PRODUCT_INFO(encodeURIComponent(codigo), String(armazem)))
  if (r.error) throw new Error(r.msg || t('consultarPreco.produtoNaoEncontrado'))
  // A success without a product in it ({}, [], a bare value) is a code the back office does not know.
  const d = r.data
  if (!d || typeof d !== 'object' || Array.isArray(d) || d.id === null || d.id === undefined)
    throw new Error(t('consultarPreco.produtoNaoEncontrado'))
  return consultaDaInfo(d, (pdv?.tabela_preco_id as number | null | undefined) ?? null)
}

export const consultaProdutoService = {
  async consultar(codigo: string): Promise<ConsultaProduto> {
    const c = (codigo ?? '').trim()
    if (c === '') throw new Error(t('consultarPreco.informeCodigo'))
    const r = await checkoutService.buscar(c)
    const ids = r.tipo === 'um' ? [r.produto.produto_id] : r.tipo === 'varios' ? [...new Set(r.produtos.map((p) => p.produto_id))] : []
    return buscarInfoProduto(ids.length === 1 ? String(ids[0]) : c)
  },

  consultarPorId: (produtoId: number) => buscarInfoProduto(String(produtoId)),

  podeVerCusto: (): Promise<boolean> => usuarioHelper.permiteVerLucro(sessao.obter()?.nivelId ?? null),

  async custoNaConsulta(produtoId: number, empresaId?: number | null): Promise<string | null> {
    if (!(await consultaProdutoService.podeVerCusto())) throw new Error(t('consultarPreco.semPermissaoCusto'))
    const empresa = empresaId ?? ((await pdvHelper.obter())?.empresa_id as number | null | undefined) ?? null
    if (empresa === null) return null
    return produtoHelper.custo(produtoId, empresa)
  },

  async estoqueNasLojas(produtoId: number, gradeId?: number | null): Promise<EstoqueLoja[]> {
    const corpo: Record<string, unknown> = { produtoID: produtoId }
    if (gradeId !== null && gradeId !== undefined) corpo.gradeamentoID = gradeId
    const r = await clienteErp.post<EstoqueLoja[]>(catalogoApi.INVENTORY.PRODUCT_STOCK, corpo)
    return !r.error && Array.isArray(r.data) ? r.data : []
  },

  async condicionaisDoProduto(produtoId: number, empresaId: number | null | undefined, gradeId?: number | null): Promise<CondicionalDaPeca[]> {
    if (empresaId === null || empresaId === undefined) throw new Error(t('consultarPreco.semEmpresaCondicionais'))
    const corpo: Record<string, unknown> = { empresa_id: empresaId }
    if (gradeId !== null && gradeId !== undefined) corpo.grade_id = gradeId
    const r = await clienteErp.post<CondicionalDaPeca[]>(catalogoApi.INVENTORY.PRODUCT_CONDITIONAL(produtoId), corpo)
    if (r.error) throw new Error(r.msg || t('consultarPreco.erroStatus', { status: r.statusCode }))
    return Array.isArray(r.data) ? r.data : []
  },

  buscaLocal: () => ({ listar: (filtros: FiltrosBuscaLocal) => produtoHelper.buscar(filtros) }),

  listasDeBuscaLocal: () => produtoHelper.listasDeBusca(),

  saldosLocais: (pedidos: readonly PedidoDeSaldos[]) => produtoHelper.saldosLocais(pedidos),
}
