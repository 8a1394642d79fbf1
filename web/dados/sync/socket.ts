// The real-time connection to the back office (socket.io): every connection and every
// recovery asks for a fresh back-office token, listeners survive reconnections, and
// failures back off by tiers. A generation number makes answers and waits that began
// before the latest `conectar` or `desconectar` harmless.
import { io, type Socket } from 'socket.io-client'
import { ajustes } from '../../shell/ajustes'
import { logger } from '../../shell/logger'
import { Observaveis } from '../../shell/observaveis'
import { textoDoErro } from '../sql'
import { atrasoReconexao } from '../retentativa'

export type ProvedorDeToken = () => Promise<string>

type Ouvinte = (carga: unknown) => void

const registro = new Map<string, Set<Ouvinte>>()
const observaveis = new Observaveis((e) => void logger.general('socket/observador', textoDoErro(e)))
let cliente: Socket | null = null
let provedor: ProvedorDeToken | null = null
let falhas = 0
let perdidoEm: number | null = null
let geracao = 0
let espera: ReturnType<typeof setTimeout> | null = null

const log = (contexto: string, texto: string) => void logger.general(contexto, texto)

const CAMPOS_COM_VALOR = new Set(['tabela', 'imagem', 'dados', 'em', 'alvo'])

/** A short description of an event's payload for the log line. */
export function resumoPayload(carga: unknown): string {
  if (carga === undefined || carga === null) return 'sem payload'
  if (Array.isArray(carga)) return `array(${carga.length})`
  if (typeof carga !== 'object') return typeof carga
  const chaves = Object.keys(carga)
  if (chaves.length === 0) return 'objeto vazio'
  const partes = chaves.map((k) => {
    const v = (carga as Record<string, unknown>)[k]
    if (CAMPOS_COM_VALOR.has(k) && (typeof v === 'string' || typeof v === 'number' || typeof v === 'boolean'))
      return `${k}=${String(v).slice(0, 60)}`
    return k
  })
  return 'campos: ' + partes.join(', ')
}

function cancelarEspera(): void {
  if (espera !== null) clearTimeout(espera)
  espera = null
}

function desmontar(): void {
  const c = cliente
  cliente = null
  if (!c) return
  c.removeAllListeners()
  c.offAny()
  c.io.removeAllListeners()
  c.close()
}

function anexar(c: Socket): void {
  cliente = c
  for (const [evento, fns] of registro) for (const fn of fns) c.on(evento, fn)
  c.onAny((evento: string, carga: unknown) => log('socket/evento', `${evento} — ${resumoPayload(carga)}`))
  c.on('connect', () => {
    falhas = 0
    if (perdidoEm !== null) {
      log('socket/voltou', `tempo real restabelecido após ${Math.round((Date.now() - perdidoEm) / 1000)}s`)
      perdidoEm = null
    } else {
      const transporte = (c.io as unknown as { engine?: { transport?: { name?: string } } }).engine?.transport?.name
      log('socket/conectado', `tempo real ligado (id=${c.id ?? '?'}, transporte=${transporte ?? '?'})`)
    }
    observaveis.notificar()
  })
  c.on('disconnect', (motivo: string) => {
    if (perdidoEm === null) {
      perdidoEm = Date.now()
      log('socket/queda', `desconectado (${motivo}). Reconectando.`)
    }
    observaveis.notificar()
    // Other drops are reconnected by the client itself; a server that put us out wants a new token.
    if (motivo === 'io server disconnect') recuperar(motivo)
  })
  c.io.on('reconnect', () => observaveis.notificar())
}

async function ligar(g: number): Promise<void> {
  let token: string
  try {
    if (!provedor) throw new Error('sem provedor de token')
    token = await provedor()
  } catch (e) {
    if (falhas <= 1) log('socket/renovar', textoDoErro(e, String(e)))
    if (g === geracao) recuperar('falha ao obter token novo')
    return
  }
  if (g !== geracao) return
  let c: Socket
  try {
    c = io(ajustes.tempoReal, {
      auth: { token },
      transports: ['websocket', 'polling'],
      reconnection: true,
      reconnectionAttempts: Infinity,
      reconnectionDelay: 1000,
      reconnectionDelayMax: 30000,
      randomizationFactor: 0.5,
      forceNew: true,
    })
  } catch (e) {
    log('socket/conectar', textoDoErro(e, String(e)))
    cliente = null
    observaveis.notificar()
    return
  }
  c.on('connect_error', (erro: Error) => recuperar(erro?.message || String(erro)))
  anexar(c)
}

function recuperar(motivo: string): void {
  const g = geracao
  if (!provedor) {
    log('socket/semTempoReal', `${motivo} — e não há como obter token`)
    socket.desconectar()
    return
  }
  if (perdidoEm === null) {
    perdidoEm = Date.now()
    log('socket/queda', `sem tempo real — ${motivo}. Renovando credencial.`)
  }
  const atraso = atrasoReconexao(falhas)
  falhas += 1
  if (falhas === 11) log('socket/semTempoReal', `${falhas} tentativas seguidas sem sucesso — seguindo a cada 5 min.`)
  desmontar()
  observaveis.notificar()
  cancelarEspera()
  espera = setTimeout(() => {
    espera = null
    if (g === geracao) void ligar(g)
  }, atraso)
}

export const socket = {
  get conectado(): boolean {
    return cliente?.connected === true
  },

  observarConexao(fn: () => void): () => void {
    return observaveis.subscribe(fn)
  },

  conectar(provedorDeToken: ProvedorDeToken): void {
    provedor = provedorDeToken
    geracao += 1
    falhas = 0
    perdidoEm = null
    cancelarEspera()
    desmontar()
    void ligar(geracao)
  },

  acordar(): void {
    if (provedor && !socket.conectado) socket.conectar(provedor)
  },

  desconectar(): void {
    geracao += 1
    falhas = 0
    perdidoEm = null
    cancelarEspera()
    desmontar()
    observaveis.notificar()
  },

  ouvir(evento: string, fn: Ouvinte): () => void {
    let fns = registro.get(evento)
    if (!fns) registro.set(evento, (fns = new Set()))
    // Each registration is its own entry, so the same function registered twice is removed once.
    const proprio: Ouvinte = (carga) => fn(carga)
    fns.add(proprio)
    cliente?.on(evento, proprio)
    return () => {
      registro.get(evento)?.delete(proprio)
      cliente?.off(evento, proprio)
    }
  },
}

/** For tests: forget the provider and every listener. */
export function reiniciarSocket(): void {
  socket.desconectar()
  provedor = null
  registro.clear()
}
