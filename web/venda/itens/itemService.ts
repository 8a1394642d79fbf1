// Changes to the lines of an open sale: insert (a product, a kit as its component lines,
// a consignment piece), quantity, manual price and its revert, typed reference, removal.
// Each change computes the new lines in memory, then writes them, with every line the
// change re-priced, in one native transaction: the tab's sale is replaced only by a
// change that was stored whole.
import { pessoaHelper } from '../../cadastros/pessoas/pessoaHelper'
import { pdvHelper, pdvStore, type RegistroPdv } from '../../dados/pdv'
import { colunasDaTabela, executarEmLote, executarEmTransacao, obterBanco, sqlInsert, sqlUpdate, type ExecutorSql } from '../../dados/sql'
import { t } from '../../shell/i18n'
import { novoUuid } from '../../shell/textos'
import { checkoutHelper, type ProdutoEncontrado } from '../checkoutHelper'
import { comparar, curto, dividir, lerValor, maiorQueZero, multiplicar, r2, r7, somar, subtrair } from '../contas'
import { impostosDaLinha } from '../impostosDaLinha'
import { itemHelper } from '../itemHelper'
import { custoDasLinhas, type CustoDaOperacao } from './custoDaOperacao'
import { ehDav, linhaDoProduto, montarLinha, promocaoIdDaLinha, type AbaVenda, type LinhaVenda } from '../modeloVenda'
import {
  alterarPrecoManual,
  alterarQuantidadeDaLinha,
  atacarejoDoTerminal,
  desfazerAlteracao,
  ehComponenteDeKit,
  ehManual,
  ehPecaCondicional,
  linhaMudou,
  novaMemoriaDePrecos,
  precoDeRegra,
  reprecificarVenda,
  type MemoriaDePrecos,
} from '../motorPromocoes'
import { valorDoCashback } from '../precoDaLinha'
import { layoutDoTerminal, maximoDeItens, validarQuantidade, validarQuantidadeDaLinha } from '../regrasCarrinho'

export type VendaDoItem = Pick<AbaVenda, 'hibridoId' | 'cabecalho' | 'modelo' | 'itens'>

export interface ComponenteDoKit {
  produtosKitsId: number
  produtos: ProdutoEncontrado[]
  quantidade: string
  valor: string | null
}

/** A consignment or reservation piece as the import hands it over. */
export interface PecaDeCondicional {
  condicional_id: number
  condicional_item_id: number
  cliente_id?: number | null
  vendedor_id?: number | null
  tipo_operacao?: number | null
  produto_id: number
  descricao: string
  gtin?: string | null
  referencia?: string | null
  quantidade: string
  medida_descricao?: string | null
  grade_id?: number | null
  grade_1?: string | null
  grade_2?: string | null
  valor_unitario: string
  valor_final?: string | null
  desconto_unitario?: string | null
}

export type PedidoDeInsercao =
  | { origem: 'produto'; produto: ProdutoEncontrado; quantidade: string; referencia?: string | null }
  | { origem: 'kit'; kit: ProdutoEncontrado; componentes: ComponenteDoKit[]; quantidade: string }
  | { origem: 'condicional'; item: PecaDeCondicional; quantidade: string }

// Read at the moment of the refusal, so they follow the language switch.
const texto = (chave: string) => t('checkout.itens.' + chave)

export const mensagensDeItem = {
  naoEstaNaVenda: (sequencia: number) => t('checkout.itens.naoEstaNaVenda', { sequencia }),
  get naoGravado() {
    return texto('naoGravado')
  },
  duplicadoNoBalcao: (sequencia: number, grade: string | null | undefined) =>
    grade ? t('checkout.itens.duplicadoNoBalcaoGrade', { sequencia, grade }) : t('checkout.itens.duplicadoNoBalcao', { sequencia }),
  get kitSemComponentes() {
    return texto('kitSemComponentes')
  },
  get kitFracionado() {
    return texto('kitFracionado')
  },
  get kitComponenteForaDeVenda() {
    return texto('kitComponenteForaDeVenda')
  },
  get kitComponenteSemPreco() {
    return texto('kitComponenteSemPreco')
  },
  get kitComGrade() {
    return texto('kitComGrade')
  },
  get kitPassaDoLimite() {
    return t('checkout.itens.kitPassaDoLimite', { maximo: maximoDeItens })
  },
  get precoDeKit() {
    return texto('precoDeKit')
  },
  get precoDeRegra() {
    return texto('precoDeRegra')
  },
  get referenciaObrigatoria() {
    return texto('referenciaObrigatoria')
  },
  pendenteNaCondicional: (descricao: string, pendente: string) => t('checkout.itens.pendenteNaCondicional', { descricao, pendente }),
  get semEstrutura() {
    return texto('semEstrutura')
  },
}

const ehKit = (p: { tipo_produto?: string | null }): boolean => (p.tipo_produto ?? '').trim().toUpperCase() === 'K'

async function terminal(): Promise<RegistroPdv | null> {
  return pdvStore.atual() ?? (await pdvHelper.obter())
}

const numero = (v: unknown): number | null => (v === null || v === undefined || v === '' ? null : Number(v))

// What one re-pricing leaves for the next: a scan prices again only the lines it can move.
// Its entries are keyed by the line objects, so they go with the lines, whatever the tab.
const memoria: MemoriaDePrecos = novaMemoriaDePrecos()

// Whether the re-pricing moved a line, kept by the pair: the lines a scan leaves as they
// were come back as the same objects as at the scan before, and their comparison with them.
const comparadas = new WeakMap<LinhaVenda, { depois: LinhaVenda; mudou: boolean }>()
function mudou(antes: LinhaVenda, depois: LinhaVenda): boolean {
  const c = comparadas.get(antes)
  if (c && c.depois === depois) return c.mudou
  const m = linhaMudou(antes, depois)
  comparadas.set(antes, { depois, mudou: m })
  return m
}

function opcoesDePreco(venda: VendaDoItem, pdv: RegistroPdv | null, clienteNoClube: boolean) {
  return { clienteNoClube, atacarejo: atacarejoDoTerminal(pdv), semCashback: !ehDav(venda.modelo) }
}

/** Read with the product's lookup when that was for this same customer, else asked now. */
async function clienteNoClube(venda: VendaDoItem, daBusca?: ProdutoEncontrado['clienteDaBusca']): Promise<boolean> {
  const id = numero(venda.cabecalho.cliente_id)
  if (id === null) return false
  if (daBusca && daBusca.id === id) return daBusca.clube
  return pessoaHelper.participaDoClube(id)
}

/** The line with its taxes and stored amounts merged in, and the row fields to write. */
async function comImpostos(venda: VendaDoItem, linha: LinhaVenda): Promise<{ linha: LinhaVenda; fiscais: Record<string, string> }> {
  const fiscais = await impostosDaLinha({ coi_id: venda.cabecalho.coi_id, empresa_id: venda.cabecalho.empresa_id }, linha)
  const total = fiscais.vl_produtos ?? linha.total
  const dados = { ...linha.dados }
  if (dados.cashback) dados.cashback = { aliquota: dados.cashback.aliquota, valor: valorDoCashback(total, dados.cashback.aliquota) }
  return {
    linha: {
      ...linha,
      valor_final: fiscais.valor_final ?? linha.valor_final,
      total,
      sub_desconto: fiscais.sub_desconto ?? linha.sub_desconto,
      vl_icms_st: fiscais.vl_icms_st ?? linha.vl_icms_st,
      dados,
    },
    fiscais,
  }
}

const camposDeCashback = (l: LinhaVenda) => ({ vl_cashback: l.dados?.cashback?.valor ?? '0', aliq_cashback: l.dados?.cashback?.aliquota ?? '0' })

/** The update of a re-priced line: its price fields, campaign, cashback and taxes. */
function atualizacaoDePreco(l: LinhaVenda, fiscais: Record<string, string>): Record<string, unknown> {
  return {
    ...fiscais,
    hibrido_id: l.hibridoId,
    valor_unitario: l.valor_unitario,
    valor_final: l.valor_final,
    vl_produtos: l.total,
    sub_desconto: l.sub_desconto,
    promocional: l.promocional,
    dados: l.dados ?? null,
    promocao_id: promocaoIdDaLinha(l.dados),
    ...camposDeCashback(l),
  }
}

async function executarAtualizacao(tx: ExecutorSql, registro: Record<string, unknown>, colunas: string[]): Promise<void> {
  const cmd = sqlUpdate('venda_itens', registro, colunas, { chave: 'hibrido_id' })
  if (cmd) await tx.execute(cmd.sql, cmd.params)
}

function kitLinhas(venda: VendaDoItem, pedido: Extract<PedidoDeInsercao, { origem: 'kit' }>): LinhaVenda[] {
  const linhas: LinhaVenda[] = []
  const unidades = Number(pedido.quantidade.replace(',', '.'))
  for (let u = 0; u < unidades; u++) {
    const hash = novoUuid()
    for (const c of pedido.componentes) {
      const { preco: _p, requisitar_referencia: _r, porVariacao: _v, ncm: _n, origem_mercadoria: _o, cest: _c, custo_unitario: _cu, saldoNoArmazem: _s, clienteDaBusca: _cl, vendaSemEstoqueDaBusca: _ve, ...campos } =
        c.produtos[0]
      const valor = c.valor ?? '0'
      linhas.push({
        ...campos,
        hibridoId: null,
        pdvUuid: novoUuid(),
        sequencia: venda.itens.length + linhas.length + 1,
        quantidade: c.quantidade,
        valor_unitario: valor,
        valor_final: valor,
        sub_desconto: '0',
        promocional: true,
        dados: { kit: { id: pedido.kit.produto_id, descricao: pedido.kit.descricao } },
        total: multiplicar(c.quantidade, valor),
        hash_kit: hash,
        produtos_kits_tabela_id: c.produtosKitsId,
      })
    }
  }
  return linhas
}

/** A consignment piece's line: its agreed price, never re-priced. */
export function linhaDaPeca(venda: VendaDoItem, peca: PecaDeCondicional, quantidade: string): LinhaVenda {
  const final = curto(r7(lerValor(peca.valor_final) ?? peca.valor_unitario))
  const descontoUnitario = maiorQueZero(peca.desconto_unitario) ? lerValor(peca.desconto_unitario)! : '0'
  const unitario = curto(r7(somar(final, descontoUnitario)))
  const grade = [peca.grade_1, peca.grade_2].map((g) => (g ?? '').trim()).filter((g) => g !== '').join(' · ')
  return {
    hibridoId: null,
    pdvUuid: novoUuid(),
    sequencia: venda.itens.length + 1,
    produto_id: peca.produto_id,
    grade_id: peca.grade_id ?? null,
    grade: grade || null,
    descricao: peca.descricao,
    referencia: peca.referencia ?? null,
    gtin: peca.gtin ?? null,
    unidade: peca.medida_descricao ?? null,
    quantidade,
    valor_unitario: unitario,
    valor_final: final,
    sub_desconto: maiorQueZero(descontoUnitario) ? curto(r2(multiplicar(descontoUnitario, quantidade))) : '0',
    promocional: maiorQueZero(descontoUnitario),
    dados: { condicional: { id: peca.condicional_id, itemId: peca.condicional_item_id, pendente: String(peca.quantidade), valorCombinado: final } },
    total: curto(r2(multiplicar(final, quantidade))),
    condicional_id: peca.condicional_id,
    condicional_item_id: peca.condicional_item_id,
  }
}

function linhaDe(venda: VendaDoItem, sequencia: number): LinhaVenda {
  const l = venda.itens.find((x) => x.sequencia === sequencia)
  if (!l) throw new Error(mensagensDeItem.naoEstaNaVenda(sequencia))
  return l
}

function substituir(venda: VendaDoItem, linha: LinhaVenda): VendaDoItem {
  return { ...venda, itens: venda.itens.map((l) => (l.sequencia === linha.sequencia ? linha : l)) }
}

export const itemService = {
  /** Profit, margin and markup of an open sale from its stored lines. */
  async custoDaOperacao(hibridoId: number): Promise<CustoDaOperacao> {
    return custoDasLinhas(await itemHelper.linhasDeCusto(hibridoId))
  },

  /** An insert request for a looked-up product: a kit brings its components in the sale's table. */
  async pedidoDoProduto(venda: VendaDoItem, produto: ProdutoEncontrado, quantidade: string, referencia: string | null = null): Promise<PedidoDeInsercao> {
    if (!ehKit(produto)) return { origem: 'produto', produto, quantidade, referencia }
    const pdv = await terminal()
    const empresaId = numero(venda.cabecalho.empresa_id) ?? numero(pdv?.empresa_id) ?? 0
    const tabelaId = numero(venda.cabecalho.tabela_preco_id) ?? 0
    const base = await checkoutHelper.componentesDoKit(produto.produto_id, empresaId, tabelaId)
    const componentes: ComponenteDoKit[] = []
    for (const c of base) {
      // Components are priced by the kit table: no wholesale price for them.
      const produtos = await checkoutHelper.porId(c.produto_id, { empresaId, tabelaId, tabelaAtacarejo: null })
      componentes.push({ produtosKitsId: c.produtosKitsId, produtos, quantidade: c.quantidade, valor: c.valor })
    }
    return { origem: 'kit', kit: produto, componentes, quantidade }
  },

  /** What keeps the request out of the sale, or null; nothing is written. */
  async impedimentoDoPedido(venda: VendaDoItem, pedido: PedidoDeInsercao): Promise<string | null> {
    const unidade = pedido.origem === 'produto' ? pedido.produto : null
    const regra = validarQuantidade(venda, pedido.quantidade, unidade)
    if (regra) return regra
    if (pedido.origem === 'produto' && layoutDoTerminal((await terminal()) as { layout?: unknown } | null) === 'balcao') {
      const p = pedido.produto
      const igual = venda.itens.find(
        (l) => !ehComponenteDeKit(l) && !ehPecaCondicional(l) && l.produto_id === p.produto_id && (l.grade_id ?? null) === (p.grade_id ?? null),
      )
      if (igual) return mensagensDeItem.duplicadoNoBalcao(igual.sequencia, igual.grade)
    }
    if (pedido.origem === 'kit') {
      if (pedido.componentes.length === 0) return mensagensDeItem.kitSemComponentes
      const unidades = Number(pedido.quantidade.replace(',', '.'))
      if (!Number.isInteger(unidades) || unidades < 1) return mensagensDeItem.kitFracionado
      if (pedido.componentes.some((c) => c.produtos.length === 0)) return mensagensDeItem.kitComponenteForaDeVenda
      if (pedido.componentes.some((c) => c.valor === null)) return mensagensDeItem.kitComponenteSemPreco
      if (pedido.componentes.some((c) => c.produtos.length > 1 || c.produtos[0].grade_id !== null)) return mensagensDeItem.kitComGrade
      if (venda.itens.length + pedido.componentes.length * unidades > maximoDeItens) return mensagensDeItem.kitPassaDoLimite
    }
    return null
  },

  async impedimentoDoProduto(venda: VendaDoItem, produto: ProdutoEncontrado, quantidade: string): Promise<string | null> {
    return itemService.impedimentoDoPedido(venda, await itemService.pedidoDoProduto(venda, produto, quantidade))
  },

  async incluir<V extends VendaDoItem>(venda: V, pedido: PedidoDeInsercao): Promise<V> {
    const impedimento = await itemService.impedimentoDoPedido(venda, pedido)
    if (impedimento) throw new Error(impedimento)
    const pdv = await terminal()
    let todas: LinhaVenda[]
    let novas: LinhaVenda[]
    if (pedido.origem === 'produto') {
      // what the lookup read for this scan is no part of the line
      const { saldoNoArmazem: _s, clienteDaBusca, vendaSemEstoqueDaBusca: _ve, ...produto } = pedido.produto
      const clube = await clienteNoClube(venda, clienteDaBusca)
      const nova = linhaDoProduto(produto, pedido.quantidade, venda.itens, pedido.referencia)
      todas = reprecificarVenda([...venda.itens, nova], opcoesDePreco(venda, pdv, clube), memoria)
      novas = todas.slice(venda.itens.length)
    } else {
      novas = pedido.origem === 'kit' ? kitLinhas(venda, pedido) : [linhaDaPeca(venda, pedido.item, pedido.quantidade)]
      todas = [...venda.itens, ...novas]
    }
    // A line the re-pricing left as it was keeps its stored form (taxes merged in).
    todas = todas.map((l, i) => (i < venda.itens.length && !mudou(venda.itens[i], l) ? venda.itens[i] : l))
    const mudadas = todas.slice(0, venda.itens.length).filter((l, i) => l.hibridoId !== null && l !== venda.itens[i])
    const colunas = await colunasDaTabela('venda_itens')
    // Taxes before the transaction opens: a failure there leaves nothing to undo.
    const [novasTributadas, mudadasTributadas] = await Promise.all([
      Promise.all(novas.map((l) => comImpostos(venda, l))),
      Promise.all(mudadas.map((l) => comImpostos(venda, l))),
    ])
    const insercoes = novasTributadas.map(({ linha, fiscais }) => {
      const cmd = sqlInsert('venda_itens', { ...montarLinha(linha, { ...venda.cabecalho, hibrido_id: venda.hibridoId }), ...camposDeCashback(linha), ...fiscais }, colunas)
      if (!cmd) throw new Error(mensagensDeItem.semEstrutura)
      return cmd
    })
    const atualizacoes = mudadasTributadas
      .map(({ linha, fiscais }) => sqlUpdate('venda_itens', atualizacaoDePreco(linha, fiscais), colunas, { chave: 'hibrido_id' }))
      .filter((c) => c !== null)
    // Every statement is known by now: the new lines and the rewritten neighbours go to
    // the host in one call, stored together or not at all.
    const respostas = await executarEmLote([...insercoes, ...atualizacoes])
    const chaves = respostas.slice(0, insercoes.length).map((r) => Number(r.lastInsertId))
    const porSequencia = new Map<number, LinhaVenda>()
    for (const { linha } of mudadasTributadas) porSequencia.set(linha.sequencia, linha)
    novasTributadas.forEach(({ linha }, i) => porSequencia.set(linha.sequencia, { ...linha, hibridoId: chaves[i] }))
    return { ...venda, itens: todas.map((l) => porSequencia.get(l.sequencia) ?? l) }
  },

  async registrar<V extends VendaDoItem>(venda: V, produto: ProdutoEncontrado, quantidade = '1', referencia: string | null = null): Promise<V> {
    return itemService.incluir(venda, await itemService.pedidoDoProduto(venda, produto, quantidade, referencia))
  },

  registrarDaCondicional<V extends VendaDoItem>(venda: V, peca: PecaDeCondicional, quantidade: string): Promise<V> {
    return itemService.incluir(venda, { origem: 'condicional', item: peca, quantidade })
  },

  async alterarQuantidade<V extends VendaDoItem>(venda: V, sequencia: number, quantidade: string): Promise<V> {
    const linha = linhaDe(venda, sequencia)
    if (linha.hibridoId === null) throw new Error(mensagensDeItem.naoEstaNaVenda(sequencia))
    const regra = validarQuantidadeDaLinha(quantidade, linha)
    if (regra) throw new Error(regra)
    const pendente = lerValor(linha.dados?.condicional?.pendente)
    if (ehPecaCondicional(linha) && pendente !== null && comparar(quantidade, pendente) > 0)
      throw new Error(mensagensDeItem.pendenteNaCondicional(linha.descricao, pendente))
    const { linha: nova, fiscais } = await comImpostos(venda, alterarQuantidadeDaLinha(linha, lerValor(quantidade) ?? quantidade))
    const colunas = await colunasDaTabela('venda_itens')
    return executarEmTransacao(async (tx) => {
      await executarAtualizacao(
        tx,
        {
          ...fiscais,
          hibrido_id: nova.hibridoId,
          quantidade: nova.quantidade,
          vl_produtos: nova.total,
          sub_desconto: nova.sub_desconto,
          tributavel_quantidade: nova.quantidade,
          dados: nova.dados ?? null,
          ...camposDeCashback(nova),
        },
        colunas,
      )
      const depois = substituir(venda, nova) as V
      return nova.dados?.precoTabela && !ehManual(nova) ? itemService.reprecificarEGravar(depois, tx) : depois
    })
  },

  async alterarPreco<V extends VendaDoItem>(venda: V, sequencia: number, valor: unknown): Promise<V> {
    const linha = linhaDe(venda, sequencia)
    if (ehComponenteDeKit(linha)) throw new Error(mensagensDeItem.precoDeKit)
    if (precoDeRegra(linha)) throw new Error(mensagensDeItem.precoDeRegra)
    const campos = alterarPrecoManual(linha, valor)
    return executarEmTransacao(async (tx) => {
      const depois = await itemService.gravarPreco(venda, { ...linha, ...campos }, tx)
      return linha.dados?.precoTabela ? itemService.reprecificarEGravar(depois, tx) : depois
    })
  },

  async removerAlteracaoDePreco<V extends VendaDoItem>(venda: V, sequencia: number): Promise<V> {
    const linha = linhaDe(venda, sequencia)
    const pdv = await terminal()
    return executarEmTransacao(async (tx) => {
      const campos = desfazerAlteracao(linha, venda.itens, atacarejoDoTerminal(pdv), !ehDav(venda.modelo))
      const depois = await itemService.gravarPreco(venda, { ...linha, ...campos }, tx)
      return itemService.reprecificarEGravar(depois, tx)
    })
  },

  async alterarReferencia<V extends VendaDoItem>(venda: V, sequencia: number, referencia: string): Promise<V> {
    const linha = linhaDe(venda, sequencia)
    if (linha.hibridoId === null) throw new Error(mensagensDeItem.naoEstaNaVenda(sequencia))
    const ref = (referencia ?? '').trim()
    if (ref === '') throw new Error(mensagensDeItem.referenciaObrigatoria)
    const dados = { ...linha.dados, referenciaInformada: ref }
    await (await obterBanco()).execute('UPDATE venda_itens SET dados = $2 WHERE hibrido_id = $1', [linha.hibridoId, JSON.stringify(dados)])
    return substituir(venda, { ...linha, dados }) as V
  },

  /** Removes the line, or its whole kit unit, renumbers the rest and re-prices unless a kit went. */
  async remover<V extends VendaDoItem>(venda: V, sequencia: number): Promise<V> {
    const linha = venda.itens.find((l) => l.sequencia === sequencia)
    const hash = linha?.hash_kit ?? null
    const saem = linha ? (hash ? venda.itens.filter((l) => l.hash_kit === hash) : [linha]) : []
    const ficam = venda.itens.filter((l) => !saem.includes(l)).map((l, i) => ({ ...l, sequencia: i + 1 }))
    return executarEmTransacao(async (tx) => {
      for (const l of saem) if (l.hibridoId !== null) await tx.execute('DELETE FROM venda_itens WHERE hibrido_id = $1', [l.hibridoId])
      for (const l of ficam) if (l.hibridoId !== null) await tx.execute('UPDATE venda_itens SET sequencia = $2 WHERE hibrido_id = $1', [l.hibridoId, l.sequencia])
      const depois = { ...venda, itens: ficam }
      return saem.length === 0 || hash ? depois : itemService.reprecificarEGravar(depois, tx)
    })
  },

  /** Re-prices the whole sale and rewrites, in the caller's transaction, every line whose price moved. */
  async reprecificarEGravar<V extends VendaDoItem>(venda: V, tx: ExecutorSql): Promise<V> {
    const pdv = await terminal()
    const novas = reprecificarVenda(venda.itens, opcoesDePreco(venda, pdv, await clienteNoClube(venda)), memoria)
    return itemService.gravarAlteradas({ ...venda, itens: novas }, venda.itens, tx)
  },

  async gravarAlteradas<V extends VendaDoItem>(venda: V, linhasAntes: readonly LinhaVenda[], tx: ExecutorSql): Promise<V> {
    const antesPorChave = new Map(linhasAntes.filter((x) => x.hibridoId !== null).map((x) => [x.hibridoId, x]))
    // A line the re-pricing left as it was keeps its stored form (taxes merged in).
    let atual = { ...venda, itens: venda.itens.map((l) => { const antes = antesPorChave.get(l.hibridoId); return antes && !mudou(antes, l) ? antes : l }) }
    for (const l of atual.itens) {
      const antes = antesPorChave.get(l.hibridoId)
      if (antes && antes !== l) atual = await itemService.gravarPreco(atual, l, tx)
    }
    return atual
  },

  /** Rewrites one line's price fields with its taxes. */
  async gravarPreco<V extends VendaDoItem>(venda: V, linha: LinhaVenda, tx?: ExecutorSql): Promise<V> {
    if (linha.hibridoId === null) throw new Error(mensagensDeItem.naoGravado)
    const { linha: tributada, fiscais } = await comImpostos(venda, linha)
    const colunas = await colunasDaTabela('venda_itens')
    await executarAtualizacao(tx ?? (await obterBanco()), atualizacaoDePreco(tributada, fiscais), colunas)
    return substituir(venda, tributada) as V
  },

  daVenda: (hibridoId: number) => itemHelper.daVenda(hibridoId),
}

/** The discount request of a manual price below the line's full price, or null. */
export function pedidoDeDesconto(venda: VendaDoItem, linha: LinhaVenda, novo: unknown): { tipo: 'desconto'; tabelaId: number; percentual: string; referente: string } | null {
  const cheio = lerValor(linha.dados?.descontoAplicado?.valorOriginal ?? linha.valor_unitario) ?? '0'
  const v = lerValor(novo) ?? '0'
  if (!maiorQueZero(cheio) || comparar(v, cheio) >= 0) return null
  const percentual = r2(multiplicar(dividir(subtrair(cheio, v), cheio, 10), '100'))
  if (!maiorQueZero(percentual)) return null
  return { tipo: 'desconto', tabelaId: Number(venda.cabecalho.tabela_preco_id), percentual, referente: `${linha.sequencia} · ${linha.descricao}` }
}
