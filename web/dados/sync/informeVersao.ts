// Tells the back office which program version this terminal runs, only when it differs
// from the version the terminal record last carried. Server refusals are logged, never
// passed on: the boot must not stop for them.
import { logger } from '../../shell/logger'
import { versaoApp } from '../../shell/versao'
import { caminhoPdv } from '../caminhos'
import { clienteHttp } from '../clienteHttp'
import { pdvHelper } from '../pdv'

async function informarSeMudou(): Promise<void> {
  const versao = versaoApp
  const pdv = await pdvHelper.obter()
  const token = String(pdv?.token ?? '').trim()
  if (!pdv || !token) return
  const anterior = String(pdv.versao ?? '').trim()
  const atual = versao.trim()
  if (anterior === atual) return
  const r = await clienteHttp.fetch(caminhoPdv(token, 'version'), {
    method: 'PUT',
    auth: { tipo: 'sha256' },
    body: { versao },
  })
  if (r.error) {
    void logger.general('pdv/versao', `não informou ${versao}: ${r.msg}`)
    return
  }
  void logger.general('pdv/versao', `${anterior || '(sem versão)'} → ${versao}`)
}

export const informeVersao = { informarSeMudou }
