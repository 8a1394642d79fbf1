// Campaigns of the local promotion tables, read once per product lookup, and their
// attachment to the looked-up products. The promotion tables come from the server's
// definitions and may lag behind the code (no `dados` column yet, the variation column
// under its older name), so the columns are probed before each read.

import { citarIdentificador, colunasDaTabela, ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type Linha } from '../dados/sql'
import { pdvHelper, pdvStore } from '../dados/pdv'
import { logger } from '../shell/logger'
import { campanhasDoProduto, lerCampanha, type CampanhaDoProduto, type CampanhasLidas } from './campanhas'
import { comparar, lerValor } from './contas'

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

function agrupar<T>(mapa: Map<number, T[]>, chave: number, valor: T): void {
  const lista = mapa.get(chave)
  if (lista) lista.push(valor)
  else mapa.set(chave, [valor])
}

export const checkoutHelper = {
  /** The active campaigns of a price table, with their companies and the items of the given products. */
  async campanhasCadastradas(tabelaId: number | null, produtoIds: readonly number[]): Promise<CampanhasCadastradas> {
    try {
      const db = await obterBanco()
      const [colunasPromocao, colunasItens] = await Promise.all([colunasDaTabela('promocao'), colunasDaTabela('promocao_itens')])
      const existentes = new Set(colunasPromocao.map((c) => c.toLowerCase()))
      if (!existentes.has('id')) return vazio()
      const selecionadas = COLUNAS_DA_PROMOCAO.filter((c) => existentes.has(c)).map((c) => 'p.' + citarIdentificador(c))
      const linhas = await db.select<Linha>(
        `SELECT ${selecionadas.join(', ')} FROM promocao p
          WHERE ifnull(p.ativo, 1) <> 0
            AND EXISTS (SELECT 1 FROM promocao_tabelas t
                         WHERE t.promocao_id = p.id AND t.tabela_id = $1 AND ifnull(t.ativo, 1) <> 0)
          ORDER BY p.id`,
        [tabelaId],
      )
      if (linhas.length === 0) return vazio()
      const ids = linhas.map((l) => Number(l.id))
      const resultado: CampanhasCadastradas = { linhas, itens: new Map(), empresas: new Map() }
      const empresas = await db.select<{ promocao_id: unknown; empresa_id: unknown }>(
        `SELECT promocao_id, empresa_id FROM promocao_empresas
          WHERE ifnull(ativo, 1) <> 0 AND promocao_id IN (${marcadores(ids.length, 1)})`,
        ids,
      )
      for (const e of empresas) agrupar(resultado.empresas, Number(e.promocao_id), Number(e.empresa_id))
      const produtos = [...new Set(produtoIds)]
      if (produtos.length > 0) {
        const itens = await db.select<{ promocao_id: unknown; produto_id: unknown; grade_id: unknown }>(
          `SELECT i.promocao_id AS promocao_id, i.produto_id AS produto_id, ${colunaDaVariacao(colunasItens)} AS grade_id
             FROM promocao_itens i
            WHERE ifnull(i.ativo, 1) <> 0 AND i.promocao_id IN (${marcadores(ids.length, 1)})
              AND i.produto_id IN (${marcadores(produtos.length, ids.length + 1)})`,
          [...ids, ...produtos],
        )
        for (const i of itens)
          agrupar(resultado.itens, Number(i.promocao_id), { produto_id: Number(i.produto_id), grade_id: idOuNulo(i.grade_id) })
      }
      return resultado
    } catch (erro) {
      if (!ehSemTabela(erro) && !ehSemColuna(erro)) void logger.general('checkoutHelper.campanhasCadastradas', textoDoErro(erro))
      return vazio()
    }
  },
}

/** Key of the local balance map: storage, product and variation (0 when none). */
export const chaveSaldo = (armazem: number | null, produto: number, grade: number | null): string => `${armazem ?? 0}:${produto}:${grade ?? 0}`

// The balance of each product variant in one storage: the active variation's own balance
// when the product has variations, else the stock row's.
async function saldosDoArmazem(armazemId: number, produtoIds: number[]): Promise<Map<string, string>> {
  const mapa = new Map<string, string>()
  if (produtoIds.length === 0) return mapa
  try {
    const linhas = await (await obterBanco()).select<{ produto_id: unknown; grade_id: unknown; saldo: unknown }>(
      `SELECT pe.produto_id AS produto_id, g.id AS grade_id,
              CASE WHEN g.id IS NOT NULL THEN eg.saldo_gerencial ELSE e.saldo_gerencial END AS saldo
         FROM produtos_estoque e
         JOIN produtos_armazenamento a ON a.id = e.produto_armazenamento_id
         JOIN produtos_empresa pe ON pe.id = e.produto_empresa_id AND pe.empresa_id = a.empresa_id
         LEFT JOIN produtos_gradeamento g ON g.produto_id = pe.produto_id AND g.ativo = 1
         LEFT JOIN produtos_estoque_grade eg ON eg.produto_gradeamento_id = g.id AND eg.produto_estoque_id = e.id
        WHERE e.produto_armazenamento_id = $1 AND pe.produto_id IN (${marcadores(produtoIds.length, 2)})`,
      [armazemId, ...produtoIds],
    )
    for (const l of linhas) {
      const saldo = lerValor(l.saldo)
      if (saldo !== null) mapa.set(chaveSaldo(armazemId, Number(l.produto_id), idOuNulo(l.grade_id)), saldo)
    }
  } catch (erro) {
    if (ehSemTabela(erro) || ehSemColuna(erro)) {
      void logger.general('produtoHelper.saldos', 'estoque ausente — ' + textoDoErro(erro))
      return mapa
    }
    throw erro
  }
  return mapa
}

export interface ProdutoComPreco {
  produto_id: number
  grade_id?: number | null
  preco?: ({ ignorar_campanhas?: unknown; promocoes?: CampanhaDoProduto[] } & Record<string, unknown>) | null
}

/** The looked-up products with the campaigns in force for each filled into `preco.promocoes`. */
export async function anexarCampanhas<P extends ProdutoComPreco>(
  produtos: readonly P[],
  empresaId: number,
  tabelaId: number | null,
  agora: Date = new Date(),
): Promise<P[]> {
  if (produtos.length === 0) return []
  const ids = [...new Set(produtos.map((p) => p.produto_id))]
  const cadastradas = await checkoutHelper.campanhasCadastradas(tabelaId, ids)
  const lidas: CampanhasLidas = { campanhas: cadastradas.linhas.map(lerCampanha), itens: cadastradas.itens, empresas: cadastradas.empresas }
  let saldos = new Map<string, string>()
  let armazem: number | null = null
  if (lidas.campanhas.some((c) => c.vigencia?.tipo === 'ate_acabar_estoque')) {
    const pdv = pdvStore.atual() ?? (await pdvHelper.obter().catch(() => null))
    armazem = idOuNulo(pdv?.produtos_armazenamento_id)
    if (armazem !== null) saldos = await saldosDoArmazem(armazem, ids)
  }
  return produtos.map((p) => {
    if (!p.preco || typeof p.preco !== 'object') return p
    const saldo = saldos.get(chaveSaldo(armazem, p.produto_id, p.grade_id ?? null))
    const temEstoque = saldo === undefined || comparar(saldo, '0') > 0
    const promocoes = campanhasDoProduto({ produto_id: p.produto_id, grade_id: p.grade_id ?? null, preco: p.preco }, lidas, empresaId, agora, temEstoque)
    return { ...p, preco: { ...p.preco, promocoes } }
  })
}
