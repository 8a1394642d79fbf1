// The five newest notices and the unread count behind the frame's bell and the home
// preview: loaded on first use after sign-in, reloaded whenever the socket announces a
// new notice or one is opened, emptied at sign-out.
import { definirPassosDaSessao } from '../../seguranca/abrirSessao'
import { logger } from '../logger'
import { Observaveis } from '../observaveis'
import { definirNotificacaoStore, type EstadoNotificacoes, type NotificacaoStore } from '../quadro/notificacoes'
import { notificacaoService, type Notificacao } from './notificacaoService'

const inicial = (): EstadoNotificacoes => ({ itens: [], naoLidas: 0, carregando: true })

let atual: EstadoNotificacoes = inicial()
let carregado = false
let tirarSocket: (() => void) | null = null
// A reload that began before a `limpar` must not bring the previous operator's notices back.
let geracao = 0
const observaveis = new Observaveis((e) => void logger.general('notificacoes/observador', String(e)))

function mudar(novo: EstadoNotificacoes): void {
  atual = novo
  observaveis.notificar()
}

export const notificacaoStore: NotificacaoStore & { abrir(id: number | string): Promise<Notificacao | null> } = {
  estado: () => atual,

  observar: (fn) => observaveis.subscribe(fn),

  async recarregar() {
    const g = geracao
    const [pagina, naoLidas] = await Promise.all([notificacaoService.listar({ limite: 5 }), notificacaoService.naoLidas()])
    if (g !== geracao) return
    mudar({ itens: pagina.itens.slice(0, 5), naoLidas, carregando: false })
  },

  garantirCarga() {
    if (carregado) return
    carregado = true
    notificacaoStore.recarregar().catch(() => {
      if (atual.carregando) mudar({ ...atual, carregando: false })
    })
    tirarSocket = notificacaoService.aoChegar(() => void notificacaoStore.recarregar().catch(() => {}))
  },

  async abrir(id) {
    const n = await notificacaoService.abrir(id)
    await notificacaoStore.recarregar()
    return n
  },

  limpar() {
    geracao++
    tirarSocket?.()
    tirarSocket = null
    carregado = false
    mudar(inicial())
  },
}

definirNotificacaoStore(notificacaoStore)
definirPassosDaSessao({
  conectarNotificacoes: () => notificacaoService.conectar(),
  desconectarNotificacoes: () => {
    notificacaoService.desconectar()
    notificacaoService.limpar()
    notificacaoStore.limpar()
  },
})
