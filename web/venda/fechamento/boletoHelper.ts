// The shop's active boleto accounts, as the crediário panel offers them.
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type Linha } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { lerBooleano } from '../../shell/textos'
import type { ContaBoleto } from './crediario'

export interface ContaBoletoDaLoja extends ContaBoleto {
  id: number
  nomeCorrentista: string
  digital: boolean
}

export const boletoHelper = {
  async contas(): Promise<ContaBoletoDaLoja[]> {
    try {
      const linhas = await (await obterBanco()).select<Linha>(
        `SELECT id, nome_correntista, digital FROM boletos_configuracao
          WHERE ativo = 1 OR lower(trim(CAST(ativo AS TEXT))) IN ('1', 'true')
          ORDER BY nome_correntista`,
      )
      return linhas.map((l) => {
        const nome = typeof l.nome_correntista === 'string' ? l.nome_correntista.trim() : ''
        return { id: Number(l.id), nomeCorrentista: nome || `#${l.id}`, digital: lerBooleano(l.digital, false) }
      })
    } catch (e) {
      if (!ehSemTabela(e) && !ehSemColuna(e)) void logger.general('boletoHelper.contas', textoDoErro(e))
      return []
    }
  },
}
