// The company logo beside the program, for receipts and documents: downloaded only when
// the company record names a logo file other than the one already here. The id of the
// last one downloaded survives logouts and restarts in local storage.
import { dentroDoApp, invocar } from '../../shell/host'
import { logger } from '../../shell/logger'
import { catalogoApi } from '../catalogoApi'
import { clienteHttp } from '../clienteHttp'
import { empresaHelper } from '../empresa'
import { pdvStore } from '../pdv'
import { textoDoErro } from '../sql'

export const CHAVE_LOGO = 'zelvor.logo.arquivoId'

function armazenamento(): Storage | null {
  try {
    return (globalThis as { localStorage?: Storage }).localStorage ?? null
  } catch {
    return null
  }
}

export function logoGuardado(): number | null {
  try {
    const n = Number(armazenamento()?.getItem(CHAVE_LOGO) ?? NaN)
    return Number.isFinite(n) && n > 0 ? n : null
  } catch {
    return null
  }
}

async function atualizar(): Promise<void> {
  const empresa = Number(pdvStore.atual()?.empresa_id ?? NaN)
  if (!dentroDoApp() || !(empresa > 0)) return
  const id = await empresaHelper.logoArquivoId(empresa)
  if (id === null || id === logoGuardado()) return
  const r = await clienteHttp.fetch<{ logo_url?: unknown }>(catalogoApi.PLATFORM.COMPANY_LOGO(empresa), {
    auth: { tipo: 'sha256' },
  })
  const url = typeof r.data?.logo_url === 'string' ? r.data.logo_url.trim() : ''
  if (r.error || !url) return
  try {
    await invocar('logo_baixar', { url })
  } catch (e) {
    void logger.general('logo.atualizar', textoDoErro(e, String(e)))
    return
  }
  try {
    armazenamento()?.setItem(CHAVE_LOGO, String(id))
  } catch {
    // the next call downloads it again
  }
}

function tipoDaImagem(b: Uint8Array): 'png' | 'jpg' | null {
  if (b.length >= 4 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47) return 'png'
  if (b.length >= 3 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff) return 'jpg'
  return null
}

async function ler(): Promise<{ bytes: Uint8Array; tipo: 'png' | 'jpg' | null } | null> {
  if (!dentroDoApp()) return null
  try {
    const base64 = await invocar<string>('logo_ler')
    const binario = atob(base64)
    const bytes = new Uint8Array(binario.length)
    for (let i = 0; i < binario.length; i++) bytes[i] = binario.charCodeAt(i)
    return { bytes, tipo: tipoDaImagem(bytes) }
  } catch {
    return null
  }
}

export const logo = { atualizar, ler }
