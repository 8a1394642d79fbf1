// Prints a customer's statement of open titles on this terminal's thermal printer; the
// store of the pendency answer heads it, this terminal's when the answer names none.
import { useCallback } from 'react'
import { empresaStore } from '../../dados/empresa'
import { avisarResultadoImpressao, impressao, useFormatoImpressao, useTemImpressoraConfigurada } from '../../impressao/servico'
import { lojaDoRegistro } from '../../impressao'
import { useTraducao } from '../../shell/i18n'
import { cupomPendencias } from './cupomPendencias'
import type { PendenciasCliente } from './recebimentoService'

export function useImpressaoPendencias() {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const { formato, colunas } = useFormatoImpressao()
  const imprimirPendencias = useCallback(
    async (p: PendenciasCliente) => {
      const documento = cupomPendencias(p, new Date(), lojaDoRegistro(p, empresaStore.atual()), formato, colunas)
      avisarResultadoImpressao(await impressao.imprimir(documento), t)
    },
    [formato, colunas, t],
  )
  return { temImpressora, imprimirPendencias }
}
