// The access download: the user and permission tables the sign-in reads, and the
// terminal's own record (its release), in a batch apart from the data. An applied batch
// whose acknowledgement fails still counts as received: it will simply come again.
import { logger } from '../../shell/logger'
import { caminhoPdv } from '../caminhos'
import { clienteHttp } from '../clienteHttp'
import { diarioSync } from '../diarioSync'
import { pdvHelper } from '../pdv'
import { textoDoErro } from '../sql'
import { aplicarLote, registrosDoLote } from './lote'

export type ResultadoAcesso =
  | { tipo: 'semToken' }
  | { tipo: 'semNovidade' }
  | { tipo: 'atualizado'; registros: number }

const comoErro = (e: unknown): Error => (e instanceof Error ? e : new Error(textoDoErro(e, String(e))))

async function sincronizar(): Promise<ResultadoAcesso> {
  const token = await pdvHelper.obterToken()
  if (!token) {
    void logger.general('acesso', 'PDV sem token — download-acesso não consultável')
    return { tipo: 'semToken' }
  }
  let r: Response
  try {
    r = await clienteHttp.fetchRaw(caminhoPdv(token, 'download-acesso'), { auth: { tipo: 'sha256' } })
  } catch (e) {
    diarioSync.erro('acesso.semConexao', e)
    throw comoErro(e)
  }
  if (r.status === 204) {
    diarioSync.adicionar({ chave: 'acesso.semNovidade', tipo: 'ok' })
    return { tipo: 'semNovidade' }
  }
  if (!r.ok) {
    const texto = 'download-acesso: HTTP ' + r.status
    diarioSync.erro('acesso.semConexao', texto)
    throw new Error(texto)
  }
  const registros = registrosDoLote(r)
  try {
    await aplicarLote(r)
  } catch (e) {
    diarioSync.erro('acesso.semConexao', e)
    throw comoErro(e)
  }
  let falha: unknown = null
  try {
    const c = await clienteHttp.fetchRaw(caminhoPdv(token, 'confirm-download-acesso'), {
      method: 'PUT',
      auth: { tipo: 'sha256' },
    })
    if (!c.ok) falha = 'confirm-download-acesso: HTTP ' + c.status
  } catch (e) {
    falha = e
  }
  if (falha === null) {
    diarioSync.adicionar({ chave: 'acesso.executou', tipo: 'ok', registros })
  } else {
    void logger.general('acesso', textoDoErro(falha, String(falha)))
    diarioSync.erro('acesso.confirmFalha', falha)
  }
  return { tipo: 'atualizado', registros }
}

export const acesso = { sincronizar }
