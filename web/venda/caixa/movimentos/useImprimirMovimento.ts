// The print menu shared by the movements' list and a movement's detail.
import { useCallback } from 'react'
import { textoDoErro } from '../../../dados/sql'
import type { FormatoImpressao } from '../../../impressao/servico'
import { useTraducao } from '../../../shell/i18n'
import { toast } from '../../../shell/ui'
import { movimentoCaixaService, type MovimentoCaixa, type TipoMovimento } from './movimentoCaixaService'
import { useImpressaoMovimentoCaixa } from './useImpressaoMovimentoCaixa'

export const sufixo = (tipo: TipoMovimento) => (tipo === 'sangria' ? 'Sangria' : 'Suprimento')

/** The print menu of a movement: the local receipt, or the server's PDF in the format chosen. */
export function useImprimirMovimento(tipo: TipoMovimento, caixaId: number, aoPdf: (url: string, titulo: string) => void) {
  const { t } = useTraducao()
  const { imprimirMovimento } = useImpressaoMovimentoCaixa()
  return useCallback(
    async (registro: MovimentoCaixa, formato: FormatoImpressao) => {
      try {
        if (formato === 'termica') await imprimirMovimento(tipo, registro, registro.datacriacao ?? null)
        else aoPdf(await movimentoCaixaService.pdf(tipo, caixaId, registro.id, formato), t('caixa.movimento.titulo' + sufixo(tipo)))
      } catch (erro) {
        toast.error(textoDoErro(erro, t('caixa.movimento.erro')))
      }
    },
    [tipo, caixaId, aoPdf, imprimirMovimento, t],
  )
}
