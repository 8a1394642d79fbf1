// Prints a movement's receipt on the thermal printer, with this terminal's store and
// currency, and tells the operator how the printing went.
import { useCallback } from 'react'
import type { DocumentoImpressao } from '../../../impressao'
import { avisarResultadoImpressao, impressao, nomeDoOperador, useFormatoImpressao, useTemImpressoraConfigurada } from '../../../impressao/servico'
import { useTraducao } from '../../../shell/i18n'
import { cupomMovimento } from './cupomMovimento'
import type { MovimentoCaixa, TipoMovimento } from './movimentoCaixaService'

export interface ImpressaoMovimentoCaixa {
  temImpressora: boolean
  documentoDoMovimento(tipo: TipoMovimento, registro: MovimentoCaixa, em?: Date | string | null): DocumentoImpressao
  imprimirMovimento(tipo: TipoMovimento, registro: MovimentoCaixa, em?: Date | string | null): Promise<void>
}

export function useImpressaoMovimentoCaixa(): ImpressaoMovimentoCaixa {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const { formato, lojaLocal, colunas } = useFormatoImpressao()
  const documentoDoMovimento = useCallback(
    (tipo: TipoMovimento, registro: MovimentoCaixa, em?: Date | string | null) =>
      cupomMovimento({ tipo, registro, em: em ?? new Date(), operadorDaSessao: nomeDoOperador(), loja: lojaLocal(), formato, colunas }),
    [formato, lojaLocal, colunas],
  )
  const imprimirMovimento = useCallback(
    async (tipo: TipoMovimento, registro: MovimentoCaixa, em?: Date | string | null) => {
      avisarResultadoImpressao(await impressao.imprimir(documentoDoMovimento(tipo, registro, em)), t)
    },
    [documentoDoMovimento, t],
  )
  return { temImpressora, documentoDoMovimento, imprimirMovimento }
}
