// What the home's synchronisation box shows of the sync engine: the real-time socket's
// connection and, for the data and image parts, whether one is running (with its
// progress), failed, or when it last finished.
import { useSyncExternalStore } from 'react'
import { socket, sync, type EstadoParte } from '../../dados/sync'

export type ParteSync = 'dados' | 'imagens'

export interface EstadoParteSync {
  rodando: boolean
  feitos?: number
  total?: number
  falhou: boolean
  ultimaConclusao: string | null
}

export interface EstadoSyncDoInicio {
  online: boolean
  partes: Record<ParteSync, EstadoParteSync>
}

export function parteParaInicio(p: EstadoParte): EstadoParteSync {
  return {
    rodando: p.estado === 'rodando',
    feitos: p.progresso?.feitas,
    total: p.progresso?.total,
    falhou: p.estado === 'erro',
    ultimaConclusao: p.em === null ? null : new Date(p.em).toISOString(),
  }
}

let ultimo: { base: ReturnType<typeof sync.status>; online: boolean; valor: EstadoSyncDoInicio } | null = null

function estado(): EstadoSyncDoInicio {
  const base = sync.status()
  const online = socket.conectado
  if (!ultimo || ultimo.base !== base || ultimo.online !== online)
    ultimo = { base, online, valor: { online, partes: { dados: parteParaInicio(base.dados), imagens: parteParaInicio(base.imagens) } } }
  return ultimo.valor
}

function observar(fn: () => void): () => void {
  const a = sync.observar(fn)
  const b = socket.observarConexao(fn)
  return () => {
    a()
    b()
  }
}

export function useEstadoSync(): EstadoSyncDoInicio {
  return useSyncExternalStore(observar, estado, estado)
}
