// Campaigns of the local promotion tables, read once per product lookup, and their
// attachment to the looked-up products. The promotion tables come from the server's
// definitions and may lag behind the code (no `dados` column yet, the variation column
// under its older name), so the columns are probed before each read.

import { citarIdentificador, colunasDaTabela, ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type Linha } from '../dados/sql'
import { pdvHelper, pdvStore } from '../dados/pdv'
import { logger } from '../shell/logger'
import { campanhasDoProduto, lerCampanha, type CampanhaDoProduto, type CampanhasLidas } from './campanhas'
import { comparar, lerValor } from './contas'
import { chaveSaldo } from '../cadastros/produtos/produtoHelper'
import { consultaProdutoService } from '../cadastros/produtos/consultaProdutoService'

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
  componentesDoKit,
  porId,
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

export { chaveSaldo }

export interface ComponenteDoKit {
  produtosKitsId: number
  produto_id: number
  quantidade: string
  valor: string | null
}

/** A product row found by id for sale in a company and price table (one row per active variation). */
export interface ProdutoPorId {
  produto_id: number
  grade_id: number | null
  descricao: string
  tipo_produto: string | null
  valor_unitario: string | null
}

function falhaDaConsulta(operacao: string, erro: unknown): [] {
  if (ehSemTabela(erro) || ehSemColuna(erro)) return []
  void logger.general('checkoutHelper.' + operacao, textoDoErro(erro))
  throw erro
}

/** The kit's active components in id order, with their price in the kit table of that table and company. */
async function componentesDoKit(kitId: number, empresaId: number, tabelaId: number): Promise<ComponenteDoKit[]> {
  try {
    const linhas = await (await obterBanco()).select<Record<string, unknown>>(
      `SELECT k.id AS produtos_kits_id, k.produto_id AS produto_id, k.quantidade AS quantidade, kt.valor AS valor
         FROM produtos_kits k
         LEFT JOIN produtos_kits_tabela kt ON kt.produtos_kits_id = k.id AND kt.tabela_id = $3 AND kt.empresa_id = $2
        WHERE k.kit_id = $1 AND ifnull(k.ativo, 1) <> 0
        ORDER BY k.id`,
      [kitId, empresaId, tabelaId],
    )
    return linhas.map((l) => ({
      produtosKitsId: Number(l.produtos_kits_id),
      produto_id: Number(l.produto_id),
      quantidade: lerValor(l.quantidade) ?? '0',
      valor: lerValor(l.valor),
    }))
  } catch (erro) {
    return falhaDaConsulta('componentesDoKit', erro)
  }
}

/** The product for sale: active, released for sale, priced in the table; one row per active variation. */
async function porId(produtoId: number, empresaId: number, tabelaId: number): Promise<ProdutoPorId[]> {
  try {
    const linhas = await (await obterBanco()).select<Record<string, unknown>>(
      `SELECT p.id AS produto_id, g.id AS grade_id, p.descricao AS descricao, p.tipo_produto AS tipo_produto, pv.valor AS valor
         FROM produtos p
         JOIN produtos_empresa pe ON pe.produto_id = p.id AND pe.empresa_id = $2
         JOIN produtos_preco_venda pv ON pv.produto_empresa_id = pe.id AND pv.tabela_id = $3
         LEFT JOIN produtos_gradeamento g ON g.produto_id = p.id AND g.ativo = 1
        WHERE p.id = $1 AND p.ativo = 1 AND p.permitido_venda = 1
        ORDER BY g.id`,
      [produtoId, empresaId, tabelaId],
    )
    return linhas.map((l) => ({
      produto_id: Number(l.produto_id),
      grade_id: idOuNulo(l.grade_id),
      descricao: String(l.descricao ?? '').trim(),
      tipo_produto: l.tipo_produto === null || l.tipo_produto === undefined ? null : String(l.tipo_produto),
      valor_unitario: lerValor(l.valor),
    }))
  } catch (erro) {
    return falhaDaConsulta('porId', erro)
  }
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
    if (armazem !== null) saldos = await consultaProdutoService.saldosLocais([{ armazemId: armazem, produtoIds: ids }])
  }
  return produtos.map((p) => {
    if (!p.preco || typeof p.preco !== 'object') return p
    const saldo = saldos.get(chaveSaldo(armazem, p.produto_id, p.grade_id ?? null))
    const temEstoque = saldo === undefined || comparar(saldo, '0') > 0
    const promocoes = campanhasDoProduto({ produto_id: p.produto_id, grade_id: p.grade_id ?? null, preco: p.preco }, lidas, empresaId, agora, temEstoque)
    return { ...p, preco: { ...p.preco, promocoes } }
  })
}
