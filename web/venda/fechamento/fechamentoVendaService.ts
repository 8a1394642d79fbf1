// Closing a sale: what the panels offer (terms, accounts, brands, currencies), the
// customer's credit file, the draft kept in the open sale, the first problem that stops
// the closing, and `fechar`, which turns the open sale into the queued `venda` document in
// one native transaction — the final lines and header, the supervisor records, the
// outbox row and the removal of the local rows, all of it or none.
import { sincronizacao } from '../../dados/sincronizacao'
import { executarEmTransacao, obterBanco, colunasDaTabela, sqlUpdate, type ExecutorSql, type Linha } from '../../dados/sql'
import { pdvHelper } from '../../dados/pdv'
import { parametrosHelper } from '../../dados/moeda'
import { cambioHelper } from '../../dados/cambio'
import { normalizarCrediario } from '../../cadastros/pessoas/crediario'
import { liberacaoVenda, type RegistroLiberacao } from '../../seguranca/liberacao'
import { sessao } from '../../seguranca/sessao'
import { pessoaHelper } from '../../cadastros/pessoas/pessoaHelper'
import { type VendaCupom, vendaParaCupom } from '../../impressao/cupons'
import { caixaHelper } from '../caixa/caixaHelper'
import { vendaLocalHelper } from '../ciclo'
import { itemHelper } from '../itemHelper'
import { naFila } from '../itens/filaDeItens'
import { itemService } from '../itens/itemService'
import { comparar } from '../contas'
import { modeloOrcamento, validarValidadeOrcamento, type AbaVenda, type LinhaVenda } from '../modeloVenda'
import { versaoApp } from '../../shell/versao'
import { descontoOperadorPct, problemaDosAjustes, ratearAjustes, resumoDosTotais, type Ajustes, type LinhaFechamento } from './ajustes'
import { combinadoDe, montarFinanceiro } from './financeiro'
import { lerOpcoes, lerPrazosDoCrediario, type OpcaoPrazo, type PrazoCrediario } from './crediario'
import { boletoHelper, type ContaBoletoDaLoja } from './boletoHelper'
import { cupomHelper } from './cupomHelper'
import { fechamentoHelper, type Bandeira, type ContaPix } from './fechamentoHelper'
import { numeroOuNulo } from './centavos'
import { formasDoCombinado, mensagensDoFechamento, problemaDoFechamento, type ModoDeFechamento, type Pagamento } from './pagamentos'

export type VendaDoFechamento = Pick<AbaVenda, 'hibridoId' | 'cabecalho' | 'modelo' | 'itens'>

export interface RascunhoFechamento {
  pagamentos: Pagamento[]
  ajustes: Ajustes
  receberNaEntrega?: boolean
  observacao?: string | null
  trocoContraVale?: boolean
  presente?: boolean
}

export interface MoedaDoFechamento {
  moeda_id: number
  descricao: string
  simbolo: string
  /** "/" divides the amount by the rate; another operator multiplies. */
  operacao: string
  cambio: number
}

export interface OpcoesDePagamento {
  prazos: PrazoCrediario[]
  contasPix: ContaPix[]
  bandeiras: Bandeira[]
  clienteCashback: boolean
  contasBoleto: ContaBoletoDaLoja[]
  /** The base currency first. */
  moedas: MoedaDoFechamento[]
  /** The instalment options of the cash term, offered for cards. */
  parcelasCartao: OpcaoPrazo[]
}

export interface FichaDoCliente {
  diaVencimento: number | null
  formas: number[] | null
  nParcelas: number | null
}

export interface VendaFechada {
  hibridoId: number
  cupom: VendaCupom
  contraVale: Record<string, unknown> | null
}

export interface PedidoDeFechamento {
  pagamentos: Pagamento[]
  ajustes: Ajustes
  receberNaEntrega?: boolean
  observacao?: string | null
  trocoContraVale?: boolean
  presente?: boolean
  validadeOrcamento?: string | null
  /** Supervisor records obtained during this closing; written inside the save. */
  liberacoes?: readonly RegistroLiberacao[]
}

export const mensagensDeFechar = {
  validadeInvalida: 'Informe a validade do orçamento (dd/mm/aaaa).',
  validadePassada: 'A validade do orçamento não pode ser anterior a hoje.',
  semOperador: 'Sem operador logado.',
  semTerminal: 'Terminal sem registro.',
  prazoIndisponivel: 'O prazo do crediário não está mais disponível — escolha outro.',
  semCaixa: 'Não há caixa aberto — abra o caixa para receber pagamentos, ou feche como forma de pagamento combinada.',
  itensMudaram: 'Os itens da venda mudaram enquanto ela era fechada — confira os itens e finalize de novo.',
  semEstrutura: 'Estrutura de `vendas` não sincronizada.',
  naoEncontrada: 'Venda não encontrada.',
} as const

/** Payment kinds that put money in the drawer (or an account) at the moment of the sale. */
const RECEBIDOS: readonly Pagamento['tipo'][] = ['dinheiro', 'pix', 'cartao', 'cheque', 'vale', 'valePresente']

/** A version-4 UUID drawn by SQLite, so the identity is made where the row is. */
const UUID_V4 =
  "lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-4' || substr(lower(hex(randomblob(2))), 2) || '-' || substr('89ab', 1 + abs(random()) % 4, 1) || substr(lower(hex(randomblob(2))), 2) || '-' || lower(hex(randomblob(6)))"

/** Sale lines as the closing arithmetic reads them (their `dados` is a looser record there). */
const linhas = (itens: readonly LinhaVenda[]) => itens as unknown as readonly LinhaFechamento[]

const ehOrcamento = (v: VendaDoFechamento) => v.modelo === modeloOrcamento
const JSON_OU_VAZIO = "CASE WHEN json_valid(dados) AND json_type(dados) = 'object' THEN dados ELSE '{}' END"

function hojeLocal(): string {
  const d = new Date()
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`
}

/** Keys, count and totals: what the operator checked must be what is stored. */
function mesmasLinhas(conferidas: readonly LinhaVenda[], guardadas: readonly LinhaVenda[]): boolean {
  if (conferidas.length !== guardadas.length) return false
  const porChave = new Map(guardadas.map((l) => [l.hibridoId, l]))
  return conferidas.every((c) => {
    const g = c.hibridoId === null ? undefined : porChave.get(c.hibridoId)
    return !!g && comparar(g.total, c.total) === 0 && comparar(g.quantidade, c.quantidade) === 0 && g.produto_id === c.produto_id
  })
}

/** The payment kinds each closing mode offers. */
const TIPOS_DO_MODO: Record<ModoDeFechamento, readonly Pagamento['tipo'][]> = {
  recebimento: ['dinheiro', 'pix', 'cartao', 'cheque', 'vale', 'valePresente', 'crediario'],
  intencao: ['intencao', 'crediario'],
  orcamento: ['intencao'],
}

export interface RascunhoNoModo {
  rascunho: RascunhoFechamento
  /** Entries of the stored draft this mode does not offer; the operator is told. */
  descartados: Pagamento[]
  /** "Receive on delivery" was marked, and this mode does not offer it. */
  semReceberNaEntrega: boolean
}

/**
 * A draft stored in one mode and read in another (the register closed meanwhile, a sale
 * turned into a quote) keeps only what this mode offers.
 */
export function rascunhoNoModo(rascunho: RascunhoFechamento, modo: ModoDeFechamento): RascunhoNoModo {
  const tipos = TIPOS_DO_MODO[modo]
  const formas = formasDoCombinado(modo)
  const oferecido = (p: Pagamento) => tipos.includes(p.tipo) && (p.tipo !== 'intencao' || formas.includes(p.forma))
  const semReceberNaEntrega = modo !== 'recebimento' && rascunho.receberNaEntrega === true
  return {
    rascunho: { ...rascunho, pagamentos: rascunho.pagamentos.filter(oferecido), ...(semReceberNaEntrega ? { receberNaEntrega: false } : {}) },
    descartados: rascunho.pagamentos.filter((p) => !oferecido(p)),
    semReceberNaEntrega,
  }
}

async function opcoesDePagamento(empresaId: number | null | undefined): Promise<OpcoesDePagamento> {
  const [contasPix, bandeiras, moeda, cambio, avista] = await Promise.all([
    fechamentoHelper.contasPix(empresaId),
    fechamentoHelper.bandeiras(empresaId),
    parametrosHelper.moeda(),
    cambioHelper.obter(),
    fechamentoHelper.desdobramentoDoAvista(),
  ])
  const baseId = numeroOuNulo(moeda?.moedaId) ?? numeroOuNulo(cambio?.moeda_base_id) ?? 0
  const base: MoedaDoFechamento = {
    moeda_id: baseId,
    descricao: cambio?.n_moeda_base ?? '',
    simbolo: moeda?.simbolo ?? '',
    operacao: '/',
    cambio: 1,
  }
  const outras = (cambio?.transacoes ?? [])
    .filter((c) => c.cambio > 0 && c.moeda_id !== baseId)
    .map((c) => ({
      moeda_id: c.moeda_id,
      descricao: c.descricao,
      simbolo: c.simbolo,
      operacao: typeof c.operacao === 'string' && c.operacao.trim() ? c.operacao.trim() : '/',
      cambio: c.cambio,
    }))
  return { prazos: [], contasPix, bandeiras, clienteCashback: false, contasBoleto: [], moedas: [base, ...outras], parcelasCartao: lerOpcoes(avista) }
}

async function preparar(venda: Pick<VendaDoFechamento, 'cabecalho'>): Promise<OpcoesDePagamento> {
  const clienteId = venda.cabecalho.cliente_id ?? null
  const [opcoes, linhasPrazo, participacao, contasBoleto] = await Promise.all([
    opcoesDePagamento(venda.cabecalho.empresa_id),
    fechamentoHelper.prazos(venda.cabecalho.tabela_preco_id),
    clienteId ? pessoaHelper.participacao(clienteId) : Promise.resolve({ clube: false, cashback: false }),
    boletoHelper.contas(),
  ])
  return { ...opcoes, prazos: lerPrazosDoCrediario(linhasPrazo), clienteCashback: participacao.cashback, contasBoleto }
}

async function fichaDoCliente(clienteId: number | null | undefined): Promise<FichaDoCliente> {
  let ficha = null
  try {
    ficha = clienteId ? normalizarCrediario(await pessoaHelper.crediario(clienteId)) : null
  } catch {
    ficha = null
  }
  if (!ficha) return { diaVencimento: null, formas: null, nParcelas: null }
  const dia = ficha.diaVencimento
  return {
    diaVencimento: dia !== null && Number.isInteger(dia) && dia >= 1 && dia <= 31 ? dia : null,
    formas: ficha.formaPagamentos,
    nParcelas: ficha.nParcelas,
  }
}

async function salvarRascunho(hibridoId: number, rascunho: RascunhoFechamento | null, transacao?: ExecutorSql): Promise<void> {
  const db = transacao ?? (await obterBanco())
  if (rascunho)
    await db.execute(`UPDATE vendas SET dados = json_set(${JSON_OU_VAZIO}, '$.fechamento', json($1)) WHERE hibrido_id = $2`, [
      JSON.stringify(rascunho),
      hibridoId,
    ])
  else await db.execute(`UPDATE vendas SET dados = json_remove(${JSON_OU_VAZIO}, '$.fechamento') WHERE hibrido_id = $1`, [hibridoId])
}

function problema(
  venda: VendaDoFechamento,
  pagamentos: readonly Pagamento[],
  ajustes: Ajustes,
  receberNaEntrega = false,
  trocoContraVale = false,
): string | null {
  const dosAjustes = problemaDosAjustes(linhas(venda.itens), ajustes)
  if (dosAjustes) return mensagensDoFechamento[dosAjustes]
  const totais = resumoDosTotais(linhas(venda.itens), ajustes)
  const codigo = problemaDoFechamento(
    linhas(venda.itens),
    totais.total,
    pagamentos,
    venda.cabecalho.cliente_id ?? null,
    receberNaEntrega,
    trocoContraVale,
    ehOrcamento(venda),
    descontoOperadorPct(linhas(venda.itens), ajustes.desconto),
  )
  return codigo ? mensagensDoFechamento[codigo] : null
}

async function fechar(venda: VendaDoFechamento, pedido: PedidoDeFechamento): Promise<VendaFechada> {
  const { pagamentos, ajustes } = pedido
  const receberNaEntrega = pedido.receberNaEntrega ?? false
  const trocoContraVale = pedido.trocoContraVale ?? false
  const msg = problema(venda, pagamentos, ajustes, receberNaEntrega, trocoContraVale)
  if (msg) throw new Error(msg)
  const orcamento = ehOrcamento(venda)
  if (orcamento) {
    const erro = validarValidadeOrcamento(pedido.validadeOrcamento ?? null, hojeLocal())
    if (erro) throw new Error(mensagensDeFechar[erro])
  }
  const operador = sessao.obter()
  if (!operador) throw new Error(mensagensDeFechar.semOperador)
  const pdv = await pdvHelper.obter()
  const pdvId = Number(pdv?.id ?? 0)
  if (!pdv || !pdvId) throw new Error(mensagensDeFechar.semTerminal)

  const clienteId = venda.cabecalho.cliente_id ?? null
  const [caixa, linhasPrazo, participacao, moeda, serie] = await Promise.all([
    caixaHelper.aberto(pdvId),
    fechamentoHelper.prazos(venda.cabecalho.tabela_preco_id),
    clienteId ? pessoaHelper.participacao(clienteId) : Promise.resolve({ clube: false, cashback: false }),
    parametrosHelper.moeda(),
    fechamentoHelper.serieDaVenda(venda.cabecalho.serie_id),
  ])
  const crediario = pagamentos.find((p) => p.tipo === 'crediario')
  if (crediario && !lerPrazosDoCrediario(linhasPrazo).some((p) => p.id === crediario.prazoId)) throw new Error(mensagensDeFechar.prazoIndisponivel)
  if (!caixa && !orcamento && pagamentos.some((p) => RECEBIDOS.includes(p.tipo))) throw new Error(mensagensDeFechar.semCaixa)

  const hibridoId = venda.hibridoId
  const resultado = await executarEmTransacao(async (tx) => {
    // The lines checked above are the lines saved: anything that moved meanwhile stops the save.
    if (!mesmasLinhas(venda.itens, await itemHelper.daVenda(hibridoId, tx))) throw new Error(mensagensDeFechar.itensMudaram)

    await tx.execute(`UPDATE vendas SET pdv_uuid = ${UUID_V4} WHERE hibrido_id = $1 AND ifnull(pdv_uuid, '') = ''`, [hibridoId])
    await tx.execute(`UPDATE venda_itens SET pdv_uuid = ${UUID_V4} WHERE hibrido_venda_id = $1 AND ifnull(pdv_uuid, '') = '' AND id IS NULL`, [hibridoId])

    let caixaUuid: string | null = null
    if (caixa) {
      await tx.execute(`UPDATE financeiro_caixa SET pdv_uuid = ${UUID_V4} WHERE hibrido_id = $1 AND ifnull(pdv_uuid, '') = ''`, [caixa.hibridoId])
      const [c] = await tx.select<Linha>('SELECT pdv_uuid FROM financeiro_caixa WHERE hibrido_id = $1', [caixa.hibridoId])
      caixaUuid = c?.pdv_uuid ? String(c.pdv_uuid) : null
    }

    const rateadas = ratearAjustes(linhas(venda.itens), ajustes) as unknown as LinhaVenda[]
    let gravada = venda
    for (const l of rateadas) gravada = await itemService.gravarPreco(gravada, l, tx)

    const financeiro = montarFinanceiro(linhas(gravada.itens) as LinhaFechamento[], pagamentos, {
      pdvId,
      empresaId: venda.cabecalho.empresa_id ?? null,
      clienteId,
      caixaUuid,
      receberNaEntrega,
      observacao: pedido.observacao ?? null,
      trocoContraVale,
      serieId: venda.cabecalho.serie_id ?? null,
      contaCorrenteId: pdv.conta_corrente_id === null || pdv.conta_corrente_id === undefined ? null : Number(pdv.conta_corrente_id),
      usuarioId: operador.usuarioId,
      presente: pedido.presente ?? false,
      documento: venda.cabecalho.documento,
      serie,
      clienteCashback: participacao.cashback,
      moedaBaseId: moeda?.moedaId === undefined || moeda?.moedaId === null ? null : Number(moeda.moedaId),
      simbolo: moeda?.simbolo ?? '',
      custoDosItens: await itemHelper.custoDaVenda(hibridoId, tx),
      versaoPdv: versaoApp,
      hoje: new Date(),
      orcamento: orcamento ? { validade: pedido.validadeOrcamento! } : null,
    })

    await salvarRascunho(hibridoId, null, tx)
    const cmd = sqlUpdate('vendas', { hibrido_id: hibridoId, ...financeiro.cabecalho, status: 'salva' }, await colunasDaTabela('vendas'), { chave: 'hibrido_id' })
    if (!cmd) throw new Error(mensagensDeFechar.semEstrutura)
    await tx.execute(cmd.sql, cmd.params)
    if (financeiro.orcamento)
      await tx.execute(`UPDATE vendas SET dados = json_set(${JSON_OU_VAZIO}, '$.orcamento', json($1)) WHERE hibrido_id = $2`, [
        JSON.stringify(financeiro.orcamento),
        hibridoId,
      ])
    for (const r of pedido.liberacoes ?? []) await liberacaoVenda.registrarNaVenda(hibridoId, r, tx)

    const completo = await vendaLocalHelper.documentoCompleto(hibridoId, tx)
    if (!completo) throw new Error(mensagensDeFechar.naoEncontrada)
    const { venda: linha, itens } = completo
    const documento: Record<string, unknown> = {
      ...linha,
      modelo_documento_id: linha.modelo_documento_id ?? null,
      caixa_pdv_uuid: caixaUuid,
      serie_fiscal: venda.cabecalho.serie_id ? [{ id: venda.cabecalho.serie_id, documento: venda.cabecalho.documento }] : [],
      itens,
      financeiro: financeiro.financeiro,
      financeiroBaixa: financeiro.baixa ? [financeiro.baixa] : [],
      financeiroBaixaItens: financeiro.baixaItens,
      financeiroLiquidacao: financeiro.liquidacoes,
      caixaBalcao: financeiro.caixaVenda,
      ...(financeiro.valeCredito ? { valeCredito: financeiro.valeCredito } : {}),
      pagamento: financeiro.pagamento,
      desdobramento: financeiro.desdobramento,
    }
    await sincronizacao.enfileirar('venda', hibridoId, documento, tx, operador.usuarioId)

    const cupom = vendaParaCupom({
      venda: linha,
      itens,
      nomes: await cupomHelper.nomes(hibridoId, tx),
      grades: await cupomHelper.gradesDosItens(hibridoId, tx),
      pagamento: financeiro.pagamento as VendaCupom['pagamento'],
      desdobramento: financeiro.desdobramento as VendaCupom['desdobramento'],
      caixaBalcao: financeiro.caixaVenda,
    })
    await tx.execute('DELETE FROM venda_itens WHERE hibrido_venda_id = $1', [hibridoId])
    await tx.execute('DELETE FROM vendas WHERE hibrido_id = $1', [hibridoId])
    return { hibridoId, cupom, contraVale: financeiro.valeCredito }
  })
  sincronizacao.despachar()
  return resultado
}

export const fechamentoVendaService = {
  opcoesDePagamento,
  preparar,
  fichaDoCliente,
  salvarRascunho,

  async lerRascunho(hibridoId: number): Promise<RascunhoFechamento | null> {
    const r = (await fechamentoHelper.dadosDaVenda(hibridoId)).fechamento as Partial<RascunhoFechamento> | undefined
    return r && typeof r === 'object' && Array.isArray(r.pagamentos) && r.ajustes ? (r as RascunhoFechamento) : null
  },

  /** The stored draft as the given mode may restore it, or null without one. */
  async lerRascunhoNoModo(hibridoId: number, modo: ModoDeFechamento): Promise<RascunhoNoModo | null> {
    const r = await fechamentoVendaService.lerRascunho(hibridoId)
    return r ? rascunhoNoModo(r, modo) : null
  },

  async combinadoDoOrcamento(hibridoId: number) {
    return combinadoDe(await fechamentoHelper.dadosDaVenda(hibridoId))
  },

  problema,

  /** Runs in the item queue: a line change already queued lands before the checks, never halfway through the save. */
  fechar(venda: VendaDoFechamento, pedido: PedidoDeFechamento): Promise<VendaFechada> {
    return naFila(() => fechar(venda, pedido))
  },
}
