// A quote stored on the back office becomes a new DAV on this terminal: today's prices,
// the link to the quote and its agreed payment, the manual prices typed on the quote
// and the origin of each line, and a mark on every line whose price moved since.
import { colunasDaTabela, executarEmTransacao, obterBanco, sqlUpdate, textoDoErro, type Linha } from '../../dados/sql'
import { t } from '../../shell/i18n'
import { checkoutService } from '../busca/checkoutService'
import { vendaLocalHelper } from '../ciclo/vendaLocalHelper'
import { vendaConsultaService } from '../consulta/vendaConsultaService'
import type { VistaDaVenda } from '../consulta/situacaoOrcamento'
import { comparar, lerValor, maiorQueZero, r7 } from '../contas'
import { itemService, type VendaDoItem } from '../itens/itemService'
import { modeloOrcamento, type LinhaVenda } from '../modeloVenda'

export const modalidadeOrcamentoConvertido = 5

const texto = (chave: string, valores?: Record<string, unknown>) => t('condicionalListas.conversao.' + chave, valores)

export interface CampanhaDoOrcamento {
  id: number
  descricao: string
}

/** One line of the new DAV as the quote asks for it. */
export interface PedidoDoOrcamento {
  produtoId: number
  gradeId: number | null
  quantidade: string
  descricao: string
  referencia: string | null
  kit: boolean
  origemItemId: number | null
  precoManual: string | null
  orcamento: { valorFinal: string; campanha: CampanhaDoOrcamento | null } | null
}

export interface NaoConvertido {
  descricao: string
  motivo: string
}

/** The mark a converted line carries when its price is not the quote's. */
export interface AlertaDePreco {
  id: number
  motivo: 'campanha' | 'preco'
  valorOrcamento: string
  valorAtual: string
  campanha?: CampanhaDoOrcamento
}

type ItemDoOrcamento = Record<string, unknown>

const numero = (v: unknown): number => {
  const n = Number(v)
  return Number.isFinite(n) ? n : 0
}

function objeto(v: unknown): Record<string, unknown> {
  if (typeof v === 'string') {
    try {
      return objeto(JSON.parse(v))
    } catch {
      return {}
    }
  }
  return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {}
}

const textoLimpo = (v: unknown): string => (typeof v === 'string' ? v.trim() : v === null || v === undefined ? '' : String(v).trim())

/** The quote's lines as requests for the new DAV, in order; kits as one request per kit. */
export function pedidosDoOrcamento(itens: readonly ItemDoOrcamento[]): { pedidos: PedidoDoOrcamento[]; naoConvertidos: NaoConvertido[] } {
  const pedidos: PedidoDoOrcamento[] = []
  const naoConvertidos: NaoConvertido[] = []
  const kits = new Map<number, { pedido: PedidoDoOrcamento; unidades: Set<string> }>()
  for (const item of itens) {
    if (textoLimpo(item.status).toLowerCase() === 'cancelada') continue
    const dados = objeto(item.dados)
    const descricao = textoLimpo(item.descricao) || `Produto ${numero(item.produto_id)}`
    const hash = textoLimpo(item.hash_kit)
    if (hash !== '') {
      const kit = objeto(dados.kit)
      const kitId = numero(kit.id)
      if (kitId <= 0) {
        naoConvertidos.push({ descricao, motivo: texto('kitSemKit') })
        continue
      }
      let k = kits.get(kitId)
      if (!k) {
        k = {
          pedido: {
            produtoId: kitId,
            gradeId: null,
            quantidade: '0',
            descricao: textoLimpo(kit.descricao) || descricao,
            referencia: null,
            kit: true,
            origemItemId: null,
            precoManual: null,
            orcamento: null,
          },
          unidades: new Set(),
        }
        kits.set(kitId, k)
        pedidos.push(k.pedido)
      }
      k.unidades.add(hash)
      k.pedido.quantidade = String(k.unidades.size)
      continue
    }
    const desconto = objeto(dados.descontoAplicado)
    const novoValor = lerValor(desconto.novoValor)
    const precoManual = desconto.origem === 'ctrl+a' && novoValor !== null ? novoValor : null
    const precoDoOrcamento =
      novoValor ?? (maiorQueZero(dados.descontoRodape) ? lerValor(item.valor_unitario) : (lerValor(item.valor_final) ?? lerValor(item.valor_unitario)))
    const promocaoId = numero(item.promocao_id)
    const promocao = objeto(dados.promocao)
    const referencia = textoLimpo(dados.referenciaInformada)
    const origem = numero(item.id)
    const grade = numero(item.grade_id)
    pedidos.push({
      produtoId: numero(item.produto_id),
      gradeId: grade > 0 ? grade : null,
      quantidade: lerValor(item.quantidade) ?? '1',
      descricao,
      referencia: referencia || null,
      kit: false,
      origemItemId: origem > 0 ? origem : null,
      precoManual,
      orcamento:
        precoDoOrcamento === null
          ? null
          : {
              valorFinal: r7(precoDoOrcamento),
              campanha: promocaoId > 0 ? { id: promocaoId, descricao: numero(promocao.id) === promocaoId ? textoLimpo(promocao.descricao) : '' } : null,
            },
    })
  }
  return { pedidos, naoConvertidos }
}

/** The mark of a converted line, or null when its price is the quote's (to 7 places). */
export function alertaDaLinha(linha: Pick<LinhaVenda, 'valor_final' | 'dados'>, orcamentoId: number, preco: NonNullable<PedidoDoOrcamento['orcamento']>): AlertaDePreco | null {
  const atual = r7(linha.valor_final)
  if (comparar(atual, preco.valorFinal) === 0) return null
  const campanhaAtual = linha.dados?.promocao?.id ?? null
  const porCampanha = preco.campanha !== null && campanhaAtual !== preco.campanha.id
  return {
    id: orcamentoId,
    motivo: porCampanha ? 'campanha' : 'preco',
    valorOrcamento: preco.valorFinal,
    valorAtual: atual,
    ...(porCampanha && preco.campanha ? { campanha: preco.campanha } : {}),
  }
}

/** Why the document cannot be converted, or null. */
export function recusaDoOrcamento(detalhe: VistaDaVenda): string | null {
  if (numero(detalhe.modelo_documento_id) !== modeloOrcamento) return texto('naoEOrcamento')
  if (detalhe.orcamento_ganho === true) return texto('jaConvertido')
  const status = textoLimpo(detalhe.status).toLowerCase()
  if (status.includes('cancel') || status.includes('inutiliz')) return texto('cancelado')
  return null
}

/** The agreed payment stored on the quote, when there is one. */
export function acordadoDoOrcamento(detalhe: VistaDaVenda): unknown[] | null {
  const acordado = objeto(objeto(objeto(detalhe.dados).orcamento).financeiro).acordado
  return Array.isArray(acordado) && acordado.length > 0 ? acordado : null
}

export interface ResultadoDaConversao<V> {
  venda: V
  naoConvertidos: NaoConvertido[]
  mudaram: number
}

export const conversaoOrcamento = {
  /** The quote's detail, refused before anything is written when it cannot become a DAV. */
  async carregar(orcamentoId: number): Promise<VistaDaVenda> {
    const local = await vendaLocalHelper.vendaDoOrcamento(orcamentoId)
    if (local) throw new Error(local.documento > 0 ? texto('convertidoNaDav', { documento: local.documento }) : texto('convertidoNumaVenda'))
    const detalhe = await vendaConsultaService.getOrderDetail(orcamentoId)
    if (!detalhe || typeof detalhe !== 'object') throw new Error(texto('naoEOrcamento'))
    const recusa = recusaDoOrcamento(detalhe)
    if (recusa) throw new Error(recusa)
    return detalhe
  },

  /** Links the new sale to the quote, with the quote's agreed payment when it has one. */
  async vincular(orcamento: VistaDaVenda, hibridoId: number): Promise<Record<string, unknown>> {
    const id = numero(orcamento.id)
    const campos: Record<string, unknown> = { orcamento_id: id, copia_venda_id: id, modalidade_id: modalidadeOrcamentoConvertido }
    const acordado = acordadoDoOrcamento(orcamento)
    const db = await obterBanco()
    if (acordado) {
      const [linha] = await db.select<Linha>('SELECT dados FROM vendas WHERE hibrido_id = $1', [hibridoId])
      campos.dados = { ...objeto(linha?.dados), orcamento: { id, financeiro: { acordado } } }
    }
    const comando = sqlUpdate('vendas', { hibrido_id: hibridoId, ...campos }, await colunasDaTabela('vendas'), { chave: 'hibrido_id' })
    if (!comando) throw new Error('Estrutura de `vendas` não sincronizada.')
    await db.execute(comando.sql, comando.params)
    return campos
  },

  /** Fills the sale with the quote's lines; what cannot enter is listed with its reason. */
  async converterItens<V extends VendaDoItem>(venda: V, orcamento: VistaDaVenda): Promise<ResultadoDaConversao<V>> {
    const itens = Array.isArray(orcamento.itens) ? (orcamento.itens as ItemDoOrcamento[]) : []
    const { pedidos, naoConvertidos } = pedidosDoOrcamento(itens)
    const origens = new Map<string, number>()
    const precos = new Map<string, NonNullable<PedidoDoOrcamento['orcamento']>>()
    let atual = venda
    for (const pedido of pedidos) {
      const produto = await checkoutService.escolhido({ id: pedido.produtoId, gradeamento_id: pedido.gradeId }, atual.cabecalho.tabela_preco_id)
      if (!produto) {
        naoConvertidos.push({ descricao: pedido.descricao, motivo: texto('foraDeVenda') })
        continue
      }
      const antes = new Set(atual.itens.map((l) => l.pdvUuid))
      try {
        atual = await itemService.incluir(atual, await itemService.pedidoDoProduto(atual, produto, pedido.quantidade, pedido.referencia))
      } catch (erro) {
        naoConvertidos.push({ descricao: pedido.descricao, motivo: textoDoErro(erro, texto('recusado')) })
        continue
      }
      const novas = atual.itens.filter((l) => !antes.has(l.pdvUuid))
      if (pedido.orcamento) for (const l of novas) precos.set(l.pdvUuid, pedido.orcamento)
      if (pedido.origemItemId !== null && novas.length === 1) origens.set(novas[0].pdvUuid, pedido.origemItemId)
      if (pedido.precoManual !== null) atual = await conversaoOrcamento.reaplicarPrecoManual(atual, novas, pedido.precoManual)
    }
    await conversaoOrcamento.gravarOrigens(atual, origens)
    const anotado = await conversaoOrcamento.anotarAlertas(atual, numero(orcamento.id), precos)
    return { venda: anotado.venda, naoConvertidos, mudaram: anotado.mudaram }
  },

  /** Each remembered origin onto its stored line, in one transaction. */
  async gravarOrigens(venda: VendaDoItem, origens: ReadonlyMap<string, number>): Promise<void> {
    const colunas = await colunasDaTabela('venda_itens')
    const comandos = venda.itens
      .filter((l) => l.hibridoId !== null && origens.has(l.pdvUuid))
      .map((l) => sqlUpdate('venda_itens', { hibrido_id: l.hibridoId, origem_item_id: origens.get(l.pdvUuid) }, colunas, { chave: 'hibrido_id' }))
      .filter((c) => c !== null)
    if (comandos.length === 0) return
    await executarEmTransacao(async (tx) => {
      for (const c of comandos) await tx.execute(c.sql, c.params)
    })
  },

  /** The quote's manual price set again on the one line it became; a refusal keeps today's price. */
  async reaplicarPrecoManual<V extends VendaDoItem>(venda: V, novasLinhas: readonly LinhaVenda[], preco: string): Promise<V> {
    if (novasLinhas.length !== 1) return venda
    const linha = venda.itens.find((l) => l.pdvUuid === novasLinhas[0].pdvUuid)
    if (!linha) return venda
    try {
      return await itemService.alterarPreco(venda, linha.sequencia, preco)
    } catch {
      return venda
    }
  },

  /** Marks the lines whose price is not the quote's; answers the sale and how many moved. */
  async anotarAlertas<V extends VendaDoItem>(venda: V, orcamentoId: number, precosDoOrcamento: ReadonlyMap<string, NonNullable<PedidoDoOrcamento['orcamento']>>): Promise<{ venda: V; mudaram: number }> {
    const marcadas = new Map<string, LinhaVenda>()
    for (const l of venda.itens) {
      const preco = precosDoOrcamento.get(l.pdvUuid)
      const alerta = preco ? alertaDaLinha(l, orcamentoId, preco) : null
      if (alerta && l.hibridoId !== null) marcadas.set(l.pdvUuid, { ...l, dados: { ...l.dados, orcamento: alerta } })
    }
    if (marcadas.size === 0) return { venda, mudaram: 0 }
    await executarEmTransacao(async (tx) => {
      for (const l of marcadas.values()) await tx.execute('UPDATE venda_itens SET dados = $2 WHERE hibrido_id = $1', [l.hibridoId, JSON.stringify(l.dados)])
    })
    return { venda: { ...venda, itens: venda.itens.map((l) => marcadas.get(l.pdvUuid) ?? l) }, mudaram: marcadas.size }
  },
}
