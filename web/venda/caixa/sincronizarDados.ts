// "Sincronizar" of the opening dialog: a data download now, so a register the server
// already has open arrives here; the store reads the state again when it is applied.
import { download } from '../../dados/sync'
import { textoDoErro } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { avisarMudancaCaixa } from './mudancaCaixa'

export async function sincronizarDados(): Promise<void> {
  try {
    await download.sincronizar()
  } catch (erro) {
    void logger.general('caixa.sincronizar', textoDoErro(erro))
  } finally {
    avisarMudancaCaixa()
  }
}
