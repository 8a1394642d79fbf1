// The sync engine: one cycle at a time over a scope (data, images, or both), the state the
// home screen shows, retries by tiers after a failed cycle, a full cycle every 15 minutes
// of a session, and cycles on the back office's real-time announcements. Requests that
// arrive during a cycle are merged into one pending scope; a generation number drops
// what a cycle begun before `limpar` would still report.
import { logger } from '../../shell/logger'
import { Observaveis } from '../../shell/observaveis'
import { textoDoErro } from '../sql'
import { atrasoRetentativa } from '../retentativa'
import { download } from './download'
import { imagem, type ProgressoImagens } from './imagem'
import { socket } from './socket'

export type EscopoSync = 'tudo' | 'dados' | 'imagens'

export interface EstadoParte {
  estado: 'parado' | 'rodando' | 'ok' | 'erro'
  /** When that part last succeeded (ms since the epoch), or null. */
  em: number | null
  progresso?: ProgressoImagens | null
}

export interface EstadoSync {
  dados: EstadoParte
  imagens: EstadoParte
}

export const intervaloSync = 900000

const INICIAL: EstadoSync = { dados: { estado: 'parado', em: null }, imagens: { estado: 'parado', em: null } }

const observaveis = new Observaveis((e) => void logger.general('sync/observador', textoDoErro(e)))
let estado: EstadoSync = INICIAL
let rodando = false
let geracao = 0
let pendente: EscopoSync | null = null
let falhasSeguidas = 0
let retentativa: ReturnType<typeof setTimeout> | null = null
let intervalo: ReturnType<typeof setInterval> | null = null

function mudar(g: number, parte: keyof EstadoSync, valor: EstadoParte): void {
  if (g !== geracao) return
  estado = { ...estado, [parte]: valor }
  observaveis.notificar()
}

function cancelarRetentativa(): void {
  if (retentativa !== null) clearTimeout(retentativa)
  retentativa = null
}

async function parteDados(g: number): Promise<boolean> {
  mudar(g, 'dados', { estado: 'rodando', em: estado.dados.em })
  try {
    await download.sincronizar()
    mudar(g, 'dados', { estado: 'ok', em: Date.now() })
    return true
  } catch (e) {
    mudar(g, 'dados', { estado: 'erro', em: estado.dados.em })
    void logger.general('sync/dados', textoDoErro(e, String(e)))
    return false
  }
}

async function parteImagens(g: number): Promise<boolean> {
  mudar(g, 'imagens', { estado: 'rodando', em: estado.imagens.em })
  try {
    const r = await imagem.sincronizar((progresso) =>
      mudar(g, 'imagens', { estado: 'rodando', em: estado.imagens.em, progresso }),
    )
    if (r.tipo === 'semToken') {
      mudar(g, 'imagens', { estado: 'erro', em: estado.imagens.em, progresso: null })
      void logger.general('sync/imagens', 'PDV sem token — nada foi sincronizado')
      return false
    }
    if (r.falhas > 0) {
      mudar(g, 'imagens', { estado: 'erro', em: estado.imagens.em })
      return false
    }
    mudar(g, 'imagens', { estado: 'ok', em: Date.now(), progresso: null })
    return true
  } catch (e) {
    mudar(g, 'imagens', { estado: 'erro', em: estado.imagens.em })
    void logger.general('sync/imagens', textoDoErro(e, String(e)))
    return false
  }
}

async function agora(escopo: EscopoSync = 'tudo'): Promise<void> {
  if (rodando) {
    pendente = pendente && pendente !== escopo ? 'tudo' : escopo
    return
  }
  rodando = true
  const g = geracao
  cancelarRetentativa()
  observaveis.notificar()
  let falhou = false
  try {
    if (escopo !== 'imagens' && !(await parteDados(g))) falhou = true
    // A failed data part does not skip the pictures.
    if (escopo !== 'dados' && !(await parteImagens(g))) falhou = true
  } finally {
    rodando = false
    observaveis.notificar()
    const seguinte = pendente
    pendente = null
    if (g === geracao) {
      if (seguinte) void agora(seguinte)
      else agendarRetentativa(falhou)
    }
  }
}

function agendarRetentativa(falhou: boolean): void {
  if (!falhou) {
    falhasSeguidas = 0
    return
  }
  falhasSeguidas += 1
  cancelarRetentativa()
  retentativa = setTimeout(() => {
    retentativa = null
    void agora('tudo')
  }, atrasoRetentativa(falhasSeguidas))
}

function pararIntervalo(): void {
  if (intervalo !== null) clearInterval(intervalo)
  intervalo = null
  cancelarRetentativa()
  falhasSeguidas = 0
}

/** The boot's data-only cycle; takes no pending scope and schedules no retry. */
async function noBoot(lancarErro: boolean): Promise<void> {
  if (rodando) {
    void logger.general('sync/dados', 'ciclo já em andamento — o boot não abre outro')
    return
  }
  rodando = true
  const g = geracao
  mudar(g, 'dados', { estado: 'rodando', em: estado.dados.em })
  try {
    await download.sincronizar()
    mudar(g, 'dados', { estado: 'ok', em: Date.now() })
    imagem.podarOrfas().catch((e) => void logger.general('sync/podar', textoDoErro(e, String(e))))
  } catch (e) {
    mudar(g, 'dados', { estado: 'erro', em: estado.dados.em })
    void logger.general('sync/dados', textoDoErro(e, String(e)))
    if (lancarErro) throw e
  } finally {
    rodando = false
    observaveis.notificar()
  }
}

export const sync = {
  status: (): EstadoSync => estado,
  observar: (fn: () => void): (() => void) => observaveis.subscribe(fn),
  get emAndamento(): boolean {
    return rodando
  },
  agora,
  agendarRetentativa,
  iniciarIntervalo(): void {
    pararIntervalo()
    intervalo = setInterval(() => void agora('tudo'), intervaloSync)
  },
  pararIntervalo,
  /** Runs a cycle for every event, and a full one each time the socket (re)connects. */
  ouvirSocket(evento: string, mapa: (carga: unknown) => EscopoSync): () => void {
    const tirarOuvinte = socket.ouvir(evento, (carga) => void agora(mapa(carga)))
    let estavaConectado = socket.conectado
    const tirarObservador = socket.observarConexao(() => {
      const conectado = socket.conectado
      if (!estavaConectado && conectado) void agora('tudo')
      estavaConectado = conectado
    })
    return () => {
      tirarOuvinte()
      tirarObservador()
    }
  },
  noBoot,
  limpar(): void {
    pararIntervalo()
    pendente = null
    geracao += 1
    estado = INICIAL
    observaveis.notificar()
  },
}

/** The scope a `pdv_sync` announcement asks for. */
export function escopoDoEvento(carga: unknown): EscopoSync {
  const c = (carga && typeof carga === 'object' ? carga : {}) as { imagem?: unknown; dados?: unknown }
  if (c.imagem === true && c.dados === true) return 'tudo'
  if (c.imagem === true) return 'imagens'
  return 'dados'
}

/** For tests: back to the state of a fresh start. */
export function reiniciarSync(): void {
  sync.limpar()
  rodando = false
}
