// Opening and closing a session: everything that belongs to a signed-in terminal starts
// here in a fixed order and is undone at logout. The sync engine, the socket and the logo
// are called directly; services that sit above the session (notifications, the cash
// register, the grid preferences, the screens' cache) hand their steps in through
// `definirPassosDaSessao`, which also replaces a default step.
import { empresaStore } from '../dados/empresa'
import { pdvStore } from '../dados/pdv'
import { sincronizacao } from '../dados/sincronizacao'
import { ativarSyncDaSessao, desativarSyncDaSessao, logo, socket, sync } from '../dados/sync'
import { textoDoErro } from '../dados/sql'
import { config } from '../shell/config'
import { logger } from '../shell/logger'
import { balancaStore } from '../venda/balanca'
import { erpAuth } from './erpAuth'
import type { UsuarioAutenticado } from './localAuth'
import { sessao } from './sessao'

/** What other services do at session start and end. */
export interface PassosDaSessao {
  /** Connects the notifications socket (each connection clears and renews the token). Not awaited. */
  conectarNotificacoes(): void
  /** The data-change listener, the sync interval and the logo refresh after each data sync. */
  ativarSyncDaSessao(): void
  /** Refreshes the company logo. Not awaited. */
  atualizarLogo(): Promise<unknown>
  /** Whether a data sync has completed in this run. */
  dadosSincronizados(): boolean
  /** Starts a full sync. Not awaited; its failure is ignored here. */
  sincronizarTudo(): Promise<unknown>
  /** Disconnects the socket and clears the notifications service and store. */
  desconectarNotificacoes(): void
  /** Forgets the cash-register state. */
  limparCaixa(): void
  /** Removes the data-change listener and the logo observer and clears the sync engine. */
  desativarSyncDaSessao(): void
  /** Forgets the cached grid preferences. */
  limparPreferenciasDeGrade(): void
  /** Forgets the screens' query cache (on logout). */
  limparConsultas(): void
}

export interface DocumentoLogin {
  usuario_id: number
  schema_info_id: number
  origem_login: 'pdv'
  empresa_id: number | null
  datacriacao: string
}

// Every connection of the socket clears the token cache and asks a new token.
const provedorDoSocket = async (): Promise<string> => {
  erpAuth.limpar()
  return erpAuth.obterToken()
}

const padroes: Partial<PassosDaSessao> = {
  conectarNotificacoes: () => socket.conectar(provedorDoSocket),
  ativarSyncDaSessao,
  atualizarLogo: () => logo.atualizar(),
  dadosSincronizados: () => sync.status().dados.em !== null && sync.status().dados.em !== undefined,
  sincronizarTudo: () => sync.agora('tudo'),
  desconectarNotificacoes: () => socket.desconectar(),
  // the data-change listener and logo observer go, the socket closes, sync and outbox start over
  desativarSyncDaSessao,
}

const passos: Partial<PassosDaSessao> = { ...padroes }

/** Each service hands in its steps once, when its module loads. */
export function definirPassosDaSessao(novos: Partial<PassosDaSessao>): void {
  Object.assign(passos, novos)
}

/** For tests: back to the program's own steps. */
export function passosPadraoDaSessao(): void {
  for (const k of Object.keys(passos) as (keyof PassosDaSessao)[]) delete passos[k]
  Object.assign(passos, padroes)
}

export function passoDaSessao<K extends keyof PassosDaSessao>(nome: K): PassosDaSessao[K] | undefined {
  return passos[nome]
}

export function documentoLogin(usuario: UsuarioAutenticado, instante: Date): DocumentoLogin {
  return {
    usuario_id: usuario.usuarioId,
    schema_info_id: usuario.schemaInfoId as number,
    origem_login: 'pdv',
    empresa_id: usuario.empresaId,
    datacriacao: instante.toISOString(),
  }
}

function semEsperar(contexto: string, tarefa: (() => Promise<unknown>) | undefined): void {
  if (!tarefa) return
  try {
    tarefa().catch((e) => void logger.general(contexto, textoDoErro(e)))
  } catch (e) {
    void logger.general(contexto, textoDoErro(e))
  }
}

export async function abrirSessao(usuario: UsuarioAutenticado, email: string, senha: string, lembrar: boolean): Promise<void> {
  const instante = new Date()
  sessao.definir({
    email: String(email ?? '').trim().toLowerCase(),
    senha,
    usuarioId: usuario.usuarioId,
    empresaId: usuario.empresaId,
    nome: usuario.nome,
    nivelId: usuario.nivelId,
    nivelNome: usuario.nivelNome,
    idioma: usuario.idioma,
    avatarUrl: usuario.avatarUrl,
  })
  try {
    await empresaStore.carregar()
    await pdvStore.carregar()
    erpAuth.limpar()
    await config.salvarLogin(email, senha, lembrar)
    if (usuario.schemaInfoId !== null && usuario.schemaInfoId !== undefined) {
      try {
        await sincronizacao.enfileirar('login', usuario.usuarioId, documentoLogin(usuario, instante))
      } catch (e) {
        void logger.general('abrirSessao.login', textoDoErro(e))
      }
    }
    passos.conectarNotificacoes?.()
    passos.ativarSyncDaSessao?.()
    erpAuth.renovarEmSegundoPlano()
    semEsperar('abrirSessao.logo', passos.atualizarLogo)
    if (passos.dadosSincronizados && !passos.dadosSincronizados()) semEsperar('abrirSessao.sync', passos.sincronizarTudo)
  } catch (e) {
    // a half-opened session would keep a token, a socket and an interval for nobody
    encerrarSessao()
    throw e
  }
}

function passo(contexto: string, fn: (() => void) | undefined): void {
  if (!fn) return
  try {
    fn()
  } catch (e) {
    void logger.general('encerrarSessao.' + contexto, textoDoErro(e))
  }
}

export function encerrarSessao(): void {
  sessao.limpar()
  erpAuth.limpar()
  passo('notificacoes', passos.desconectarNotificacoes)
  passo('caixa', passos.limparCaixa)
  passo('sync', passos.desativarSyncDaSessao)
  passo('empresa', () => empresaStore.limpar())
  passo('pdv', () => pdvStore.limpar())
  passo('filtros', () => config.historicoItens.limpar())
  passo('grade', passos.limparPreferenciasDeGrade)
  passo('balanca', () => balancaStore.limpar())
}
