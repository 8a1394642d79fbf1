// The mandatory update: before anyone signs in, a newer version is downloaded, checked,
// installed and the program restarted. A terminal that cannot install it stays blocked;
// one that cannot even ask only warns and goes on selling.
import { textoDoErro } from '../dados/sql'
import { dentroDoApp, invocar, ouvirEvento } from './host'
import { logger } from './logger'

export type ResultadoVerificacao =
  | { estado: 'atualizada' }
  | {
      estado: 'disponivel'
      versao: string
      notas: string
      baixar(aoProgresso: (baixado: number, total: number) => void): Promise<void>
      instalar(): Promise<void>
    }
  | { estado: 'indisponivel'; motivo: string }

interface AtualizacaoDoShell {
  version: string
  currentVersion?: string
  body?: string | null
  date?: string | null
}

interface EventoDeDownload {
  event?: string
  data?: { contentLength?: number | null; chunkLength?: number }
}

export const eventoDeDownload = 'updater://download'

async function baixar(aoProgresso: (baixado: number, total: number) => void): Promise<void> {
  let total = 0
  let soma = 0
  const parar = ouvirEvento(eventoDeDownload, (carga) => {
    const e = (carga ?? {}) as EventoDeDownload
    if (e.event === 'Started') {
      total = Number(e.data?.contentLength) > 0 ? Number(e.data?.contentLength) : 0
      soma = 0
      aoProgresso(0, total)
    } else if (e.event === 'Progress') {
      soma += Number(e.data?.chunkLength) || 0
      aoProgresso(soma, total)
    } else if (e.event === 'Finished') {
      aoProgresso(total > 0 ? total : soma, total)
    }
  })
  try {
    await invocar('plugin:updater|download')
  } finally {
    parar()
  }
}

export async function verificarAtualizacao(): Promise<ResultadoVerificacao> {
  if (!dentroDoApp()) return { estado: 'atualizada' }
  try {
    const r = await invocar<AtualizacaoDoShell | null>('plugin:updater|check')
    if (!r) return { estado: 'atualizada' }
    return {
      estado: 'disponivel',
      versao: String(r.version),
      notas: String(r.body ?? ''),
      baixar,
      instalar: async () => {
        await invocar('plugin:updater|install')
      },
    }
  } catch (e) {
    const motivo = textoDoErro(e)
    void logger.general('atualizacao/verificar', motivo)
    return { estado: 'indisponivel', motivo }
  }
}

/** Restarts the program; outside the desktop program nothing happens. */
export async function reiniciarApp(): Promise<void> {
  if (!dentroDoApp()) return
  await invocar('plugin:process|restart')
}

export interface PassosDaAtualizacao {
  verificar(): Promise<ResultadoVerificacao>
  anunciar(chave: string): void
  progresso(baixado: number, total: number): void
  avisar(chave: string, falha: unknown): void
  ehWindows(): boolean
  reiniciar(): Promise<void>
}

/** "vender": the boot goes on. "bloquear": it stops here for good. */
export async function fluxoAtualizacao(p: PassosDaAtualizacao): Promise<'vender' | 'bloquear'> {
  const r = await p.verificar()
  if (r.estado === 'indisponivel') {
    p.avisar('app.atualizacaoNaoVerificada', r.motivo)
    return 'vender'
  }
  if (r.estado === 'atualizada') return 'vender'
  p.anunciar('app.atualizacaoObrigatoria')
  try {
    await r.baixar((baixado, total) => p.progresso(baixado, total))
  } catch (e) {
    p.avisar('app.atualizacaoFalhouBaixar', e)
    return 'bloquear'
  }
  if (p.ehWindows()) p.anunciar('app.confirmeNoWindows')
  try {
    await r.instalar()
  } catch (e) {
    p.avisar('app.atualizacaoFalhouInstalar', e)
    return 'bloquear'
  }
  p.anunciar('app.reiniciando')
  try {
    await p.reiniciar()
  } catch (e) {
    // The new version is in place; the operator opens it by hand.
    void logger.boot('init/atualizacao', e)
  }
  return 'bloquear'
}
