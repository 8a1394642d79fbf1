// Opens an outside link (an attachment, a boleto) for the user: in the desktop program
// through the system browser, in a plain browser in a new window. Only http(s) addresses
// are opened; a refusal is written to the log and not shown.
import { textoDoErro } from '../../../dados/sql'
import { logger } from '../../../shell/logger'
import { abrirEndereco } from '../enderecosExternos'

export async function abrirUrl(url: string | null | undefined): Promise<void> {
  if (!url) return
  try {
    if (!(await abrirEndereco(url))) void logger.general('abrirUrl', `endereço recusado: ${url.slice(0, 80)}`)
  } catch (e) {
    void logger.general('abrirUrl', textoDoErro(e))
  }
}
