// The real-time socket against the simulator's socket.io server and the real host: events
// reaching the sync engine, a server-side drop recovered with a new token, the
// recovery delays, and the network coming back waking everything once.
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { definirFonteDaSessao, erpAuth } from '../../seguranca/erpAuth'
import { dataDoLog } from '../../shell/logger'
import { usarDom } from '../../testes/domDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { ddl } from '../ddl'
import { atrasoReconexao } from '../retentativa'
import { reiniciarSincronizacao, sincronizacao } from '../sincronizacao'
import { obterBanco } from '../sql'
import { estadoDdl } from './estadoDdl'
import { ativarSyncDaSessao, desativarSyncDaSessao, ouvirRede } from './sessao'
import { reiniciarSocket, resumoPayload, socket } from './socket'
import { reiniciarSync, sync } from './sync'
import { inserir } from '../../testes/sementeDaVenda'
import { ate } from '../../testes/espera'

describe('regras puras do socket', () => {
  it.each([
    [undefined, 'sem payload'],
    [null, 'sem payload'],
    [[1, 2, 3], 'array(3)'],
    ['x', 'string'],
    [7, 'number'],
    [{}, 'objeto vazio'],
    [{ dados: true, imagem: false, tabela: 'produtos', lista: [1] }, 'campos: dados=true, imagem=false, tabela=produtos, lista'],
    [{ alvo: 'a'.repeat(80), em: 12, outro: 'x' }, `campos: alvo=${'a'.repeat(60)}, em=12, outro`],
    [{ tabela: { nome: 'x' } }, 'campos: tabela'],
  ])('resumo de %o', (carga, texto) => expect(resumoPayload(carga)).toBe(texto))

  it('esperas de reconexão: 1, 2, 4, 8, 16 s, depois as faixas', () => {
    expect(Array.from({ length: 13 }, (_, n) => atrasoReconexao(n) / 1000)).toEqual([1, 2, 4, 8, 16, 30, 60, 60, 60, 60, 60, 300, 300])
  })
})


usarDom()

describe('socket com o simulador', () => {
  const host = usarHostDeTeste()
  const sim = usarSimulador()
  let token = ''
  let pedidosDeToken = 0
  const provedor = async () => {
    pedidosDeToken += 1
    erpAuth.limpar()
    return erpAuth.obterToken()
  }
  const pedidos = (acao: string) => sim.diario.de(`/general/pdv/${token}/${acao}`).length
  const log = () => readFileSync(join(host.base, 'logs', dataDoLog(new Date()), 'geral.log'), 'utf8')

  beforeAll(async () => {
    await ddl.sincronizarEstrutura()
    estadoDdl.marcarDdl(true)
    const pdv = sim.dados.linhas.pdv[0] as Record<string, unknown>
    token = String(pdv.token)
    await inserir('pdv', [pdv])
    definirFonteDaSessao(() => ({ email: 'demo@zelvor.dev', senha: 'demo1234' }))
  })

  beforeEach(() => {
    pedidosDeToken = 0
    reiniciarSync()
    reiniciarSincronizacao()
  })

  afterEach(() => {
    vi.useRealTimers()
    desativarSyncDaSessao()
    reiniciarSocket()
  })

  it('conecta com token novo, roda tudo ao conectar, e pdv_sync roda o escopo do evento', async () => {
    ativarSyncDaSessao()
    socket.conectar(provedor)
    await ate(() => socket.conectado)
    expect(sim.controleTempoReal.conexoes().map((c) => c.aceita)).toEqual([true])
    await ate(() => pedidos('download-img') === 1 && !sync.emAndamento)
    expect(pedidos('download')).toBe(1)

    sim.controleTempoReal.emitir('pdv_sync', { imagem: true })
    await ate(() => pedidos('download-img') === 2 && !sync.emAndamento)
    expect(pedidos('download')).toBe(1)

    // A seeded record changed on the back office: announced, and the terminal fetches it.
    sim.alterar('produtos', { id: 2, descricao: 'Queijo minas frescal' })
    await ate(() => pedidos('download') === 2 && !sync.emAndamento)
    expect(pedidos('download-img')).toBe(2)
    const db = await obterBanco()
    expect(await db.select('SELECT descricao FROM produtos WHERE id = 2')).toEqual([{ descricao: 'Queijo minas frescal' }])
    await ate(() => log().includes('socket/evento | pdv_sync — campos: dados=true, tabela=produtos'))
    expect(log()).toMatch(/socket\/conectado \| tempo real ligado \(id=\S+, transporte=websocket\)/)
  })

  it('ouvintes sobrevivem às reconexões; a queda pelo servidor reconecta com token novo', async () => {
    const recebidas: unknown[] = []
    const tirar = socket.ouvir('notificacao_nova', (n) => recebidas.push(n))
    socket.conectar(provedor)
    await ate(() => socket.conectado)
    const avisos = vi.fn()
    const tirarObs = socket.observarConexao(avisos)
    sim.controleTempoReal.derrubar()
    await ate(() => !socket.conectado)
    await ate(() => socket.conectado)
    expect(pedidosDeToken).toBe(2)
    expect(sim.controleTempoReal.conexoes().filter((c) => c.aceita)).toHaveLength(2)
    expect(avisos.mock.calls.length).toBeGreaterThanOrEqual(2)
    sim.controleTempoReal.emitir('notificacao_nova', { id: 5 })
    await ate(() => recebidas.length === 1)
    expect(recebidas).toEqual([{ id: 5 }])
    await ate(() => log().includes('socket/queda | desconectado (io server disconnect). Reconectando.'))
    await ate(() => /socket\/voltou \| tempo real restabelecido após \d+s/.test(log()))
    tirar()
    sim.controleTempoReal.emitir('notificacao_nova', { id: 6 })
    await new Promise((ok) => setTimeout(ok, 150))
    expect(recebidas).toEqual([{ id: 5 }])
    tirarObs()
  })

  it('servidor recusando: recupera pelas esperas e conecta quando volta a aceitar', async () => {
    sim.controleTempoReal.recusarPor(1500)
    socket.conectar(provedor)
    await ate(() => socket.conectado, 45000)
    const recusas = sim.controleTempoReal.conexoes().filter((c) => !c.aceita).length
    expect(recusas).toBeGreaterThanOrEqual(1)
    expect(pedidosDeToken).toBe(recusas + 1)
    expect(log()).toContain('socket/queda | sem tempo real — Tempo real indisponível.. Renovando credencial.')
  })

  it('sem token possível: esperas 1, 2, 4, 8, 16, 30, 60×5, 300 s e o aviso na 11.ª falha', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    let tentativas = 0
    socket.conectar(async () => {
      tentativas += 1
      throw new Error('Sem sessão — faça login novamente.')
    })
    await ate(() => tentativas === 1)
    for (const [i, s] of [1, 2, 4, 8, 16, 30, 60, 60, 60, 60, 60, 300].entries()) {
      await vi.advanceTimersByTimeAsync(s * 1000 - 1)
      expect([i, tentativas]).toEqual([i, i + 1])
      await vi.advanceTimersByTimeAsync(1)
      await ate(() => tentativas === i + 2)
    }
    // The failures come within milliseconds of each other here, and each log line is its own
    // call to the host: the eleventh's line can be written before the second's.
    const renovacoes = () => log().split('socket/renovar | Sem sessão').length - 1
    await ate(() => log().includes('socket/semTempoReal | 11 tentativas seguidas sem sucesso — seguindo a cada 5 min.') && renovacoes() >= 2)
    // The failure text goes to the log for the first two failures only.
    expect(renovacoes()).toBe(2)
    socket.desconectar()
    await vi.advanceTimersByTimeAsync(600000)
    expect(tentativas).toBe(13)
  })

  it('a rede voltando acorda socket, ciclo, fila e token uma vez só, mesmo com o ouvinte instalado duas vezes', async () => {
    ouvirRede()
    ouvirRede()
    socket.conectar(provedor)
    await ate(() => socket.conectado)
    socket.desconectar()
    const db = await obterBanco()
    await db.execute('DELETE FROM sincronizacao')
    await executarVenda()
    const antesToken = pedidosDeToken
    const renovar = vi.spyOn(erpAuth, 'renovarEmSegundoPlano')
    const despachar = vi.spyOn(sincronizacao, 'despachar')

    window.dispatchEvent(new window.Event('online'))
    await ate(() => socket.conectado)
    await ate(() => pedidos('download') === 1 && pedidos('download-img') === 1 && !sync.emAndamento)
    await ate(() => sim.diario.documentos().length === 1)
    await new Promise((ok) => setTimeout(ok, 300))
    expect(pedidosDeToken).toBe(antesToken + 1)
    expect(pedidos('download')).toBe(1)
    expect(sim.diario.de(`/general/pdv/${token}/upload/v2`)).toHaveLength(1)
    expect(renovar).toHaveBeenCalledTimes(1)
    expect(despachar).toHaveBeenCalledTimes(1)
    await ate(() => log().includes('rede/voltou'))
    expect(log().split('rede/voltou | o SO avisou que a rede voltou — tentando agora').length - 1).toBe(1)
  })

  async function executarVenda(): Promise<void> {
    const { executarEmTransacao } = await import('../sql')
    await executarEmTransacao((tx) => sincronizacao.enfileirar('venda', 1, { pdv_uuid: 'rede-voltou' }, tx))
  }
})
