// Prints a settlement's payment receipt on this terminal's thermal printer: from the
// record at hand, or read by its id first. The store that received the payment heads the
// receipt; a record naming none gets this terminal's.
import { useCallback } from 'react'
import { textoDoErro } from '../../dados/sql'
import { empresaStore } from '../../dados/empresa'
import { type DocumentoImpressao, lojaDoRegistro } from '../../impressao'
import { avisarResultadoImpressao, impressao, useFormatoImpressao, useTemImpressoraConfigurada } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import { contaFinanceiraService } from './contaFinanceiraService'
import { cupomPagamento, type BaixaPaga } from './cupomPagamento'

export interface ImpressaoPagamento {
  temImpressora: boolean
  imprimirPagamento(baixa: BaixaPaga): Promise<void>
  documentoPorId(id: number | string, tipo?: string): Promise<DocumentoImpressao>
  imprimirPorId(id: number | string | null | undefined, tipo?: string): Promise<void>
}

export function useImpressaoPagamento(): ImpressaoPagamento {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const { formato, colunas } = useFormatoImpressao()
  const documento = useCallback(
    (baixa: BaixaPaga) => cupomPagamento(baixa, lojaDoRegistro(baixa, empresaStore.atual()), formato, colunas),
    [formato, colunas],
  )
  const imprimirPagamento = useCallback(
    async (baixa: BaixaPaga) => avisarResultadoImpressao(await impressao.imprimir(documento(baixa)), t),
    [documento, t],
  )
  const documentoPorId = useCallback(
    async (id: number | string, tipo: string = 'C') => documento(await contaFinanceiraService.getPaidById<BaixaPaga>(id, tipo)),
    [documento],
  )
  const imprimirPorId = useCallback(
    async (id: number | string | null | undefined, tipo: string = 'C') => {
      if (id === null || id === undefined || id === '') return
      let doc: DocumentoImpressao
      try {
        doc = await documentoPorId(id, tipo)
      } catch (e) {
        toast.error(textoDoErro(e, t('common.error')))
        return
      }
      avisarResultadoImpressao(await impressao.imprimir(doc), t)
    },
    [documentoPorId, t],
  )
  return { temImpressora, imprimirPagamento, documentoPorId, imprimirPorId }
}
