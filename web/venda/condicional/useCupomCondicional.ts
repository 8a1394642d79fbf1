// Printing a consignment receipt on this terminal's thermal printer: from the record in
// hand, or read by id first. The company the record names heads it, else this terminal's.
import { useCallback } from 'react'
import { empresaStore } from '../../dados/empresa'
import { textoDoErro } from '../../dados/sql'
import { type DocumentoImpressao, lojaDoRegistro } from '../../impressao'
import { avisarResultadoImpressao, impressao, useFormatoImpressao, useTemImpressoraConfigurada } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { toast } from '../../shell/ui'
import { useCurrency } from '../../shell/useCurrency'
import { condicionalService } from './condicionalService'
import { cupomCondicional } from './cupomCondicional'
import type { RegistroCondicional } from './tipos'

export function useCupomCondicional() {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const { formato, colunas } = useFormatoImpressao()
  const moeda = useCurrency()
  const documentoDaCondicional = useCallback(
    (r: RegistroCondicional): DocumentoImpressao => cupomCondicional(r, lojaDoRegistro(r, empresaStore.atual()), formato, colunas, moeda.decimais),
    [formato, colunas, moeda.decimais],
  )
  const imprimirCondicional = useCallback(
    async (r: RegistroCondicional) => avisarResultadoImpressao(await impressao.imprimir(documentoDaCondicional(r)), t),
    [documentoDaCondicional, t],
  )
  const imprimirPorId = useCallback(
    async (id: number | string | null | undefined) => {
      if (id === null || id === undefined || id === '') return
      try {
        await imprimirCondicional(await condicionalService.getDetailReport(id))
      } catch (e) {
        toast.error(textoDoErro(e, t('condicional.erro')))
      }
    },
    [imprimirCondicional, t],
  )
  return { temImpressora, documentoDaCondicional, imprimirCondicional, imprimirPorId }
}
