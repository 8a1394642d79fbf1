// F1 of the home: the sale screen the terminal is set up for. A second call while one
// runs is ignored.
import { checkoutService } from '../../venda/busca/checkoutService'
import { t } from '../i18n'
import { logger } from '../logger'
import { toast } from '../ui'

let abrindo = false

export async function abrirTelaDeVenda(navegar: (destino: '/checkout' | '/balcao') => void, layout: () => Promise<string | null> = () => checkoutService.layoutParaAbrir()): Promise<void> {
  if (abrindo) return
  abrindo = true
  try {
    let qual: string | null = null
    try {
      qual = await layout()
    } catch (e) {
      void logger.general('abrirTelaDeVenda', e)
    }
    if (qual === 'pdv') navegar('/checkout')
    else if (qual === 'balcao') navegar('/balcao')
    else toast.info(t('quadro.rotinaTitulo'), { description: t('quadro.rotinaTexto') })
  } finally {
    abrindo = false
  }
}
