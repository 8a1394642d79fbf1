// Printing a return receipt on this terminal's printer: from the record in hand, or
// read by id first; the store that made the return heads it.
import { useCallback } from 'react'
import { empresaStore } from '../../dados/empresa'
import { textoDoErro } from '../../dados/sql'
import { type DocumentoImpressao, lojaDoRegistro } from '../../impressao'
import { avisarResultadoImpressao, impressao, useFormatoImpressao, useTemImpressoraConfigurada } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import { cupomDevolucao } from './cupomDevolucao'
import { devolucaoService } from './devolucaoService'
import type { Devolucao } from './regrasDevolucao'

export function useImpressaoDevolucao() {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const { formato, colunas } = useFormatoImpressao()
  const documentoDaDevolucao = useCallback(
    (d: Devolucao): DocumentoImpressao => cupomDevolucao(d, lojaDoRegistro(d, empresaStore.atual()), formato, colunas),
    [formato, colunas],
  )
  const imprimirDevolucao = useCallback(
    async (d: Devolucao) => avisarResultadoImpressao(await impressao.imprimir(documentoDaDevolucao(d)), t),
    [documentoDaDevolucao, t],
  )
  const imprimirPorId = useCallback(
    async (id: number | string | null | undefined) => {
      if (id === null || id === undefined || id === '') return
      try {
        const d = await devolucaoService.getDetail(id)
        if (!d) throw new Error(t('devolucao.detalhe.naoEncontrada'))
        await imprimirDevolucao(d)
      } catch (e) {
        toast.error(textoDoErro(e, t('devolucao.erroComprovante')))
      }
    },
    [imprimirDevolucao, t],
  )
  return { temImpressora, documentoDaDevolucao, imprimirDevolucao, imprimirPorId }
}
