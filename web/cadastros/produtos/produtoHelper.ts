// Local reads of the product tables: the stock balances, the local product search of
// the search dialog, the unit cost stored on each sale line, every product id (for the
// image sync) and the price-table list. The sale's lookups by code are checkoutHelper's.
import { ehSemColuna, ehSemTabela, obterBanco, padraoLike, textoDoErro, type Linha } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { lerValor } from '../../venda/contas'

export interface SaldoLocal {
  produto_id: number
  grade_id: number | null
  /** The balance as a decimal text, or null when the row holds none. */
  saldo: string | null
}

/**
 * The balance `saldos` gives one product variant, as a scalar subquery over three SQL
 * expressions (the product id, the variation id or NULL, the storage id), for a lookup
 * that wants the stock in the same question. Driven by the product's company rows, so
 * every step is an indexed probe.
 */
export function sqlDoSaldo(produto: string, grade: string, armazem: string): string {
  return `(SELECT CASE WHEN ${grade} IS NOT NULL THEN seg.saldo_gerencial ELSE se.saldo_gerencial END
             FROM produtos_armazenamento sa
             JOIN produtos_empresa spe ON spe.produto_id = ${produto} AND spe.empresa_id = sa.empresa_id
             JOIN produtos_estoque se ON se.produto_empresa_id = spe.id AND se.produto_armazenamento_id = sa.id
             LEFT JOIN produtos_estoque_grade seg ON seg.produto_estoque_id = se.id AND seg.produto_gradeamento_id = ${grade}
            WHERE sa.id = ${armazem} LIMIT 1)`
}

/** Key of the local balance map: storage, product and variation (0 when none). */
export const chaveSaldo = (armazem: number | null | undefined, produto: number, grade: number | null | undefined): string =>
  `${armazem ?? 0}:${produto}:${grade ?? 0}`

const idOuNulo = (v: unknown): number | null => (v === null || v === undefined || v === '' ? null : Number(v))

/** Filters of the local product search; storage and price table are required. */
export interface PedidoDeSaldos {
  armazemId: number | null | undefined
  produtoIds: readonly number[]
}

export interface FiltrosBuscaLocal {
  armazenamento_id: number | string | null | undefined
  tabela_preco_id: number | string | null | undefined
  id?: number | string | null
  ativo?: boolean[]
  descricao?: string | null
  exata?: boolean
  n_marca?: string | null
  n_grupo?: string | null
  n_subgrupo?: string | null
  n_colecao?: string | null
  referencia?: string | null
  ncm?: string | null
  gtin?: string | null
}

export interface LinhaBuscaLocal {
  id: number
  descricao: string
  codigo_fabricante: string | null
  grade_1: string
  grade_2: string
  gtin: string
  referencia: string
  ativo: unknown
  ncm: string | null
  tipo_produto: string | null
  n_subgrupo: string
  n_grupo: string
  n_marca: string
  un: string | null
  n_colecao: string
  saldo_gerencial: string | null
  saldo_contabil: string | null
  valor: string | null
  n_tabela: string | null
  n_estoque: string | null
  gradeamento_id: number | null
}

const positivoOuNulo = (v: unknown): number | null => {
  const n = Number(v)
  return v !== null && v !== undefined && v !== '' && Number.isFinite(n) && n > 0 ? n : null
}

const SQL_BUSCA = `SELECT p.id, p.descricao, p.codigo_fabricante,
       ifnull(g1.descricao, '') AS grade_1, ifnull(g2.descricao, '') AS grade_2,
       ifnull(p.gtin, '') AS gtin, ifnull(p.referencia, '') AS referencia, p.ativo, p.ncm_id AS ncm, p.tipo_produto,
       ifnull(sg.descricao, '') AS n_subgrupo, ifnull(gr.descricao, '') AS n_grupo, ifnull(m.descricao, '') AS n_marca,
       u.descricao AS un, ifnull(c.descricao, '') AS n_colecao,
       CASE WHEN g.id IS NOT NULL THEN eg.saldo_gerencial ELSE e.saldo_gerencial END AS saldo_gerencial,
       CASE WHEN g.id IS NOT NULL THEN eg.saldo_contabil ELSE e.saldo_contabil END AS saldo_contabil,
       pv.valor, t.descricao AS n_tabela, a.descricao AS n_estoque, g.id AS gradeamento_id
  FROM produtos p
  JOIN produtos_armazenamento a ON a.id = $1
  LEFT JOIN tabela_preco t ON t.id = $2
  JOIN produtos_empresa pe ON pe.produto_id = p.id AND pe.empresa_id = a.empresa_id
  JOIN produtos_preco_venda pv ON pv.tabela_id = $2 AND pv.produto_empresa_id = pe.id
  JOIN produtos_estoque e ON e.produto_empresa_id = pe.id AND e.produto_armazenamento_id = a.id
  LEFT JOIN produtos_subgrupos sg ON sg.id = p.subgrupo_id
  LEFT JOIN produtos_grupos gr ON gr.id = sg.grupo_id
  LEFT JOIN produtos_marcas m ON m.id = p.marca_id
  LEFT JOIN produtos_unidades u ON u.id = p.unidade_id
  LEFT JOIN produtos_colecoes c ON c.id = p.colecao_id
  LEFT JOIN produtos_gradeamento g ON g.produto_id = p.id AND g.ativo = 1
  LEFT JOIN produtos_estoque_grade eg ON eg.produto_gradeamento_id = g.id AND eg.produto_estoque_id = e.id
  LEFT JOIN produtos_grades_itens g1 ON g1.id = g.grade_item_id
  LEFT JOIN produtos_grades_itens g2 ON g2.id = g.grade_item2_id`

export const produtoHelper = {
  async listasDeBusca(): Promise<{ tabelas: { id: number; descricao: string; ativo: unknown }[] }> {
    try {
      const r = await (await obterBanco()).select<Linha>('SELECT id, descricao, ativo FROM tabela_preco ORDER BY descricao')
      return { tabelas: r.map((l) => ({ id: Number(l.id), descricao: String(l.descricao ?? ''), ativo: l.ativo })) }
    } catch (erro) {
      if (ehSemTabela(erro)) return { tabelas: [] }
      throw erro
    }
  },

  /** The local product search; a product without a price in the table or without stock in the storage is not found. */
  async buscar(filtros: FiltrosBuscaLocal): Promise<LinhaBuscaLocal[]> {
    const armazem = positivoOuNulo(filtros.armazenamento_id)
    const tabela = positivoOuNulo(filtros.tabela_preco_id)
    if (armazem === null || tabela === null) return []
    const params: unknown[] = [armazem, tabela]
    const condicoes: string[] = []
    const param = (v: unknown) => {
      params.push(v)
      return '$' + params.length
    }
    const id = positivoOuNulo(filtros.id)
    if (id !== null) condicoes.push('p.id = ' + param(id))
    else {
      const ativo = filtros.ativo ?? [true]
      if (ativo.length === 1) condicoes.push('p.ativo = ' + param(ativo[0] ? 1 : 0))
      const descricao = (filtros.descricao ?? '').trim()
      if (descricao) condicoes.push('p.descricao LIKE ' + param(padraoLike(descricao, { exata: filtros.exata })))
      for (const [campo, coluna] of [
        ['n_marca', 'm.descricao'],
        ['n_grupo', 'gr.descricao'],
        ['n_subgrupo', 'sg.descricao'],
        ['n_colecao', 'c.descricao'],
        ['referencia', 'p.referencia'],
        ['ncm', 'p.ncm_id'],
      ] as const) {
        const v = (filtros[campo] ?? '').trim()
        if (v) condicoes.push(`${coluna} LIKE ` + param(padraoLike(v)))
      }
      const gtin = (filtros.gtin ?? '').trim()
      if (gtin) {
        const g = param(gtin)
        condicoes.push(`(g.gtin = ${g} OR g.gtin_grade = ${g} OR trim(p.gtin) = ${g})`)
      }
    }
    const sql = SQL_BUSCA + (condicoes.length ? ' WHERE ' + condicoes.join(' AND ') : '') + ' ORDER BY p.descricao, g1.descricao, g2.descricao'
    try {
      const r = await (await obterBanco()).select<Linha>(sql, params)
      return r.map((l) => ({
        ...(l as unknown as LinhaBuscaLocal),
        id: Number(l.id),
        saldo_gerencial: lerValor(l.saldo_gerencial),
        saldo_contabil: lerValor(l.saldo_contabil),
        valor: lerValor(l.valor),
        gradeamento_id: idOuNulo(l.gradeamento_id),
      }))
    } catch (erro) {
      if (!ehSemTabela(erro) && !ehSemColuna(erro)) void logger.general('produtoHelper.buscar', textoDoErro(erro))
      return []
    }
  },

  /** The unit cost (markup cost) of the product for the company, as text; null when none. */
  async custo(produtoId: number, empresaId: number | null | undefined): Promise<string | null> {
    try {
      const r = await (await obterBanco()).select<{ custo: unknown }>(
        `SELECT c.custo_markup AS custo FROM produtos_empresa pe JOIN produtos_preco_custo c ON c.id = pe.preco_custo_id
          WHERE pe.produto_id = $1 AND pe.empresa_id = $2 LIMIT 1`,
        [produtoId, empresaId ?? null],
      )
      const v = r[0]?.custo
      return v === null || v === undefined || String(v).trim() === '' ? null : String(v)
    } catch (erro) {
      if (ehSemTabela(erro) || ehSemColuna(erro)) {
        void logger.general('produtoHelper.custo', textoDoErro(erro))
        return null
      }
      throw erro
    }
  },

  /** Every product id; null (not an empty list) while the table is missing. */
  async todosOsIds(): Promise<number[] | null> {
    try {
      return (await (await obterBanco()).select<{ id: unknown }>('SELECT id FROM produtos')).map((l) => Number(l.id))
    } catch (erro) {
      if (ehSemTabela(erro)) {
        void logger.general('produtoHelper.todosOsIds', 'produtos ausente — ' + textoDoErro(erro))
        return null
      }
      throw erro
    }
  },

  /**
   * The balance of each product variant in one storage: an active variation's own
   * balance when the product has variations, else the stock row's.
   */
  async saldos(armazemId: number | null | undefined, produtoIds: readonly number[]): Promise<SaldoLocal[]> {
    if (armazemId === null || armazemId === undefined || produtoIds.length === 0) return []
    const marcadores = produtoIds.map((_, i) => '$' + (i + 2)).join(', ')
    try {
      const db = await obterBanco()
      const linhas = await db.select<{ produto_id: unknown; grade_id: unknown; saldo: unknown }>(
        `SELECT pe.produto_id AS produto_id, g.id AS grade_id,
                CASE WHEN g.id IS NOT NULL THEN eg.saldo_gerencial ELSE e.saldo_gerencial END AS saldo
           FROM produtos_estoque e
           JOIN produtos_armazenamento a ON a.id = e.produto_armazenamento_id
           JOIN produtos_empresa pe ON pe.id = e.produto_empresa_id AND pe.empresa_id = a.empresa_id
           LEFT JOIN produtos_gradeamento g ON g.produto_id = pe.produto_id AND g.ativo = 1
           LEFT JOIN produtos_estoque_grade eg ON eg.produto_gradeamento_id = g.id AND eg.produto_estoque_id = e.id
          WHERE e.produto_armazenamento_id = $1 AND pe.produto_id IN (${marcadores})`,
        [armazemId, ...produtoIds],
      )
      return linhas.map((l) => ({ produto_id: Number(l.produto_id), grade_id: idOuNulo(l.grade_id), saldo: lerValor(l.saldo) }))
    } catch (erro) {
      if (ehSemTabela(erro) || ehSemColuna(erro)) {
        void logger.general('produtoHelper.saldos', 'estoque ausente — ' + textoDoErro(erro))
        return []
      }
      throw erro
    }
  },

  /** Balance by "<storage>:<product>:<variation or 0>"; variants without a balance are absent. */
  async saldosLocais(pedidos: readonly PedidoDeSaldos[]): Promise<Map<string, string>> {
    const mapa = new Map<string, string>()
    for (const p of pedidos) {
      if (p.armazemId === null || p.armazemId === undefined) continue
      for (const s of await produtoHelper.saldos(p.armazemId, [...new Set(p.produtoIds)])) {
        if (s.saldo !== null) mapa.set(chaveSaldo(p.armazemId, s.produto_id, s.grade_id), s.saldo)
      }
    }
    return mapa
  },
}
