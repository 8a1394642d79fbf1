// The two window modes: a fixed-size, centred login window and a maximised work window.
// Every call is a no-op outside the desktop program, and a failing window call leaves
// the window as it is: the modes are comfort, never a reason to stop.
import { dentroDoApp, invocar, ouvirEvento } from './host'

export type ModoJanela = 'app' | 'login'

export const tamanhoJanelaLogin = { largura: 1280, altura: 800, margem: 16 }

interface Tamanho {
  width: number
  height: number
}

export interface MedidasDaJanela {
  monitor: { scaleFactor?: number; workArea?: { size?: Tamanho } } | null
  externo: Tamanho
  interno: Tamanho
}

/** The login size in logical pixels: the target, shrunk to what the monitor's work area leaves. */
export function tamanhoDoLogin(m: MedidasDaJanela | null): { largura: number; altura: number } {
  const alvo = { largura: tamanhoJanelaLogin.largura, altura: tamanhoJanelaLogin.altura }
  const area = m?.monitor?.workArea?.size
  if (!m || !m.monitor || !area) return alvo
  const escala = Number(m.monitor.scaleFactor) > 0 ? Number(m.monitor.scaleFactor) : 1
  const moldura = {
    largura: Math.max(0, m.externo.width - m.interno.width),
    altura: Math.max(0, m.externo.height - m.interno.height),
  }
  const livre = (total: number, borda: number) => Math.floor((total - borda) / escala) - tamanhoJanelaLogin.margem
  const largura = Math.min(alvo.largura, livre(area.width, moldura.largura))
  const altura = Math.min(alvo.altura, livre(area.height, moldura.altura))
  if (!Number.isFinite(largura) || !Number.isFinite(altura) || largura < 1 || altura < 1) return alvo
  return { largura, altura }
}

let modo: ModoJanela = 'app'
let loginEmAndamento: Promise<void> | null = null
let guardaInstalada = false

function chamar<T = unknown>(comando: string, args: Record<string, unknown> = {}): Promise<T> {
  return invocar<T>('plugin:window|' + comando, args)
}

async function semFalhar(passo: () => Promise<unknown>): Promise<void> {
  try {
    await passo()
  } catch {
    // the window keeps its state
  }
}

async function medir(): Promise<MedidasDaJanela | null> {
  try {
    const monitor = await chamar<MedidasDaJanela['monitor']>('current_monitor')
    if (!monitor) return null
    const [externo, interno] = await Promise.all([chamar<Tamanho>('outer_size'), chamar<Tamanho>('inner_size')])
    return { monitor, externo, interno }
  } catch {
    return null
  }
}

// After each resize: the login window may not stay maximised, the work window may not
// stay restored. The mode is read when the resize happens, so the last call wins.
function instalarGuarda(): void {
  if (guardaInstalada || typeof window === 'undefined') return
  guardaInstalada = true
  window.addEventListener('resize', () => {
    void (async () => {
      const maximizada = await chamar<boolean>('is_maximized').catch(() => null)
      if (maximizada === null) return
      if (modo === 'login' && maximizada) await semFalhar(() => chamar('unmaximize'))
      // A minimised window is hidden to the page; it is left alone.
      else if (modo === 'app' && !maximizada && !document.hidden) await semFalhar(() => chamar('maximize'))
    })()
  })
}

async function redimensionar(largura: number, altura: number): Promise<void> {
  const escala = Number(await chamar<number>('scale_factor')) || 1
  for (let i = 0; i < 20; i++) {
    await chamar('set_size', { width: largura, height: altura })
    await new Promise((r) => setTimeout(r, 50))
    const t = await chamar<Tamanho>('inner_size')
    if (Math.round(t.width / escala) === largura && Math.round(t.height / escala) === altura) return
  }
}

async function entrarNoLogin(): Promise<void> {
  const { largura, altura } = tamanhoDoLogin(await medir())
  await semFalhar(() => chamar('set_resizable', { value: true }))
  await semFalhar(() => chamar('unmaximize'))
  // A window made fixed keeps the size it has at that moment, and a resize asked for
  // while the window is still settling can be lost: ask until it holds (briefly; a
  // window manager may refuse it).
  await semFalhar(() => redimensionar(largura, altura))
  await semFalhar(() => chamar('set_resizable', { value: false }))
  instalarGuarda()
  await semFalhar(() => chamar('center'))
}

export const janela = {
  modo: (): ModoJanela => modo,

  /** Fixed-size login window; overlapping calls share one run. */
  setLoginMode(): Promise<void> {
    modo = 'login'
    if (!dentroDoApp()) return Promise.resolve()
    if (loginEmAndamento) return loginEmAndamento
    const run = entrarNoLogin().finally(() => {
      if (loginEmAndamento === run) loginEmAndamento = null
    })
    loginEmAndamento = run
    return run
  },

  async enterApp(): Promise<void> {
    modo = 'app'
    if (!dentroDoApp()) return
    await semFalhar(() => chamar('set_resizable', { value: true }))
    await semFalhar(() => chamar('maximize'))
    instalarGuarda()
    // A window manager may still hold the fixed size of the login window when the first
    // request arrives: ask again, briefly, until the window is maximised.
    for (let i = 0; i < 10 && modo === 'app'; i++) {
      await new Promise((r) => setTimeout(r, 150))
      const maximizada = await chamar<boolean>('is_maximized').catch(() => null)
      if (maximizada !== false) break
      await semFalhar(() => chamar('maximize'))
    }
    try {
      window.focus()
    } catch {
      // focus is a courtesy
    }
  },

  /** Closes at once, without asking. */
  async closeApp(): Promise<void> {
    if (!dentroDoApp()) return
    await semFalhar(() => chamar('destroy'))
  },

  /**
   * Intercepts every close request of the window (title bar, Alt+F4, the system):
   * `perguntar` answers whether to close. Answers the removal of the interception.
   */
  aoTentarFechar(perguntar: () => Promise<boolean>): () => void {
    if (!dentroDoApp()) return () => {}
    return ouvirEvento('janela-fechar-pedido', (_carga, controle) => {
      controle.impedir()
      void perguntar().then(
        (fechar) => {
          if (fechar) void semFalhar(() => chamar('destroy'))
        },
        () => {},
      )
    })
  },
}
