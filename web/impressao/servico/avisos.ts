// What the operator sees after a print: one toast per result.

import { toast } from '../../shell/ui/Toaster'
import type { ResultadoImpressao } from './impressao'

export type Traduzir = (chave: string, valores?: Record<string, unknown>) => string

export function avisarResultadoImpressao(resultado: ResultadoImpressao, t: Traduzir): void {
  if (resultado.ok) {
    toast.success(t('impressao.enviado'))
    return
  }
  // Without a printer the operator is told where to set one, whatever the service said.
  if (resultado.motivo === 'semImpressora') {
    toast.warning(t('impressao.semImpressora'))
    return
  }
  toast.error(resultado.msg.trim() !== '' ? resultado.msg : t('common.error'))
}
