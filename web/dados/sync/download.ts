// The data download: the terminal's batch of changes from the back office, applied as one
// script and then acknowledged, so the server moves this terminal's cursor. The first
// download is only done when the acknowledgement went through: until then `first_sinc`
// stays set and the same records come again.
import { logger } from '../../shell/logger'
import { balancaStore } from '../../venda/balanca'
import { esquecerFontesFiscais } from '../../venda/impostosDaLinha'
import { caminhoPdv } from '../caminhos'
import { clienteHttp, tempoLimiteDownload } from '../clienteHttp'
import { ddl } from '../ddl'
import { diarioSync } from '../diarioSync'
import { empresaStore } from '../empresa'
import { moedaStore } from '../moeda'
import { pdvHelper, pdvStore } from '../pdv'
import { mensagemDeErro } from '../respostaApi'
import { esquecerColunas, textoDoErro } from '../sql'
import { estadoDdl } from './estadoDdl'
import { aplicarLote, registrosDoLote } from './lote'

export const SEM_TOKEN_DOWNLOAD = 'PDV sem token — não é possível baixar dados.'
export const FALHA_CONFIRMAR = 'Falha ao confirmar o download.'

/** The stores that read downloaded tables, reloaded in this order after a confirmed download. */
export const lojasRecarregadas = [
  () => esquecerColunas(),
  () => empresaStore.carregar(),
  () => pdvStore.carregar(),
  () => moedaStore.carregar(),
  () => balancaStore.carregar(),
  () => esquecerFontesFiscais(),
]

async function confirmar(token: string): Promise<void> {
  diarioSync.adicionar({ chave: 'db.downloadConfirmando', tipo: 'passo' })
  let falha: unknown = null
  try {
    const r = await clienteHttp.fetchRaw(caminhoPdv(token, 'confirm-download'), {
      method: 'PUT',
      auth: { tipo: 'sha256' },
    })
    if (!r.ok) falha = 'confirm-download: HTTP ' + r.status
  } catch (e) {
    falha = e
  }
  if (falha !== null) {
    void logger.boot('download/confirm', textoDoErro(falha, String(falha)))
    diarioSync.erro('db.confirmFalha', falha)
    throw new Error(FALHA_CONFIRMAR)
  }
}

async function sincronizar(): Promise<void> {
  if (!estadoDdl.ddlSincronizado()) {
    await ddl.sincronizarEstrutura((passo) => diarioSync.adicionar({ chave: 'db.' + passo, tipo: 'passo' }))
    estadoDdl.marcarDdl(true)
  }
  const token = await pdvHelper.obterToken()
  if (!token) throw new Error(SEM_TOKEN_DOWNLOAD)

  diarioSync.adicionar({ chave: 'db.download', tipo: 'passo' })
  const r = await clienteHttp.fetchRaw(caminhoPdv(token, 'download'), {
    auth: { tipo: 'sha256' },
    timeoutMs: tempoLimiteDownload,
  })
  if (r.status === 204) {
    diarioSync.adicionar({ chave: 'db.semNovidade', tipo: 'ok' })
  } else if (r.ok) {
    const registros = registrosDoLote(r)
    diarioSync.adicionar({ chave: 'db.downloadAplicando', tipo: 'passo', registros })
    try {
      await aplicarLote(r)
    } catch (e) {
      diarioSync.erro('db.downloadFalha', e)
      void logger.boot('download/exec', e)
      throw e instanceof Error ? e : new Error(textoDoErro(e, String(e)))
    }
  } else {
    const texto = `download: HTTP ${r.status} — ${await mensagemDeErro(r)}`
    diarioSync.erro('db.downloadFalha', texto)
    throw new Error(texto)
  }

  await confirmar(token)
  await pdvStore.marcarFirstSinc(false)
  for (const recarregar of lojasRecarregadas) await recarregar()
  diarioSync.adicionar({ chave: 'db.downloadConcluido', tipo: 'ok' })
}

export const download = { sincronizar }
