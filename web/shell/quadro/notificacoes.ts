// The bell's and the home preview's view of the notifications store. The store itself
// (the back office's notices, reloaded when the socket announces one) registers here
// with `definirNotificacaoStore`; until one does, the view is empty and not loading,
// so the bell stays hidden and the preview reads "nothing here".
import { useEffect, useSyncExternalStore } from 'react'
import { useAuth } from '../../seguranca/useAuth'

export interface NotificacaoDoStore {
  id: number | string
  tipo?: string | null
  grupo?: string | null
  n_grupo?: string | null
  assunto?: string | null
  mensagem?: string | null
  datacriacao?: string | null
  lida?: boolean | null
}

export interface EstadoNotificacoes {
  itens: NotificacaoDoStore[]
  naoLidas: number
  carregando: boolean
}

export interface NotificacaoStore {
  estado(): EstadoNotificacoes
  observar(fn: () => void): () => void
  recarregar(): Promise<void>
  garantirCarga(): void
  abrir(id: number | string): Promise<unknown>
  limpar(): void
}

const vazio: EstadoNotificacoes = Object.freeze({ itens: [], naoLidas: 0, carregando: false }) as EstadoNotificacoes

const semStore: NotificacaoStore = {
  estado: () => vazio,
  observar: () => () => {},
  recarregar: async () => {},
  garantirCarga: () => {},
  abrir: async () => null,
  limpar: () => {},
}

let store: NotificacaoStore = semStore
let versao = 0
const trocas = new Set<() => void>()

/** The notifications store hands itself in here; a hook already showing follows the new one. */
export function definirNotificacaoStore(s: NotificacaoStore | null): void {
  store = s ?? semStore
  versao++
  for (const fn of [...trocas]) fn()
}

function observar(fn: () => void): () => void {
  let remover = store.observar(fn)
  const aoTrocar = () => {
    remover()
    remover = store.observar(fn)
    fn()
  }
  trocas.add(aoTrocar)
  return () => {
    trocas.delete(aoTrocar)
    remover()
  }
}

const estado = () => store.estado()
const versaoDoStore = () => versao

/** The text of the bell's count: the number, or "99+" above 99. */
export function contagemDoSino(n: number): string {
  return n > 99 ? '99+' : String(n)
}

/** The store while an operator is signed in (loaded on first use), cleared when nobody is. */
export function useNotificacoes() {
  const conectado = useAuth().isAuthenticated
  const atual = useSyncExternalStore(observar, estado, estado)
  const qual = useSyncExternalStore(observar, versaoDoStore, versaoDoStore)
  useEffect(() => {
    if (conectado) store.garantirCarga()
    else store.limpar()
  }, [conectado, qual])
  return {
    itens: atual.itens,
    naoLidas: atual.naoLidas,
    carregando: atual.carregando,
    recarregar: () => store.recarregar(),
    abrir: (id: number | string) => store.abrir(id),
  }
}
