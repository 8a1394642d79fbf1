// The product queries of the sale: a scanned code, a variation or a product id turned
// into products of the local catalogue with their price in the sale's table (one row per
// active variation), kit components, the registration of a code that does not sell, and
// the campaigns of the local promotion tables with their attachment to the products. The
// tables come from the server's definitions and may lag behind the code, so a missing
// table or column answers nothing; the promotion columns are probed before each read.
// Every filter of a lookup is an indexed column: the barcode search is three indexed
// probes joined, never one OR over the whole catalogue.

import { citarIdentificador, colunasDaTabela, ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type Linha } from '../dados/sql'
import { pdvHelper, pdvStore } from '../dados/pdv'
import { logger } from '../shell/logger'
import { campanhasDoProduto, lerCampanha, type CampanhaDoProduto, type CampanhasLidas } from './campanhas'
import { comparar, lerValor } from './contas'
import type { ProdutoDaBusca, PrecoTabela } from './modeloVenda'
import { chaveSaldo, produtoHelper, sqlDoSaldo } from '../cadastros/produtos/produtoHelper'
import { lerBooleano } from '../shell/textos'

export interface ItemDaCampanha {
  produto_id: number
  grade_id: number | null
}

export interface CampanhasCadastradas {
  linhas: Linha[]
  itens: Map<number, ItemDaCampanha[]>
  empresas: Map<number, number[]>
}

const vazio = (): CampanhasCadastradas => ({ linhas: [], itens: new Map(), empresas: new Map() })

// The columns of a version 1 row; a version 2 row adds `dados`.
const COLUNAS_DA_PROMOCAO = ['id', 'descricao', 'valor', 'aliquota', 'datainicio', 'datafim', 'fimindeterminado', 'cash_back', 'cash_back_aliquota', 'dados']

function colunaDaVariacao(colunas: string[]): string {
  const tem = (c: string) => colunas.some((x) => x.toLowerCase() === c)
  if (tem('grade_id') && tem('produto_gradeamento_id')) return 'coalesce(i.grade_id, i.produto_gradeamento_id)'
  if (tem('grade_id')) return 'i.grade_id'
  if (tem('produto_gradeamento_id')) return 'i.produto_gradeamento_id'
  return 'NULL'
}

const marcadores = (n: number, inicio: number) => Array.from({ length: n }, (_, i) => '$' + (inicio + i)).join(', ')

const idOuNulo = (v: unknown): number | null => (v === null || v === undefined || v === '' ? null : Number(v))

// Names of the two aggregated columns of the campaign query; no campaign column is so named.
const EMPRESAS = '__empresas_da_campanha'
const ITENS = '__itens_da_campanha'

function agrupar<T>(mapa: Map<number, T[]>, chave: number, valor: T): void {
  const lista = mapa.get(chave)
  if (lista) lista.push(valor)
  else mapa.set(chave, [valor])
}

/** Where a lookup starts: the candidate product, and the variation when the code named one. */
type Alvo = { sql: string; params: unknown[] }

export interface ContextoDaBusca {
  empresaId: number
  tabelaId: number
  tabelaAtacarejo: number | null
  /** The terminal's storage: the lookup brings each row's stock there. */
  armazemId?: number | null
  /** The sale's customer: the lookup brings whether they are in the discount club. */
  clienteId?: number | null
}

/** A looked-up product with the fiscal fields and cost the line's taxes need, read in the same query. */
export interface ProdutoEncontrado extends ProdutoDaBusca {
  preco?: PrecoTabela & { promocoes?: CampanhaDoProduto[] } & Record<string, unknown>
  ncm?: string | null
  origem_mercadoria?: number | null
  cest?: string | null
  custo_unitario?: string | null
  /** True when the row was reached through a variation's own barcode. */
  porVariacao?: boolean
  /** The row's stock in the terminal's storage, read with the lookup; absent when not read. */
  saldoNoArmazem?: { armazemId: number; saldo: string | null }
  /** Whether the sale's customer was in the club when the product was looked up; absent when not read. */
  clienteDaBusca?: { id: number; clube: boolean }
  /** Whether the shop sold without stock when the product was looked up; absent when not read. */
  vendaSemEstoqueDaBusca?: boolean
}

// $1 company, $2 sale table, $3 wholesale table, $4 storage, $5 customer; the target's
// own parameters follow. The stock, the customer's club and whether the shop sells
// without stock come with the product, as the scan would otherwise wait for three more
// questions; without them (a schema that lacks their tables) the caller reads them apart.
const PARAMETROS_DO_PRODUTO = 5

function sqlDoProduto(alvo: string, comExtras: boolean): string {
  const extras = comExtras
    ? `, ${sqlDoSaldo('p.id', 'g.id', '$4')} AS saldo_no_armazem, cli.clube_ativacao AS clube_do_cliente,
       (SELECT venda_sem_estoque FROM parametros_venda LIMIT 1) AS venda_sem_estoque`
    : ''
  const cliente = comExtras ? 'LEFT JOIN (SELECT clube_ativacao FROM pessoas WHERE id = $5) cli ON 1 = 1' : ''
  return `WITH alvo(produto_id, grade_id, por_variacao) AS (${alvo})
    SELECT p.id AS produto_id, p.descricao, p.referencia, p.gtin, u.descricao AS unidade, p.unidade_id, u.tipovalor,
           pv.valor, pv.valor_promocional, pv.permitir_desconto, pv.acima_de, pv.valor_acima,
           p.clube_desconto, pv.clube, pv.cashback AS cashback_tabela, pa.cashback_ativo AS cashback_loja, pa.cashback AS cashback_padrao,
           p.cashback_ativo, g.id AS grade_id, g1.descricao AS grade_1, g2.descricao AS grade_2, m.descricao AS marca,
           p.tipo_produto, p.ignorar_campanhas, p.requisitar_referencia, pva.valor AS atacarejo,
           p.ncm_id, p.origemmercadoria, p.cest, pc.custo_markup, a.por_variacao${extras}
      FROM alvo a
      JOIN produtos p ON p.id = a.produto_id
      LEFT JOIN produtos_marcas m ON m.id = p.marca_id
      LEFT JOIN produtos_unidades u ON u.id = p.unidade_id
      LEFT JOIN produtos_empresa pe ON pe.produto_id = p.id AND pe.empresa_id = $1
      LEFT JOIN produtos_preco_custo pc ON pc.id = pe.preco_custo_id
      LEFT JOIN produtos_preco_venda pv ON pv.produto_empresa_id = pe.id AND pv.tabela_id = $2
      LEFT JOIN produtos_preco_venda pva ON pva.produto_empresa_id = pe.id AND pva.tabela_id = $3
      LEFT JOIN produtos_gradeamento g ON g.produto_id = p.id AND g.ativo = 1 AND (a.grade_id IS NULL OR g.id = a.grade_id)
      LEFT JOIN produtos_grades_itens g1 ON g1.id = g.grade_item_id
      LEFT JOIN produtos_grades_itens g2 ON g2.id = g.grade_item2_id
      LEFT JOIN (SELECT cashback_ativo, cashback FROM parametros_venda ORDER BY id LIMIT 1) pa ON 1 = 1
      ${cliente}
     WHERE p.ativo = 1 AND p.permitido_venda = 1 AND (a.grade_id IS NULL OR g.id IS NOT NULL)
     ORDER BY g.id, p.id`
}

const texto = (v: unknown): string | null => {
  if (v === null || v === undefined) return null
  const t = String(v).trim()
  return t === '' ? null : t
}

const um = (v: unknown): boolean => Number(v) === 1 || v === true

function fracionavelDe(tipovalor: unknown): boolean | undefined {
  const t = String(tipovalor ?? '').trim().toUpperCase()
  return t === 'F' ? true : t === 'I' ? false : undefined
}

/** The store's cashback rate for the product's price row, when the store has cashback on. */
function cashbackDaLinha(l: Linha): string | null {
  if (Number(l.cashback_loja) !== 1) return null
  const daTabela = lerValor(l.cashback_tabela)
  if (daTabela !== null && comparar(daTabela, '0') > 0) return daTabela
  return lerValor(l.cashback_padrao)
}

export function produtoDaLinha(l: Linha): ProdutoEncontrado {
  const valor = lerValor(l.valor)
  const preco: PrecoTabela & { promocoes?: CampanhaDoProduto[] } & Record<string, unknown> = {
    valor: valor ?? '0',
    valor_promocional: lerValor(l.valor_promocional),
    permitir_desconto: l.permitir_desconto,
    acima_de: lerValor(l.acima_de),
    valor_acima: lerValor(l.valor_acima),
    clube: um(l.clube_desconto) ? lerValor(l.clube) : null,
    cashback: cashbackDaLinha(l),
    ignorar_campanhas: l.ignorar_campanhas,
    cashback_permitido: Number(l.cashback_loja) === 1 && Number(l.cashback_ativo) === 1,
    atacarejo: lerValor(l.atacarejo),
  }
  const grade = [l.grade_1, l.grade_2].map((g) => String(g ?? '').trim()).filter((g) => g !== '').join(' · ')
  const p: ProdutoEncontrado = {
    produto_id: Number(l.produto_id),
    descricao: String(l.descricao ?? '').trim(),
    referencia: texto(l.referencia),
    gtin: texto(l.gtin),
    unidade: texto(l.unidade),
    unidade_id: idOuNulo(l.unidade_id),
    valor_unitario: valor ?? '0',
    grade_id: idOuNulo(l.grade_id),
    grade: grade === '' ? null : grade,
    marca: texto(l.marca),
    tipo_produto: texto(l.tipo_produto),
    requisitar_referencia: um(l.requisitar_referencia),
    preco,
    ncm: texto(l.ncm_id),
    origem_mercadoria: idOuNulo(l.origemmercadoria),
    cest: texto(l.cest),
    custo_unitario: lerValor(l.custo_markup),
    porVariacao: Number(l.por_variacao) === 1,
  }
  const f = fracionavelDe(l.tipovalor)
  if (f !== undefined) p.fracionavel = f
  return p
}

async function produtos(operacao: string, alvo: Alvo, ctx: ContextoDaBusca, comExtras = true): Promise<ProdutoEncontrado[]> {
  const deslocado = alvo.sql.replace(/\$(\d+)/g, (_, n) => '$' + (Number(n) + PARAMETROS_DO_PRODUTO))
  const armazem = ctx.armazemId ?? null
  const cliente = ctx.clienteId ?? null
  try {
    const linhas = await (await obterBanco()).select<Linha>(sqlDoProduto(deslocado, comExtras), [
      ctx.empresaId,
      ctx.tabelaId,
      ctx.tabelaAtacarejo,
      armazem,
      cliente,
      ...alvo.params,
    ])
    return linhas.map((l) => {
      const p = produtoDaLinha(l)
      if (comExtras && armazem !== null) p.saldoNoArmazem = { armazemId: armazem, saldo: lerValor(l.saldo_no_armazem) }
      if (comExtras && cliente !== null) p.clienteDaBusca = { id: cliente, clube: lerBooleano(l.clube_do_cliente, false) }
      // read as the sale parameters are: no row means the shop sells without stock
      if (comExtras) p.vendaSemEstoqueDaBusca = lerBooleano(l.venda_sem_estoque, true)
      return p
    })
  } catch (erro) {
    if (ehSemTabela(erro) || ehSemColuna(erro)) return comExtras ? produtos(operacao, alvo, ctx, false) : []
    void logger.general('checkoutHelper.' + operacao, textoDoErro(erro))
    throw erro
  }
}


export const checkoutHelper = {
  /** By the product's own barcode or a variation's; a variation's barcode wins over another product's own. */
  async porGtin(codigo: string, ctx: ContextoDaBusca): Promise<ProdutoEncontrado[]> {
    const achados = await produtos(
      'porGtin',
      {
        sql: `SELECT id, NULL, 0 FROM produtos WHERE gtin = $1
              UNION ALL SELECT produto_id, id, 1 FROM produtos_gradeamento WHERE gtin = $1 AND ativo = 1
              UNION ALL SELECT produto_id, id, 1 FROM produtos_gradeamento WHERE gtin_grade = $1 AND ativo = 1`,
        params: [codigo],
      },
      ctx,
    )
    const unicos = [...new Map(achados.map((p) => [`${p.produto_id}:${p.grade_id ?? 0}`, p])).values()]
    const porVariacao = unicos.filter((p) => p.porVariacao && p.gtin !== codigo)
    return porVariacao.length > 0 ? porVariacao : unicos
  },

  porGradeamento(gradeId: number, ctx: ContextoDaBusca): Promise<ProdutoEncontrado[]> {
    return produtos('porGradeamento', { sql: 'SELECT produto_id, id, 1 FROM produtos_gradeamento WHERE id = $1', params: [gradeId] }, ctx)
  },

  porId(produtoId: number, ctx: ContextoDaBusca): Promise<ProdutoEncontrado[]> {
    return produtos('porId', { sql: 'SELECT id, NULL, 0 FROM produtos WHERE id = $1', params: [produtoId] }, ctx)
  },

  /** The kit's active components in order, with their price in the kit table of the table and company. */
  async componentesDoKit(
    kitId: number,
    empresaId: number,
    tabelaId: number,
  ): Promise<{ produtosKitsId: number; produto_id: number; quantidade: string; valor: string | null }[]> {
    try {
      const r = await (await obterBanco()).select<Linha>(
        `SELECT k.id, k.produto_id, k.quantidade,
                (SELECT t.valor FROM produtos_kits_tabela t
                  WHERE t.produtos_kits_id = k.id AND t.tabela_id = $2 AND t.empresa_id = $3 ORDER BY t.id LIMIT 1) AS valor
           FROM produtos_kits k
          WHERE k.kit_id = $1 AND ifnull(k.ativo, 1) <> 0
          ORDER BY k.id`,
        [kitId, tabelaId, empresaId],
      )
      return r.map((l) => ({ produtosKitsId: Number(l.id), produto_id: Number(l.produto_id), quantidade: lerValor(l.quantidade) ?? '0', valor: lerValor(l.valor) }))
    } catch (erro) {
      if (ehSemTabela(erro) || ehSemColuna(erro)) return []
      throw erro
    }
  },

  /** The product a code points at, whatever its state: by barcode, by id, or through a variation. */
  async cadastroDoCodigo(
    codigo: string,
    produtoId: number | null,
    gradeId: number | null,
  ): Promise<{ id: number; descricao: string; ativo: unknown; permitido_venda: unknown } | null> {
    try {
      const r = await (await obterBanco()).select<Linha>(
        `SELECT id, descricao, ativo, permitido_venda FROM (
            SELECT p.id, p.descricao, p.ativo, p.permitido_venda, 1 AS ordem FROM produtos p WHERE p.gtin = $1
            UNION ALL SELECT p.id, p.descricao, p.ativo, p.permitido_venda, 2 FROM produtos p WHERE p.id = $2
            UNION ALL SELECT p.id, p.descricao, p.ativo, p.permitido_venda, 3 FROM produtos_gradeamento g JOIN produtos p ON p.id = g.produto_id WHERE g.gtin = $1
            UNION ALL SELECT p.id, p.descricao, p.ativo, p.permitido_venda, 3 FROM produtos_gradeamento g JOIN produtos p ON p.id = g.produto_id WHERE g.gtin_grade = $1
            UNION ALL SELECT p.id, p.descricao, p.ativo, p.permitido_venda, 3 FROM produtos_gradeamento g JOIN produtos p ON p.id = g.produto_id WHERE g.id = $3
          ) ORDER BY ordem LIMIT 1`,
        [codigo, produtoId, gradeId],
      )
      const l = r[0]
      return l ? { id: Number(l.id), descricao: String(l.descricao ?? '').trim(), ativo: l.ativo, permitido_venda: l.permitido_venda } : null
    } catch (erro) {
      void logger.general('checkoutHelper.cadastroDoCodigo', textoDoErro(erro))
      return null
    }
  },

  /** The active campaigns of a price table, with their companies and the items of the given products. */
  async campanhasCadastradas(tabelaId: number | null, produtoIds: readonly number[]): Promise<CampanhasCadastradas> {
    const produtos = [...new Set(produtoIds)]
    try {
      return await lerCampanhas(tabelaId, produtos.length > 0 ? { sql: `IN (${marcadores(produtos.length, 2)})`, params: produtos } : null)
    } catch (erro) {
      if (!ehSemTabela(erro) && !ehSemColuna(erro)) void logger.general('checkoutHelper.campanhasCadastradas', textoDoErro(erro))
      return vazio()
    }
  },

  /**
   * The same, with the items of every product a barcode reaches (its own, or a variation's
   * barcode of it), so the read need not wait for the product's lookup: a scan asks both
   * at once. Items of a product the lookup then leaves out attach to nothing. Null when
   * the read failed: the caller then reads the campaigns of what it found.
   */
  campanhasDoCodigo(tabelaId: number | null, codigo: string): Promise<CampanhasCadastradas | null> {
    return lerCampanhas(tabelaId, {
      sql: `IN (SELECT id FROM produtos WHERE gtin = $2
                UNION ALL SELECT produto_id FROM produtos_gradeamento WHERE gtin = $2 AND ativo = 1
                UNION ALL SELECT produto_id FROM produtos_gradeamento WHERE gtin_grade = $2 AND ativo = 1)`,
      params: [codigo],
    }).catch(() => null)
  },
}

/** The campaigns of the table with the items of the products the filter (parameters from $2) names; none when null. */
async function lerCampanhas(tabelaId: number | null, produtos: Alvo | null): Promise<CampanhasCadastradas> {
  const db = await obterBanco()
  const [colunasPromocao, colunasItens] = await Promise.all([colunasDaTabela('promocao'), colunasDaTabela('promocao_itens')])
  const existentes = new Set(colunasPromocao.map((c) => c.toLowerCase()))
  if (!existentes.has('id')) return vazio()
  const selecionadas = COLUNAS_DA_PROMOCAO.filter((c) => existentes.has(c)).map((c) => 'p.' + citarIdentificador(c))
  // One question for the campaigns with their companies and the items of these
  // products: the scan at the till waits on it.
  const itensDosProdutos = produtos
    ? `(SELECT json_group_array(json_array(i.produto_id, ${colunaDaVariacao(colunasItens)})) FROM promocao_itens i
         WHERE ifnull(i.ativo, 1) <> 0 AND i.promocao_id = p.id AND i.produto_id ${produtos.sql})`
    : "'[]'"
  const linhas = await db.select<Linha>(
    `SELECT ${selecionadas.join(', ')},
            (SELECT json_group_array(e.empresa_id) FROM promocao_empresas e
              WHERE ifnull(e.ativo, 1) <> 0 AND e.promocao_id = p.id) AS ${citarIdentificador(EMPRESAS)},
            ${itensDosProdutos} AS ${citarIdentificador(ITENS)}
       FROM promocao p
      WHERE ifnull(p.ativo, 1) <> 0
        AND EXISTS (SELECT 1 FROM promocao_tabelas t
                     WHERE t.promocao_id = p.id AND t.tabela_id = $1 AND ifnull(t.ativo, 1) <> 0)
      ORDER BY p.id`,
    [tabelaId, ...(produtos?.params ?? [])],
  )
  if (linhas.length === 0) return vazio()
  const resultado: CampanhasCadastradas = { linhas: [], itens: new Map(), empresas: new Map() }
  for (const { [EMPRESAS]: empresas, [ITENS]: itens, ...campanha } of linhas) {
    const id = Number(campanha.id)
    resultado.linhas.push(campanha)
    for (const e of JSON.parse(String(empresas ?? "[]")) as unknown[]) agrupar(resultado.empresas, id, Number(e))
    for (const [produto, grade] of JSON.parse(String(itens ?? '[]')) as [unknown, unknown][])
      agrupar(resultado.itens, id, { produto_id: Number(produto), grade_id: idOuNulo(grade) })
  }
  return resultado
}

export { chaveSaldo }

export interface ProdutoComPreco {
  produto_id: number
  grade_id?: number | null
  saldoNoArmazem?: { armazemId: number; saldo: string | null }
  preco?: ({ ignorar_campanhas?: unknown; promocoes?: CampanhaDoProduto[] } & Record<string, unknown>) | null
}

/** The looked-up products with the campaigns in force for each filled into `preco.promocoes`. */
export async function anexarCampanhas<P extends ProdutoComPreco>(
  produtos: readonly P[],
  empresaId: number,
  tabelaId: number | null,
  agora: Date = new Date(),
  jaLidas?: CampanhasCadastradas,
): Promise<P[]> {
  if (produtos.length === 0) return []
  const ids = [...new Set(produtos.map((p) => p.produto_id))]
  const cadastradas = jaLidas ?? (await checkoutHelper.campanhasCadastradas(tabelaId, ids))
  const lidas: CampanhasLidas = { campanhas: cadastradas.linhas.map(lerCampanha), itens: cadastradas.itens, empresas: cadastradas.empresas }
  let saldos = new Map<string, string>()
  let armazem: number | null = null
  if (lidas.campanhas.some((c) => c.vigencia?.tipo === 'ate_acabar_estoque')) {
    const pdv = pdvStore.atual() ?? (await pdvHelper.obter().catch(() => null))
    armazem = idOuNulo(pdv?.produtos_armazenamento_id)
    const lidos = armazem !== null && produtos.every((p) => p.saldoNoArmazem?.armazemId === armazem)
    if (lidos) {
      for (const p of produtos) if (p.saldoNoArmazem!.saldo !== null) saldos.set(chaveSaldo(armazem, p.produto_id, p.grade_id ?? null), p.saldoNoArmazem!.saldo)
    } else if (armazem !== null) saldos = await produtoHelper.saldosLocais([{ armazemId: armazem, produtoIds: ids }])
  }
  return produtos.map((p) => {
    if (!p.preco || typeof p.preco !== 'object') return p
    const saldo = saldos.get(chaveSaldo(armazem, p.produto_id, p.grade_id ?? null))
    const temEstoque = saldo === undefined || comparar(saldo, '0') > 0
    const promocoes = campanhasDoProduto({ produto_id: p.produto_id, grade_id: p.grade_id ?? null, preco: p.preco }, lidas, empresaId, agora, temEstoque)
    return { ...p, preco: { ...p.preco, promocoes } }
  })
}
