// The company's return term, the one local read of the returns: the days of
// `parametros_devolucao` the company points at; absent or not positive means no term.
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type ExecutorSql } from '../../dados/sql'
import { logger } from '../../shell/logger'

export const parametrosDevolucaoHelper = {
  async diasMaximo(executor?: ExecutorSql): Promise<number | null> {
    try {
      const banco = executor ?? (await obterBanco())
      const [linha] = await banco.select<{ dias: unknown }>(
        `SELECT p.dias_maximodevolucao AS dias FROM parametros_devolucao p
           JOIN empresa e ON e.parametros_devolucao_id = p.id LIMIT 1`,
      )
      const n = Number(linha?.dias)
      return linha && linha.dias !== null && Number.isFinite(n) && n > 0 ? Math.trunc(n) : null
    } catch (e) {
      if (ehSemTabela(e) || ehSemColuna(e)) return null
      void logger.general('parametrosDevolucaoHelper.diasMaximo', textoDoErro(e))
      return null
    }
  },
}
