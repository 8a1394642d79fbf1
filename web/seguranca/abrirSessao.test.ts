// Session start and end against the real host database and the simulator's token service.
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { usarHostDeTeste } from '../testes/hostDeTeste'
import { usarSimulador } from '../testes/simuladorDeTeste'
import { carregarSemente } from '../testes/sementeDaVenda'
import { empresaStore } from '../dados/empresa'
import { pdvStore } from '../dados/pdv'
import { sincronizacao } from '../dados/sincronizacao'
import { obterBanco } from '../dados/sql'
import { lerIni } from '../shell/configIni'
import { dataDoLog } from '../shell/logger'
import { abrirSessao, definirPassosDaSessao, encerrarSessao, passosPadraoDaSessao, type DocumentoLogin } from './abrirSessao'
import { socket } from '../dados/sync/socket'
import { sync } from '../dados/sync/sync'
import { erpAuth } from './erpAuth'
import { localAuth } from './localAuth'
import { sessao } from './sessao'
import { auth } from './useAuth'
import { carregarColaborador, colaboradorAtual } from './useColaborador'

// the page's local storage, as the web view has it
const guardado = new Map<string, string>()
;(globalThis as { localStorage?: unknown }).localStorage = {
  getItem: (k: string) => guardado.get(k) ?? null,
  setItem: (k: string, v: string) => void guardado.set(k, String(v)),
  removeItem: (k: string) => void guardado.delete(k),
}

const host = usarHostDeTeste()
const sim = usarSimulador()
beforeAll(() => carregarSemente())

let eventos: string[]
let socketLigado: boolean
let pedidoDoSocket: Promise<unknown>
let falharNoSync: Error | null

beforeEach(() => {
  eventos = []
  socketLigado = false
  pedidoDoSocket = Promise.resolve()
  falharNoSync = null
  definirPassosDaSessao({
    // as the notifications socket does: every connection clears and asks a fresh token
    conectarNotificacoes: () => {
      eventos.push('conectar')
      socketLigado = true
      erpAuth.limpar()
      pedidoDoSocket = erpAuth.obterToken().catch(() => null)
    },
    ativarSyncDaSessao: () => {
      eventos.push('ativarSync')
      if (falharNoSync) throw falharNoSync
    },
    atualizarLogo: async () => eventos.push('logo'),
    dadosSincronizados: () => false,
    sincronizarTudo: async () => eventos.push('sync'),
    desconectarNotificacoes: () => {
      eventos.push('desconectar')
      socketLigado = false
    },
    limparCaixa: () => eventos.push('caixa'),
    desativarSyncDaSessao: () => eventos.push('desativarSync'),
    limparPreferenciasDeGrade: () => eventos.push('grade'),
    limparConsultas: () => eventos.push('consultas'),
  })
})

const logins = () => sim.diario.documentos().filter((d) => d.tipo === 'login')

function logGeral(): string {
  const arquivo = join(host.base, 'logs', dataDoLog(new Date()), 'geral.log')
  return existsSync(arquivo) ? readFileSync(arquivo, 'utf8') : ''
}

const entrar = async (email: string, senha: string, lembrar = false) =>
  abrirSessao(await localAuth.autenticar(email, senha), email, senha, lembrar)

describe('abrirSessao', () => {
  it('runs its steps in order, loads the stores and queues the login record', async () => {
    const antes = Date.now()
    await entrar('  Demo@Zelvor.dev ', 'demo1234', true)
    expect(eventos).toEqual(['conectar', 'ativarSync', 'logo', 'sync'])
    expect(sessao.obter()).toMatchObject({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 2 })
    expect(empresaStore.atual()?.id).toBe(1)
    expect(pdvStore.atual()?.id).toBe(1)
    // queued and sent: the simulator took it from the outbox
    await vi.waitFor(() => expect(logins()).toHaveLength(1), { timeout: 5000 })
    const [recebido] = logins()
    expect(recebido.usuario_id).toBe(1)
    const doc = recebido.documento as unknown as DocumentoLogin
    expect(Object.keys(doc)).toEqual(['usuario_id', 'schema_info_id', 'origem_login', 'empresa_id', 'datacriacao'])
    expect(doc).toMatchObject({ usuario_id: 1, schema_info_id: 1, origem_login: 'pdv', empresa_id: 1 })
    expect(Date.parse(doc.datacriacao)).toBeGreaterThanOrEqual(antes - 1000)
    expect(doc.datacriacao).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/)
    // the remembered login went to conf.ini, enciphered
    const ini = lerIni(String((await host.bruto('read_conf_ini')).valor))
    expect(ini.get('LOGIN_1_EMAIL')).toBe('demo@zelvor.dev')
    expect(ini.get('LOGIN_1_SENHA')).toMatch(/^enc:v1:/)
    await pedidoDoSocket
  })

  it('an operator without schema_info_id signs in without a login record, replacing the session', async () => {
    await entrar('caixa@zelvor.dev', 'Maçã#2024')
    await sincronizacao.enviarPendentes()
    expect(logins()).toEqual([])
    expect(await sincronizacao.quantidadePendente()).toBe(0)
    expect(eventos[0]).toBe('conectar')
    expect(sessao.obter()?.usuarioId).toBe(2)
    // not remembered this time: forgotten from the file
    const ini = lerIni(String((await host.bruto('read_conf_ini')).valor))
    expect(ini.get('LOGIN_1_EMAIL')).toBe('demo@zelvor.dev')
    expect([...ini.keys()].filter((k) => k.startsWith('LOGIN_') && k.endsWith('_EMAIL'))).toHaveLength(1)
    await pedidoDoSocket
  })

  it('a queueing failure is logged and the sign-in goes on', async () => {
    const db = await obterBanco()
    await db.execute('ALTER TABLE sincronizacao RENAME TO sincronizacao_fora')
    try {
      await entrar('demo@zelvor.dev', 'demo1234')
    } finally {
      await db.execute('ALTER TABLE sincronizacao_fora RENAME TO sincronizacao')
    }
    expect(sessao.obter()?.usuarioId).toBe(1)
    expect(eventos).toContain('ativarSync')
    await pedidoDoSocket
    await vi.waitFor(() => expect(logGeral()).toMatch(/abrirSessao\.login \| .*no such table: sincronizacao/))
  })

  it('a failing step leaves no session, no token and no socket', async () => {
    encerrarSessao()
    falharNoSync = new Error('sync quebrado')
    await expect(entrar('demo@zelvor.dev', 'demo1234')).rejects.toThrow('sync quebrado')
    expect(sessao.obter()).toBeNull()
    expect(socketLigado).toBe(false)
    expect(empresaStore.atual()).toBeNull()
    expect(pdvStore.atual()).toBeNull()
    // the socket's token request was under way when the session closed: its answer is not kept
    expect(await pedidoDoSocket).toEqual(expect.any(String))
    const pedidos = sim.diario.de('/auth/token').length
    expect(pedidos).toBeGreaterThan(0)
    await expect(erpAuth.obterToken()).rejects.toThrow('Sem sessão — faça login novamente.')
    expect(sim.diario.de('/auth/token')).toHaveLength(pedidos)
  })
})

describe('the program’s own steps', () => {
  it('sign-in connects the real-time socket with a fresh token and starts a full sync; logout closes it', async () => {
    passosPadraoDaSessao()
    try {
      encerrarSessao()
      await entrar('demo@zelvor.dev', 'demo1234')
      await vi.waitFor(() => expect(socket.conectado).toBe(true), { timeout: 10000 })
      // no data sync had completed in this run: the session started one
      await vi.waitFor(() => expect(sync.status().dados.em).not.toBeNull(), { timeout: 15000 })
      encerrarSessao()
      expect(socket.conectado).toBe(false)
      expect(sync.status().dados.em).toBeNull()
      await expect(erpAuth.obterToken()).rejects.toThrow('Sem sessão')
    } finally {
      encerrarSessao()
    }
  })
})

describe('encerrarSessao and logout', () => {
  it('closing forgets the session, the token and the stores and runs every service step', async () => {
    await entrar('demo@zelvor.dev', 'demo1234')
    await pedidoDoSocket
    eventos = []
    encerrarSessao()
    expect(eventos).toEqual(['desconectar', 'caixa', 'desativarSync', 'grade'])
    expect(sessao.obter()).toBeNull()
    expect(empresaStore.atual()).toBeNull()
    expect(pdvStore.atual()).toBeNull()
    await expect(erpAuth.obterToken()).rejects.toThrow('Sem sessão')
  })

  it('logout removes the marker, the collaborator id and the screens’ cache', async () => {
    let avisos = 0
    const sair = auth.subscribe(() => avisos++)
    expect(auth.marca()).toBeNull()
    await entrar('demo@zelvor.dev', 'demo1234')
    auth.login('demo@zelvor.dev', 'Demo')
    expect(auth.marca()).toEqual({ name: 'Demo', user: 'demo@zelvor.dev' })
    expect(auth.marca()).toBe(auth.marca())
    expect(JSON.parse(localStorage.getItem('zelvor.auth')!)).toEqual({ name: 'Demo', user: 'demo@zelvor.dev' })
    expect(await carregarColaborador()).toBe(101)
    eventos = []
    auth.logout()
    sair()
    expect(avisos).toBe(2)
    expect(auth.marca()).toBeNull()
    expect(localStorage.getItem('zelvor.auth')).toBeNull()
    expect(colaboradorAtual()).toBeNull()
    expect(eventos).toContain('consultas')
    expect(sessao.obter()).toBeNull()
  })

  it('a collaborator answer that arrives after logout is dropped', async () => {
    await entrar('demo@zelvor.dev', 'demo1234')
    await pedidoDoSocket
    erpAuth.limpar()
    sim.controles.injetar({ caminho: '/auth/token', atrasoMs: 300 })
    const pedido = carregarColaborador()
    auth.logout()
    expect(await pedido).toBeNull()
    expect(colaboradorAtual()).toBeNull()
  })

  it('an unreadable marker counts as signed out', () => {
    localStorage.setItem('zelvor.auth', '{quebrado')
    expect(localAuth.getSession()).toBeNull()
    localStorage.removeItem('zelvor.auth')
  })
})
