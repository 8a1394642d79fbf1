// Printing the voucher receipts on this terminal's printer, with its width and currency,
// and telling the operator how the print went.
import { useCallback } from 'react'
import { empresaStore } from '../../dados/empresa'
import { type DocumentoImpressao, lojaDoRegistro } from '../../impressao'
import { avisarResultadoImpressao, impressao, useFormatoImpressao, useTemImpressoraConfigurada } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { cupomExtratoValePresente, cupomValeCredito } from './cuponsVale'
import type { MovimentoValePresente, ValeCredito } from './regrasVale'

export function useImpressaoDoVale() {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const { formato, colunas } = useFormatoImpressao()
  // The store that issued the voucher heads it; a voucher naming none gets this terminal's.
  const documentoDoVale = useCallback(
    (vale: ValeCredito): DocumentoImpressao => cupomValeCredito(vale, lojaDoRegistro(vale, empresaStore.atual()), formato, colunas),
    [formato, colunas],
  )
  const imprimirVale = useCallback(
    async (vale: ValeCredito) => avisarResultadoImpressao(await impressao.imprimir(documentoDoVale(vale)), t),
    [documentoDoVale, t],
  )
  return { temImpressora, documentoDoVale, imprimirVale }
}

export function useImpressaoExtratoValePresente() {
  const { t } = useTraducao()
  const { formato, lojaLocal, colunas } = useFormatoImpressao()
  const imprimirExtrato = useCallback(
    async (codigo: string, movimentos: readonly MovimentoValePresente[]) =>
      avisarResultadoImpressao(await impressao.imprimir(cupomExtratoValePresente(codigo, movimentos, new Date(), lojaLocal(), formato, colunas)), t),
    [formato, lojaLocal, colunas, t],
  )
  return { imprimirExtrato }
}
