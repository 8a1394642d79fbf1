// The price engine: every line that carries its table price gets its price from the rule
// prices (promotional, quantity, club, campaign, wholesale) by their precedence, and the
// whole sale is re-priced with one campaign assignment. Manual price changes, their undo
// and quantity changes keep the line arithmetic of precoDaLinha. Pure functions.

import { t } from '../shell/i18n'
import { lerBooleano } from '../shell/textos'
import { comparar, dividir, lerValor, maiorQueZero, multiplicar, r2, r7, somar, subtrair, iguais } from './contas'
import { lerRegra, validadeDaCampanha, type CampanhaDoProduto, type Regra } from './campanhas'
import { atribuirCampanhas, type LinhaParaCampanha, type ResultadoCampanha } from './atribuicao'
import { precoDaLinha, valorDoCashback, type PrecoCalculado } from './precoDaLinha'
import { somasDasLinhas, type SomasGuardadas } from './somasDaVenda'
import type { DadosLinha, DescontoAplicado, LinhaVenda, OrigemPreco, PrecoTabela } from './modeloVenda'

export const mensagensDePreco = {
  get kit() {
    return t('checkout.itens.precoDeKit')
  },
  get regra() {
    return t('checkout.itens.precoDeRegra')
  },
  get valor() {
    return t('checkout.itens.valorInvalido')
  },
}

export type CamposDePreco = Pick<LinhaVenda, 'valor_unitario' | 'valor_final' | 'sub_desconto' | 'total' | 'promocional' | 'dados'>

const positivo = (v: unknown): string | null => {
  const t = lerValor(v)
  return t !== null && maiorQueZero(t) ? t : null
}

export const precoCheio = (l: LinhaVenda): string => l.dados?.descontoAplicado?.valorOriginal ?? l.valor_unitario
export const ehManual = (l: LinhaVenda): boolean => l.dados?.descontoAplicado?.origem === 'ctrl+a'
export const precoDeRegra = (l: LinhaVenda): boolean => !!l.dados?.descontoAplicado && l.dados.descontoAplicado.origem !== 'ctrl+a'
export const ehComponenteDeKit = (l: LinhaVenda): boolean => !!l.hash_kit || l.produtos_kits_tabela_id != null || !!l.dados?.kit
export const ehPecaCondicional = (l: LinhaVenda): boolean => l.condicional_id != null || !!l.dados?.condicional
export const podeAlterarPreco = (l: LinhaVenda): boolean => !ehComponenteDeKit(l)
export const chaveDaLinha = (l: LinhaVenda): string => String(l.sequencia)

// Campaigns of a line.

function normalizarCampanha(bruta: unknown): CampanhaDoProduto | null {
  if (!bruta || typeof bruta !== 'object') return null
  const c = bruta as Record<string, unknown>
  let regra: Regra | null = (c.regra as Regra) ?? null
  if (!regra && Array.isArray(c.regras)) regra = lerRegra(c.regras[0])
  let cashback = (c.cashback as Regra | null) ?? null
  if (typeof cashback === 'number' || typeof cashback === 'string') {
    const p = positivo(cashback)
    cashback = p && comparar(p, '100') <= 0 ? { tipo: 'percentual', percentual: p } : null
  }
  return {
    id: Number(c.id),
    descricao: String(c.descricao ?? ''),
    regra,
    cashback,
    validade: (c.validade as CampanhaDoProduto['validade']) ?? { tipo: 'sem_fim' },
  }
}

/** The campaigns a line takes part in (none for manual lines, kit components, lines without table data). */
export function campanhasDaLinha(l: LinhaVenda): CampanhaDoProduto[] {
  const pt = l.dados?.precoTabela
  if (!pt || ehManual(l) || ehComponenteDeKit(l)) return []
  if (lerBooleano(pt.ignorar_campanhas, false)) return []
  if (Array.isArray(pt.promocoes)) return pt.promocoes.map(normalizarCampanha).filter((c): c is CampanhaDoProduto => c !== null)
  const antiga = pt.promocao as Record<string, unknown> | undefined
  if (antiga && typeof antiga === 'object') {
    const valor = positivo(antiga.valor)
    const aliquota = positivo(antiga.aliquota)
    const regra: Regra | null = valor
      ? { tipo: 'preco_fixo', valor }
      : aliquota && comparar(aliquota, '100') < 0
        ? { tipo: 'percentual', percentual: aliquota }
        : null
    const cb = positivo(antiga.cashback)
    const cashback: Regra | null = cb && comparar(cb, '100') <= 0 ? { tipo: 'percentual', percentual: cb } : null
    if (regra || cashback) return [{ id: Number(antiga.id ?? 0), descricao: String(antiga.descricao ?? ''), regra, cashback, validade: { tipo: 'sem_fim' } }]
  }
  return []
}

// Wholesale.

export interface ConfigAtacarejo {
  acimaDe: string
  porValor: boolean
}

export function atacarejoDoTerminal(pdv: Record<string, unknown> | null | undefined): ConfigAtacarejo | null {
  const acima = positivo(pdv?.acima_de)
  const tabela = pdv?.tabela_acima_de
  if (!acima || tabela === null || tabela === undefined || tabela === '' || Number(tabela) === 0) return null
  return { acimaDe: acima, porValor: String(pdv?.tipo_acima_de ?? '').trim().toUpperCase() === 'P' }
}

export function atingiuAtacarejo(linhas: readonly LinhaVenda[], config: ConfigAtacarejo | null): boolean {
  if (!config) return false
  const validas = linhas.filter((l) => l.dados?.precoTabela && !ehManual(l))
  const soma = config.porValor
    ? somar(...validas.map((l) => multiplicar(l.quantidade, lerValor(l.dados.precoTabela!.atacarejo) ?? '0')))
    : somar(...validas.map((l) => l.quantidade))
  return comparar(soma, config.acimaDe) >= 0
}

// Applying a price.

function aplicarPreco(l: LinhaVenda, valor: string, origem: OrigemPreco): CamposDePreco {
  const cheio = precoCheio(l)
  const anterior = l.dados?.descontoAplicado?.anterior ?? { valor_unitario: l.valor_unitario, valor_final: l.valor_final, promocional: l.promocional }
  const desconto = comparar(valor, cheio) < 0
  const descontoAplicado: DescontoAplicado = {
    origem,
    tipo: desconto ? 'desconto' : 'acrescimo',
    valorOriginal: cheio,
    novoValor: valor,
    quantidade: l.quantidade,
    anterior,
  }
  const p = precoDaLinha(desconto ? cheio : valor, valor, l.quantidade)
  const dados: DadosLinha = { ...l.dados, descontoAplicado }
  if (dados.cashback) dados.cashback = { aliquota: dados.cashback.aliquota, valor: valorDoCashback(p.total, dados.cashback.aliquota) }
  return { ...p, promocional: true, dados }
}

export function alterarPrecoManual(l: LinhaVenda, valor: unknown, origem: OrigemPreco = 'ctrl+a'): CamposDePreco {
  const v = r7(lerValor(valor) ?? '0')
  if (!maiorQueZero(v)) throw new Error(mensagensDePreco.valor)
  return aplicarPreco(l, v, origem)
}

export interface OpcoesDePreco {
  clienteNoClube: boolean
  quantidadeDoProduto: string
  atacarejoAtingido: boolean
  /** The line's campaign result; null for none; absent to compute it for this line alone. */
  campanha?: ResultadoCampanha | null
  semCashback?: boolean
}

/** What a line's price table offers it before campaigns: the same for every campaign result. */
interface Tabela {
  pt: PrecoTabela
  cheio: string
  base: PrecoCalculado
  dados: DadosLinha
  bloqueado: boolean
  /** Rule prices in their order of precedence on ties; a campaign price goes between the two lists. */
  antes: { preco: string; origem: OrigemPreco }[]
  depois: { preco: string; origem: OrigemPreco }[]
}

function tabelaDaLinha(linha: LinhaVenda, o: Omit<OpcoesDePreco, 'campanha' | 'semCashback'>): Tabela {
  const pt: PrecoTabela = linha.dados?.precoTabela ?? {}
  const cheio = precoCheio(linha)
  const base = precoDaLinha(cheio, cheio, linha.quantidade)
  const dados: DadosLinha = { precoTabela: pt }
  const antes: Tabela['antes'] = []
  const depois: Tabela['depois'] = []

  const bloqueado = !lerBooleano(pt.permitir_desconto, true)
  if (bloqueado) {
    dados.descontoBloqueado = true
    const promo = positivo(pt.valor_promocional)
    if (promo) antes.push({ preco: promo, origem: 'promocional' })
  }
  const acimaDe = positivo(pt.acima_de)
  const valorAcima = positivo(pt.valor_acima)
  if (acimaDe && valorAcima && comparar(o.quantidadeDoProduto, acimaDe) >= 0) antes.push({ preco: valorAcima, origem: 'quantidade' })
  const clube = positivo(pt.clube)
  if (clube) {
    const aplicado = o.clienteNoClube && !iguais(clube, lerValor(pt.valor) ?? cheio)
    dados.clube = { valor: clube, aplicado }
    if (aplicado) antes.push({ preco: clube, origem: 'clube' })
  }
  const atacarejo = positivo(pt.atacarejo)
  if (o.atacarejoAtingido && atacarejo) depois.push({ preco: atacarejo, origem: 'atacarejo' })
  return { pt, cheio, base, dados, bloqueado, antes, depois }
}

interface Escolha {
  pt: PrecoTabela
  base: PrecoCalculado
  dados: DadosLinha
  bloqueado: boolean
  resultado: ResultadoCampanha | null
  escolhido: { preco: string; origem: OrigemPreco } | null
}

/** The rule prices a line can take and the one it takes. */
function escolherPreco(linha: LinhaVenda, o: OpcoesDePreco, tabela: Tabela = tabelaDaLinha(linha, o)): Escolha {
  const { pt, cheio, base, bloqueado } = tabela
  const dados: DadosLinha = { ...tabela.dados }
  const candidatos = [...tabela.antes]
  let resultado = o.campanha
  if (resultado === undefined) {
    const campanhas = campanhasDaLinha({ ...linha, ...base, promocional: false, dados: { precoTabela: pt } })
    resultado = campanhas.length ? atribuirCampanhas([{ chave: 'x', cheio, quantidade: linha.quantidade, campanhas }]).get('x') ?? null : null
  }
  if (resultado) {
    dados.promocao = { id: resultado.campanha.id, descricao: resultado.campanha.descricao, validade: resultado.campanha.validade }
    if (resultado.preco !== null) candidatos.push({ preco: resultado.preco, origem: 'promocao' })
  }
  candidatos.push(...tabela.depois)

  let escolhido: { preco: string; origem: OrigemPreco } | null = null
  if (resultado?.vence && resultado.preco !== null) escolhido = { preco: resultado.preco, origem: 'promocao' }
  else
    for (const c of candidatos) {
      if (!maiorQueZero(c.preco) || comparar(c.preco, cheio) >= 0) continue
      if (!escolhido || comparar(c.preco, escolhido.preco) < 0) escolhido = c
    }
  return { pt, base, dados, bloqueado, resultado: resultado ?? null, escolhido }
}

/** The final unit price the rules give a line without its campaigns (what a campaign must beat). */
export function finalSemCampanha(linha: LinhaVenda, o: Omit<OpcoesDePreco, 'campanha'>, tabela?: Tabela): string {
  const { base, escolhido } = escolherPreco(linha, { ...o, campanha: null }, tabela)
  if (!escolhido) return base.valor_final
  // As aplicarPreco prices it, from the line's full price at 7 places.
  const valor = r7(escolhido.preco)
  return precoDaLinha(comparar(valor, base.valor_unitario) < 0 ? base.valor_unitario : valor, valor, linha.quantidade).valor_final
}

export function precoPorRegras(linha: LinhaVenda, o: OpcoesDePreco, tabela?: Tabela): CamposDePreco {
  const { pt, base, dados, bloqueado, resultado, escolhido } = escolherPreco(linha, o, tabela)
  const limpa: LinhaVenda = { ...linha, ...base, promocional: false, dados: { precoTabela: pt } }

  const antigos = linha.dados ?? {}
  const novos: DadosLinha = {}
  if (antigos.referenciaInformada !== undefined) novos.referenciaInformada = antigos.referenciaInformada
  if (antigos.orcamento !== undefined) novos.orcamento = antigos.orcamento
  Object.assign(novos, dados)

  let campos: CamposDePreco = { ...base, promocional: false, dados: novos }
  if (escolhido) {
    const aplicado = aplicarPreco({ ...limpa, dados: novos }, r7(escolhido.preco), escolhido.origem)
    campos = { ...aplicado }
  }
  campos.promocional = !!escolhido || bloqueado

  let taxa: string | null = null
  if (!o.semCashback) {
    if (resultado) taxa = lerBooleano(pt.cashback_permitido, false) ? resultado.cashback : null
    else taxa = lerValor(pt.cashback)
  }
  if (taxa !== null && maiorQueZero(taxa)) campos.dados = { ...campos.dados, cashback: { aliquota: taxa, valor: valorDoCashback(campos.total, taxa) } }
  return campos
}

// The whole sale.

export interface OpcoesDaVenda {
  clienteNoClube: boolean
  atacarejo: ConfigAtacarejo | null
  semCashback: boolean
}

const contaNaQuantidade = (l: LinhaVenda): boolean => !ehManual(l) && !ehComponenteDeKit(l) && !ehPecaCondicional(l)
const flagDoClube = (l: LinhaVenda, cliente: boolean): boolean => (l.dados?.clube ? l.dados.clube.aplicado : cliente)

function quantidadesPorProduto(linhas: readonly LinhaVenda[], memoria: MemoriaDePrecos | null = null): Map<number, string> {
  const m = new Map<number, string[]>()
  for (const l of linhas) {
    if (!contaNaQuantidade(l)) continue
    const a = m.get(l.produto_id)
    if (a) a.push(l.quantidade)
    else m.set(l.produto_id, [l.quantidade])
  }
  const somas = new Map<number, string>()
  for (const [k, v] of m) {
    // Most products stand on one line: the sum of one quantity is kept by its text.
    if (v.length === 1 && memoria) {
      let s = memoria.somaDeUma.get(v[0])
      if (s === undefined) {
        if (memoria.somaDeUma.size >= 256) memoria.somaDeUma.clear()
        memoria.somaDeUma.set(v[0], (s = somar(v[0])))
      }
      somas.set(k, s)
    } else somas.set(k, somar(...v))
  }
  return somas
}

/**
 * What a re-pricing keeps for the next one of the same sale. A scan changes one line, and
 * a line's price is a function of the line and of a few facts about the sale (its
 * product's quantity, wholesale reached, the club flag, cashback on, its campaign result):
 * while those stay, the price computed before stands. The campaign search itself reads
 * every line that has a campaign, since a move anywhere is judged on the whole sale's cost
 * in cents within one bound of rounds, so it runs again only when one of those lines, or
 * what its campaigns must beat, changed. Keyed by the line objects, which the sale never
 * changes in place: a line that changes is a new object.
 */
export interface MemoriaDePrecos {
  /** Campaigns of a line (they come from its own table block). */
  campanhas: WeakMap<LinhaVenda, CampanhaDoProduto[]>
  /** What a line's table offers and the price a campaign must beat, by the facts they came from. */
  alternativas: WeakMap<LinhaVenda, { fatos: string; tabela: Tabela; alternativa: string }>
  /** The re-priced line, by the facts it came from. */
  precos: WeakMap<LinhaVenda, { fatos: FatosDoPreco; saida: LinhaVenda }>
  /** The sum of one quantity, by its text. */
  somaDeUma: Map<string, string>
  /** The last campaign search: its lines (with what each had to beat) and its results. */
  busca: { participantes: LinhaVenda[]; alternativas: string[]; resultados: Map<string, ResultadoCampanha> } | null
}

/** The facts of the sale a line's price comes from, besides the line itself. */
interface FatosDoPreco {
  clube: boolean
  quantidade: string
  atingido: boolean
  semCashback: boolean
  campanha: ResultadoCampanha | null
}

// A campaign result is the line's own campaign (by id, from its own block) and the search's figures.
const mesmoResultado = (a: ResultadoCampanha | null, b: ResultadoCampanha | null): boolean =>
  a === b || (!!a && !!b && a.campanha.id === b.campanha.id && a.preco === b.preco && a.vence === b.vence && a.cashback === b.cashback)

const mesmosFatos = (a: FatosDoPreco, b: FatosDoPreco): boolean =>
  a.clube === b.clube && a.quantidade === b.quantidade && a.atingido === b.atingido && a.semCashback === b.semCashback && mesmoResultado(a.campanha, b.campanha)

export const novaMemoriaDePrecos = (): MemoriaDePrecos => ({ campanhas: new WeakMap(), alternativas: new WeakMap(), precos: new WeakMap(), somaDeUma: new Map(), busca: null })

function campanhasGuardadas(l: LinhaVenda, memoria: MemoriaDePrecos | null): CampanhaDoProduto[] {
  if (!memoria) return campanhasDaLinha(l)
  let c = memoria.campanhas.get(l)
  if (!c) memoria.campanhas.set(l, (c = campanhasDaLinha(l)))
  return c
}

/**
 * The campaign result of every line. `tabelas` keeps what each line's table offers it, read
 * for the price a campaign must beat, for the re-pricing that follows.
 */
function atribuicaoDaVenda(
  linhas: readonly LinhaVenda[],
  o: OpcoesDaVenda,
  atingido: boolean,
  qtds: Map<number, string>,
  tabelas?: Map<LinhaVenda, Tabela>,
  memoria: MemoriaDePrecos | null = null,
): Map<string, ResultadoCampanha> {
  const participantes: LinhaParaCampanha[] = []
  const quais: LinhaVenda[] = []
  for (const l of linhas) {
    const campanhas = campanhasGuardadas(l, memoria)
    if (campanhas.length === 0) continue
    const opcoes = {
      clienteNoClube: flagDoClube(l, o.clienteNoClube),
      quantidadeDoProduto: qtds.get(l.produto_id) ?? l.quantidade,
      atacarejoAtingido: atingido,
      semCashback: true,
    }
    const fatos = `${opcoes.clienteNoClube}|${opcoes.quantidadeDoProduto}|${atingido}`
    let guardada = memoria?.alternativas.get(l)
    if (!guardada || guardada.fatos !== fatos) {
      const tabela = tabelaDaLinha(l, opcoes)
      guardada = { fatos, tabela, alternativa: finalSemCampanha(l, opcoes, tabela) }
      memoria?.alternativas.set(l, guardada)
    }
    if (tabelas && qtds.has(l.produto_id)) tabelas.set(l, guardada.tabela)
    quais.push(l)
    participantes.push({ chave: chaveDaLinha(l), cheio: precoCheio(l), quantidade: l.quantidade, campanhas, alternativa: guardada.alternativa })
  }
  const anterior = memoria?.busca
  if (
    anterior &&
    anterior.participantes.length === quais.length &&
    quais.every((l, i) => anterior.participantes[i] === l && anterior.alternativas[i] === participantes[i].alternativa)
  )
    return anterior.resultados
  const resultados = atribuirCampanhas(participantes)
  if (memoria) memoria.busca = { participantes: quais, alternativas: participantes.map((p) => p.alternativa!), resultados }
  return resultados
}

/**
 * Every line re-priced. With a memory (one per sale screen, handed from re-pricing to
 * re-pricing) only the lines whose facts changed are priced again; the answer is the same
 * as without it.
 */
export function reprecificarVenda(linhas: readonly LinhaVenda[], o: OpcoesDaVenda, memoria: MemoriaDePrecos | null = null): LinhaVenda[] {
  const atingido = atingiuAtacarejo(linhas, o.atacarejo)
  const qtds = quantidadesPorProduto(linhas, memoria)
  // A line's table offers the same with the product's quantity either way, so it is read once.
  const tabelas = new Map<LinhaVenda, Tabela>()
  const resultados = atribuicaoDaVenda(linhas, o, atingido, qtds, tabelas, memoria)
  return linhas.map((l) => {
    if (!l.dados?.precoTabela || ehManual(l)) return l
    const fatos: FatosDoPreco = {
      clube: flagDoClube(l, o.clienteNoClube),
      quantidade: qtds.get(l.produto_id) ?? '0',
      atingido,
      semCashback: o.semCashback,
      campanha: resultados.get(chaveDaLinha(l)) ?? null,
    }
    const guardado = memoria?.precos.get(l)
    if (guardado && mesmosFatos(guardado.fatos, fatos)) return guardado.saida
    const opcoes: OpcoesDePreco = {
      clienteNoClube: fatos.clube,
      quantidadeDoProduto: fatos.quantidade,
      atacarejoAtingido: atingido,
      campanha: fatos.campanha,
      semCashback: o.semCashback,
    }
    const saida = { ...l, ...precoPorRegras(l, opcoes, tabelas.get(l)) }
    memoria?.precos.set(l, { fatos, saida })
    return saida
  })
}

/** Undoes a price change: rule prices again for a line with table data, else the previous price. */
export function desfazerAlteracao(linha: LinhaVenda, linhas: readonly LinhaVenda[], atacarejo: ConfigAtacarejo | null, semCashback: boolean): CamposDePreco {
  const { descontoAplicado, ...resto } = linha.dados ?? {}
  if (linha.dados?.precoTabela) {
    const cheio = precoCheio(linha)
    const semMudanca: LinhaVenda = { ...linha, valor_unitario: cheio, valor_final: cheio, dados: resto }
    const todas = linhas.map((l) => (l.pdvUuid === linha.pdvUuid ? semMudanca : l))
    const outras = todas.filter((l) => l.pdvUuid !== linha.pdvUuid && l.produto_id === linha.produto_id && contaNaQuantidade(l))
    const clube = linha.dados.clube?.aplicado ?? false
    const o: OpcoesDaVenda = { clienteNoClube: clube, atacarejo, semCashback }
    const atingido = atingiuAtacarejo(todas, atacarejo)
    const resultados = atribuicaoDaVenda(todas, o, atingido, quantidadesPorProduto(todas))
    return precoPorRegras(semMudanca, {
      clienteNoClube: clube,
      quantidadeDoProduto: somar(linha.quantidade, ...outras.map((l) => l.quantidade)),
      atacarejoAtingido: atingido,
      campanha: resultados.get(chaveDaLinha(semMudanca)) ?? null,
      semCashback,
    })
  }
  const ant = descontoAplicado?.anterior
  const unit = ant?.valor_unitario ?? precoCheio(linha)
  const final = lerValor(linha.dados?.condicional?.valorCombinado) ?? ant?.valor_final ?? unit
  const p = precoDaLinha(unit, final, linha.quantidade)
  const dados: DadosLinha = { ...resto }
  if (dados.cashback) dados.cashback = { aliquota: dados.cashback.aliquota, valor: valorDoCashback(p.total, dados.cashback.aliquota) }
  return { ...p, promocional: ant?.promocional ?? false, dados }
}

export function alterarQuantidadeDaLinha(linha: LinhaVenda, quantidade: string): LinhaVenda {
  const da = linha.dados?.descontoAplicado
  const final = da?.novoValor ?? lerValor(linha.dados?.condicional?.valorCombinado) ?? linha.valor_final
  const p = precoDaLinha(linha.valor_unitario, final, quantidade)
  const dados: DadosLinha = { ...linha.dados }
  if (da) dados.descontoAplicado = { ...da, quantidade }
  if (dados.cashback) dados.cashback = { aliquota: dados.cashback.aliquota, valor: valorDoCashback(p.total, dados.cashback.aliquota) }
  return { ...linha, ...p, quantidade, dados }
}

// Line queries.

export function percentualDaLinha(l: LinhaVenda): string {
  const cheio = precoCheio(l)
  if (iguais(cheio, '0')) return '0.00'
  const atual = l.dados?.descontoAplicado?.novoValor ?? l.valor_final
  return dividir(multiplicar(subtrair(cheio, atual), '100'), cheio, 2)
}

export function precoPorPercentual(l: LinhaVenda, p: unknown): string | null {
  const pct = lerValor(p)
  if (pct === null || comparar(pct, '0') < 0 || comparar(pct, '100') >= 0) return null
  return r7(multiplicar(multiplicar(precoCheio(l), subtrair('100', pct)), '0.01'))
}

export function decisaoDoPreco(l: LinhaVenda, valor: unknown): 'nada' | 'removerAlteracao' | 'alterar' {
  const v = lerValor(valor) ?? '0'
  const novo = l.dados?.descontoAplicado?.novoValor
  if (iguais(v, l.valor_final) || (novo !== undefined && iguais(v, novo))) return 'nada'
  if (ehManual(l) && iguais(v, precoCheio(l))) return 'removerAlteracao'
  return 'alterar'
}

/** Whether the re-pricing moved a line: amounts by value ("12" and "12.0000000" are the same price). */
export function linhaMudou(a: LinhaVenda, b: LinhaVenda): boolean {
  const mesmo = (x: unknown, y: unknown) => x === y || (lerValor(x) !== null && lerValor(y) !== null && iguais(lerValor(x)!, lerValor(y)!))
  return (
    !mesmo(a.valor_unitario, b.valor_unitario) ||
    !mesmo(a.valor_final, b.valor_final) ||
    !mesmo(a.sub_desconto, b.sub_desconto) ||
    a.promocional !== b.promocional ||
    JSON.stringify(a.dados ?? null) !== JSON.stringify(b.dados ?? null)
  )
}

export interface Beneficios {
  cashback: string
  clubeAplicado: string
  clubePossivel: string
}

// Per line: its cashback, its club discount when the club price applied, what the club
// price would save when it did not (a line that adds nothing adds a zero).
const somasDosBeneficios: SomasGuardadas = new WeakMap()
function termosDosBeneficios(l: LinhaVenda): unknown[] {
  const clube = l.dados?.clube
  const aplicado = clube?.aplicado && l.dados.descontoAplicado?.origem === 'clube' ? l.sub_desconto : undefined
  const possivel = clube && !clube.aplicado ? multiplicar(subtrair(l.valor_final, clube.valor), l.quantidade) : undefined
  return [l.dados?.cashback?.valor, aplicado, possivel !== undefined && maiorQueZero(possivel) ? possivel : undefined]
}

export function beneficiosDaVenda(linhas: readonly LinhaVenda[]): Beneficios {
  const [cashback, aplicado, possivel] = somasDasLinhas(linhas, 3, termosDosBeneficios, somasDosBeneficios)
  return { cashback: r2(cashback), clubeAplicado: r2(aplicado), clubePossivel: r2(possivel) }
}

export const temBeneficio = (b: Beneficios): boolean => maiorQueZero(b.cashback) || maiorQueZero(b.clubeAplicado) || maiorQueZero(b.clubePossivel)

export { validadeDaCampanha }
