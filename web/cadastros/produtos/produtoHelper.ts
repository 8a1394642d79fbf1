// Local reads of the product tables. For now the stock balances; the product lookup
// adds its readers here.
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { lerValor } from '../../venda/contas'

export interface SaldoLocal {
  produto_id: number
  grade_id: number | null
  /** The balance as a decimal text, or null when the row holds none. */
  saldo: string | null
}

/** Key of the local balance map: storage, product and variation (0 when none). */
export const chaveSaldo = (armazem: number | null | undefined, produto: number, grade: number | null | undefined): string =>
  `${armazem ?? 0}:${produto}:${grade ?? 0}`

const idOuNulo = (v: unknown): number | null => (v === null || v === undefined || v === '' ? null : Number(v))

export const produtoHelper = {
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
}
