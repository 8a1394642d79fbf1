// What a signed-in session adds to the background sync: cycles on the back office's
// announcements, the 15-minute cycle, and the logo refresh after each new data sync;
// and the network listener that wakes everything when the operating system says the
// network is back.
import { erpAuth } from '../../seguranca/erpAuth'
import { logger } from '../../shell/logger'
import { sincronizacao } from '../sincronizacao'
import { textoDoErro } from '../sql'
import { logo } from './logo'
import { socket } from './socket'
import { escopoDoEvento, sync } from './sync'

let tirarPdvSync: (() => void) | null = null
let tirarObservadorDados: (() => void) | null = null

export function ativarSyncDaSessao(): void {
  tirarPdvSync?.()
  tirarPdvSync = sync.ouvirSocket('pdv_sync', escopoDoEvento)
  sync.iniciarIntervalo()
  tirarObservadorDados?.()
  let ultimo = sync.status().dados.em ?? 0
  tirarObservadorDados = sync.observar(() => {
    const em = sync.status().dados.em ?? 0
    if (em === ultimo) return
    ultimo = em
    logo.atualizar().catch((e) => void logger.general('logo.atualizar', textoDoErro(e, String(e))))
  })
}

/** Logout: the session's registrations go, the socket closes, and the state starts over. */
export function desativarSyncDaSessao(): void {
  tirarPdvSync?.()
  tirarPdvSync = null
  tirarObservadorDados?.()
  tirarObservadorDados = null
  socket.desconectar()
  sync.limpar()
  sincronizacao.limpar()
}

let redeOuvida = false

export function ouvirRede(): void {
  if (redeOuvida || typeof window === 'undefined' || typeof window.addEventListener !== 'function') return
  redeOuvida = true
  window.addEventListener('online', () => {
    void logger.general('rede/voltou', 'o SO avisou que a rede voltou — tentando agora')
    socket.acordar()
    sync.agora('tudo').catch(() => {})
    sincronizacao.despachar()
    erpAuth.renovarEmSegundoPlano()
  })
}
