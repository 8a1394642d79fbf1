// The closing receipt printed from the server's summary of a cash register, always with
// this terminal's store, currency and printer width.

import { useCallback } from 'react'
import { useTraducao } from '../../shell/i18n'
import { toast } from '../../shell/ui/Toaster'
import { clienteErp } from '../../dados/clienteErp'
import { catalogoApi } from '../../dados/catalogoApi'
import { dadosOuErro } from '../../dados/respostaApi'
import { textoDoErro } from '../../dados/sql'
import type { DocumentoImpressao } from '../documento'
import { avisarResultadoImpressao } from '../servico/avisos'
import { useFormatoImpressao } from '../servico/formatadores'
import { impressao } from '../servico/impressao'
import { useTemImpressoraConfigurada } from '../servico/useImpressaoAoConcluir'
import { cupomFechamentoCaixa, type ResumoFechamento } from './fechamento'

/** The summary of one cash register from the back office; rejects with its message, or "Erro <status>". */
export async function resumoDoCaixa(caixaId: string | number): Promise<ResumoFechamento> {
  const r = await clienteErp.get<ResumoFechamento>(catalogoApi.FINANCE.CASHIER_SUMMARY(caixaId))
  return dadosOuErro(r)
}

export interface ImpressaoFechamentoCaixa {
  temImpressora: boolean
  imprimirFechamento(resumo: ResumoFechamento): Promise<void>
  documentoPorId(caixaId: string | number): Promise<DocumentoImpressao>
  imprimirPorId(caixaId: string | number | null | undefined): Promise<void>
}

export function useImpressaoFechamentoCaixa(): ImpressaoFechamentoCaixa {
  const { t } = useTraducao()
  const temImpressora = useTemImpressoraConfigurada()
  const { formato, lojaLocal, colunas } = useFormatoImpressao()
  const documento = useCallback((resumo: ResumoFechamento) => cupomFechamentoCaixa(resumo, lojaLocal(), formato, colunas), [formato, lojaLocal, colunas])
  const imprimirFechamento = useCallback(
    async (resumo: ResumoFechamento) => {
      avisarResultadoImpressao(await impressao.imprimir(documento(resumo)), t)
    },
    [documento, t],
  )
  const documentoPorId = useCallback(async (caixaId: string | number) => documento(await resumoDoCaixa(caixaId)), [documento])
  const imprimirPorId = useCallback(
    async (caixaId: string | number | null | undefined) => {
      if (caixaId === null || caixaId === undefined || String(caixaId).trim() === '') return
      try {
        await imprimirFechamento(await resumoDoCaixa(caixaId))
      } catch (e) {
        toast.error(textoDoErro(e, t('common.error')))
      }
    },
    [imprimirFechamento, t],
  )
  return { temImpressora, imprimirFechamento, documentoPorId, imprimirPorId }
}
