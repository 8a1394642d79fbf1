// What the scanner line means: the reading of the typed text (multiplier, scale label),
// the search of the local catalogue in the order the shop expects (barcode, internal
// code, product id), why a known code does not sell, the product chosen in a dialog,
// and the picture of the last product that entered the sale.
import { pdvHelper, pdvStore, type RegistroPdv } from '../../dados/pdv'
import { textoDoErro } from '../../dados/sql'
import { pessoaHelper } from '../../cadastros/pessoas/pessoaHelper'
import { invocar } from '../../shell/host'
import { logger } from '../../shell/logger'
import { dentroDoApp } from '../../dados/sql'
import { balancaStore } from '../balanca'
import { anexarCampanhas, checkoutHelper, type ContextoDaBusca, type ProdutoEncontrado } from '../checkoutHelper'
import { comparar, dividir, multiplicar } from '../contas'
import { codigoInterno, interpretarCodigo, layoutDoTerminal, motivoForaDaVenda, podeSerId, validarQuantidadeDaLinha } from '../regrasCarrinho'

export interface Leitura {
  codigo: string
  quantidade: string
  totalEtiqueta: string | null
}

export type ResultadoDaBusca =
  | { tipo: 'nenhum' }
  | { tipo: 'um'; produto: ProdutoEncontrado }
  | { tipo: 'varios'; produtos: ProdutoEncontrado[] }
  | { tipo: 'foraDaVenda'; motivo: 'inativo' | 'naoVende'; produto: string }

const numero = (v: unknown): number | null => {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

function contexto(pdv: RegistroPdv | null, tabelaPrecoId?: number | null, clienteId?: number | null): ContextoDaBusca {
  return {
    empresaId: numero(pdv?.empresa_id) ?? 0,
    tabelaId: numero(tabelaPrecoId) ?? numero(pdv?.tabela_preco_id) ?? 0,
    tabelaAtacarejo: numero(pdv?.tabela_acima_de),
    armazemId: numero(pdv?.produtos_armazenamento_id),
    clienteId: numero(clienteId),
  }
}

async function terminal(): Promise<RegistroPdv | null> {
  return pdvStore.atual() ?? (await pdvHelper.obter())
}

/** The media type of a picture by its name's extension. */
export function tipoDaImagem(nome: string): string {
  const i = nome.lastIndexOf('.')
  const ext = (i >= 0 ? nome.slice(i + 1) : nome).toLowerCase()
  if (ext === 'png') return 'image/png'
  if (ext === 'webp') return 'image/webp'
  return 'image/jpeg'
}

// Plain code-unit order, as the image sync names files by display order.
const porCodigo = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0)

export const checkoutService = {
  /** Multiplier first, then the scale label; null when the multiplier is no valid quantity. */
  interpretar(texto: string): Leitura | null {
    const base = interpretarCodigo(texto)
    if (!base) return null
    const etiqueta = balancaStore.ler(base.codigo)
    if (etiqueta?.tipo === 'peso') return { codigo: etiqueta.codigo, quantidade: multiplicar(base.quantidade, etiqueta.quantidade), totalEtiqueta: null }
    if (etiqueta?.tipo === 'valor')
      return { codigo: etiqueta.codigo, quantidade: base.quantidade, totalEtiqueta: multiplicar(base.quantidade, etiqueta.total) }
    return { codigo: base.codigo, quantidade: base.quantidade, totalEtiqueta: null }
  },

  /** The line's quantity; from a price label, the label total over the unit price to 3 places. */
  quantidadeDoItem(leitura: Leitura, produto: { valor_unitario: string }): string | null {
    if (leitura.totalEtiqueta === null) return leitura.quantidade
    if (comparar(produto.valor_unitario, '0') <= 0) return null
    const q = dividir(leitura.totalEtiqueta, produto.valor_unitario, 3)
    return q !== null && validarQuantidadeDaLinha(q) === null ? q : null
  },

  /** The sale's customer, when given, comes back with the product's club standing, so inserting it asks nothing more. */
  async buscar(codigo: string, tabelaPrecoId?: number | null, clienteId?: number | null): Promise<ResultadoDaBusca> {
    const c = codigo.trim()
    if (c === '') return { tipo: 'nenhum' }
    const pdv = await terminal()
    const ctx = contexto(pdv, tabelaPrecoId, clienteId)
    // The campaigns are asked beside the barcode's lookup, not after it: the scan waits on
    // one round trip for both.
    const [porCodigo, campanhasDoCodigo] = await Promise.all([checkoutHelper.porGtin(c, ctx), checkoutHelper.campanhasDoCodigo(ctx.tabelaId, c)])
    let achados = porCodigo
    const campanhas = achados.length > 0 ? (campanhasDoCodigo ?? undefined) : undefined
    if (achados.length === 0) {
      const interno = codigoInterno(c)
      if (interno) achados = interno.tipo === 'grade' ? await checkoutHelper.porGradeamento(interno.id, ctx) : await checkoutHelper.porId(interno.id, ctx)
    }
    if (achados.length === 0 && podeSerId(c)) achados = await checkoutHelper.porId(Number(c), ctx)
    if (achados.length === 0) {
      const fora = await checkoutService.porQueNaoVende(c)
      return fora ? { tipo: 'foraDaVenda', ...fora } : { tipo: 'nenhum' }
    }
    const comCampanhas = await anexarCampanhas(achados, ctx.empresaId, ctx.tabelaId, undefined, campanhas)
    return comCampanhas.length === 1 ? { tipo: 'um', produto: comCampanhas[0] } : { tipo: 'varios', produtos: comCampanhas }
  },

  async porQueNaoVende(codigo: string): Promise<{ motivo: 'inativo' | 'naoVende'; produto: string } | null> {
    const c = String(codigo).trim()
    const interno = codigoInterno(c)
    const produtoId = interno?.tipo === 'produto' ? interno.id : podeSerId(c) ? Number(c) : null
    const gradeId = interno?.tipo === 'grade' ? interno.id : null
    const cadastro = await checkoutHelper.cadastroDoCodigo(c, produtoId, gradeId)
    if (!cadastro) return null
    const motivo = motivoForaDaVenda(cadastro)
    return motivo ? { motivo, produto: `${cadastro.id} ${cadastro.descricao}` } : null
  },

  /** The product of a search dialog's choice, in the sale's table, with its campaigns. */
  async escolhido(
    escolha: { id: number; gradeamento_id?: number | null },
    tabelaPrecoId?: number | null,
    clienteId?: number | null,
  ): Promise<ProdutoEncontrado | null> {
    const pdv = await terminal()
    const ctx = contexto(pdv, tabelaPrecoId, clienteId)
    const grade = numero(escolha.gradeamento_id)
    const achados = grade !== null && grade > 0 ? await checkoutHelper.porGradeamento(grade, ctx) : await checkoutHelper.porId(escolha.id, ctx)
    const daEscolha = achados.filter((p) => p.produto_id === escolha.id)
    if (daEscolha.length === 0) return null
    const [produto] = await anexarCampanhas([daEscolha[0]], ctx.empresaId, ctx.tabelaId)
    return produto
  },

  async clienteDaVenda(venda: { cabecalho: { cliente_id?: number | null } }): Promise<{ id: number; nome: string } | null> {
    const id = numero(venda.cabecalho.cliente_id)
    if (id === null) return null
    const nome = await pessoaHelper.nomeDe(id)
    return nome ? { id, nome } : null
  },

  async layoutParaAbrir(): Promise<'pdv' | 'balcao' | null> {
    const pdv = await pdvStore.carregar()
    return layoutDoTerminal(pdv as { layout?: unknown } | null)
  },

  /** The first picture of the product in the local image store, as a data URL; null when none. Never rejects. */
  async imagem(produtoId: number): Promise<string | null> {
    if (!dentroDoApp()) return null
    try {
      const nomes = [...((await invocar<string[]>('img_listar', { produtoId })) ?? [])].sort(porCodigo)
      const primeiro = nomes[0]
      if (!primeiro) return null
      const base64 = await invocar<string>('img_ler', { produtoId, arquivo: primeiro })
      return 'data:' + tipoDaImagem(primeiro) + ';base64,' + base64
    } catch (erro) {
      void logger.general('checkoutService.imagem', textoDoErro(erro))
      return null
    }
  },
}
