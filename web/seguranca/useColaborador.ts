// The operator's collaborator id, read from the back-office token once per session and
// kept for every later screen. Logging out forgets it; an answer to a request made before
// that logout is dropped, so it never becomes the next operator's.
import { useEffect, useSyncExternalStore } from 'react'
import { empresaStore } from '../dados/empresa'
import type { DadosEmpresa } from '../dados/empresa'
import { Observaveis } from '../shell/observaveis'
import { erpAuth } from './erpAuth'

let colaboradorId: number | null = null
let pedido: Promise<number | null> | null = null
let geracao = 0
const observaveis = new Observaveis()

/** Starts the one request of this session when no id is held yet; answers the id or null. */
export function carregarColaborador(): Promise<number | null> {
  if (colaboradorId !== null) return Promise.resolve(colaboradorId)
  if (pedido) return pedido
  const minha = geracao
  const este = erpAuth
    .obterColaboradorId()
    .then((id) => {
      if (minha === geracao && id !== null) colaboradorId = id
      return minha === geracao ? colaboradorId : null
    })
    .catch(() => null)
    .finally(() => {
      if (minha === geracao) {
        pedido = null
        observaveis.notificar()
      }
    })
  pedido = este
  observaveis.notificar()
  return este
}

/** Forgets the id (logout). */
export function esquecerColaborador(): void {
  geracao += 1
  colaboradorId = null
  pedido = null
  observaveis.notificar()
}

export function colaboradorAtual(): number | null {
  return colaboradorId
}

export interface Colaborador {
  user: { colaboradorId: number | null; empresa: DadosEmpresa | null }
  carregandoColaborador: boolean
}

const estadoDoModulo = () => `${colaboradorId}|${pedido ? 1 : 0}`

export function useColaborador(): Colaborador {
  useSyncExternalStore((fn) => observaveis.subscribe(fn), estadoDoModulo)
  const empresa = useSyncExternalStore((fn) => empresaStore.subscribe(fn), empresaStore.atual)
  useEffect(() => {
    if (colaboradorId === null && !pedido) void carregarColaborador()
  }, [])
  return { user: { colaboradorId, empresa }, carregandoColaborador: pedido !== null }
}
