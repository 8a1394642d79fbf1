// What the home's synchronisation box shows of the sync engine: the real-time socket's
// connection and, for the data and image parts, whether one is running (with its
// progress), failed, or when it last finished; and the mark and text of each of its rows,
// the outbox's included. Times are the company's (`DataEmpresa`), not the machine's.
import { useSyncExternalStore } from 'react'
import { socket, sync, type EstadoParte } from '../../dados/sync'
import type { DataEmpresa } from '../useDataEmpresa'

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

export type MarcaDaLinha = 'rodando' | 'erro' | 'ok' | 'aviso' | 'nada'

type Traduzir = (chave: string, opcoes?: Record<string, unknown>) => string
type Datas = Pick<DataEmpresa, 'formatarDataHora' | 'formatarHora'>

/** A data or image row: running with its progress, else when it last finished. */
export function linhaDaParte(p: EstadoParteSync, t: Traduzir, datas: Datas): [MarcaDaLinha, string] {
  if (p.rodando) return ['rodando', t('inicio.sincronizando') + (p.total && p.total > 0 ? ` ${p.feitos ?? 0}/${p.total}` : '')]
  const quando = p.ultimaConclusao ? `${t('inicio.sincronizado')} · ${datas.formatarDataHora(p.ultimaConclusao)}` : t('inicio.naoSincronizado')
  return [p.falhou ? 'erro' : p.ultimaConclusao ? 'ok' : 'nada', quando]
}

export interface ResumoDaFila {
  pendentes: number
  comErro: number
  ultimoErro: string | null
}

/** The "Upload de Dados" row: the outbox sending, failed, waiting, or the time of its last send. */
export function linhaDaFila(
  estado: { rodando: boolean; ultimoEnvioEm: string | null },
  resumo: ResumoDaFila | null,
  t: Traduzir,
  datas: Datas,
): [MarcaDaLinha, string] {
  const n = (resumo?.pendentes ?? 0) + (resumo?.comErro ?? 0)
  if (estado.rodando) return ['rodando', t('inicio.enviando', { n })]
  if ((resumo?.comErro ?? 0) > 0) return ['erro', t('inicio.falhou', { n }) + (resumo?.ultimoErro ? ' · ' + resumo.ultimoErro : '')]
  if (n > 0) return ['aviso', t('inicio.aEnviar', { n })]
  return ['ok', estado.ultimoEnvioEm ? `${t('inicio.sincronizado')} · ${datas.formatarHora(estado.ultimoEnvioEm)}` : t('inicio.nadaAEnviar')]
}
