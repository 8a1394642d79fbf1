// The sync engine against the real host and simulator: scopes merged while a cycle runs,
// the data part never skipping the pictures, retry tiers, the boot's own cycle, and the
// generation that silences a cycle begun before `limpar`.
import { readFileSync, existsSync } from 'node:fs'
import { join } from 'node:path'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { dataDoLog } from '../../shell/logger'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { ddl } from '../ddl'
import { obterBanco } from '../sql'
import { estadoDdl } from './estadoDdl'
import { escopoDoEvento, reiniciarSync, sync } from './sync'
import { inserir } from '../../testes/sementeDaVenda'
import { ate } from '../../testes/espera'

describe('escopo do pdv_sync', () => {
  it.each([
    [{ imagem: true, dados: true }, 'tudo'],
    [{ imagem: true }, 'imagens'],
    [{ imagem: true, dados: false }, 'imagens'],
    [{ dados: true }, 'dados'],
    [{}, 'dados'],
    [undefined, 'dados'],
    ['texto', 'dados'],
    [{ imagem: 'true' }, 'dados'],
  ])('%o → %s', (carga, escopo) => expect(escopoDoEvento(carga)).toBe(escopo))
})


describe('sync com o host e o simulador', () => {
  const host = usarHostDeTeste()
  const sim = usarSimulador()
  let token = ''
  const pedidos = (acao: string) => sim.diario.de(`/general/pdv/${token}/${acao}`, 'GET').length

  beforeAll(async () => {
    await ddl.sincronizarEstrutura()
    estadoDdl.marcarDdl(true)
    const pdv = sim.dados.linhas.pdv[0] as Record<string, unknown>
    token = String(pdv.token)
    await inserir('pdv', [pdv])
  })

  beforeEach(async () => {
    reiniciarSync()
    const db = await obterBanco()
    await db.execute('UPDATE pdv SET token = $1', [token])
  })

  afterEach(() => {
    reiniciarSync()
    vi.useRealTimers()
  })

  it('dados e depois imagens pedidos durante um ciclo viram um só ciclo tudo', async () => {
    sim.controles.injetar({ caminho: `/general/pdv/${token}/download`, atrasoMs: 300 })
    const primeiro = sync.agora('dados')
    await ate(() => pedidos('download') === 1)
    expect(sync.emAndamento).toBe(true)
    await sync.agora('dados')
    await sync.agora('imagens')
    await primeiro
    await ate(() => !sync.emAndamento && pedidos('download-img') === 1)
    expect(pedidos('download')).toBe(2)
    expect(sync.status().dados.estado).toBe('ok')
    expect(sync.status().imagens).toMatchObject({ estado: 'ok', progresso: null })
  })

  it('três pedidos de dados durante um ciclo dão um só ciclo de dados a mais', async () => {
    sim.controles.injetar({ caminho: `/general/pdv/${token}/download`, atrasoMs: 300 })
    const primeiro = sync.agora('dados')
    await ate(() => pedidos('download') === 1)
    for (let i = 0; i < 3; i++) await sync.agora('dados')
    await primeiro
    await ate(() => !sync.emAndamento && pedidos('download') === 2)
    await new Promise((ok) => setTimeout(ok, 200))
    expect(pedidos('download')).toBe(2)
    expect(pedidos('download-img')).toBe(0)
  })

  it('falha dos dados não pula as imagens, fica em erro e tenta tudo de novo em 30 s', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    sim.controles.injetar({ caminho: `/general/pdv/${token}/download`, status: 500, corpo: { error: 'fora do ar' } })
    await sync.agora('tudo')
    expect(sync.status().dados).toEqual({ estado: 'erro', em: null })
    expect(sync.status().imagens.estado).toBe('ok')
    expect(pedidos('download-img')).toBe(1)
    await vi.advanceTimersByTimeAsync(29999)
    expect(pedidos('download')).toBe(1)
    await vi.advanceTimersByTimeAsync(1)
    await ate(() => pedidos('download') === 2 && !sync.emAndamento)
    await ate(() => sync.status().dados.estado === 'ok')
    const log = join(host.base, 'logs', dataDoLog(new Date()), 'geral.log')
    await ate(() => existsSync(log) && readFileSync(log, 'utf8').includes('sync/dados | download: HTTP 500 — fora do ar'))
  })

  it('imagens com falhas ficam em erro sem progresso e agendam nova tentativa', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    const produtos = sim.dados.imagens.length
    sim.dados.imagens.push({ produto_id: 0, filename: 'x.jpg', sequencia: 1 }, { produto_id: -4, filename: 'y.jpg' })
    try {
      await sync.agora('imagens')
      expect(sync.status().imagens).toEqual({ estado: 'erro', em: null })
      expect(sim.diario.de(`/general/pdv/${token}/confirm-download-img`)).toHaveLength(0)
      await vi.advanceTimersByTimeAsync(30000)
      await ate(() => pedidos('download-img') === 2 && !sync.emAndamento)
    } finally {
      sim.dados.imagens.length = produtos
    }
  })

  it('sem token: falhas seguidas esperam 30 s cinco vezes, 60 s cinco vezes, depois 5 min', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    const db = await obterBanco()
    await db.execute('UPDATE pdv SET token = NULL')
    let ciclos = 0
    const tirar = sync.observar(() => {
      if (sync.status().dados.estado === 'rodando') ciclos += 1
    })
    await sync.agora('tudo')
    expect(sync.status()).toEqual({ dados: { estado: 'erro', em: null }, imagens: { estado: 'erro', em: null, progresso: null } })
    const esperas = [30, 30, 30, 30, 30, 60, 60, 60, 60, 60, 300]
    for (const [i, s] of esperas.entries()) {
      await vi.advanceTimersByTimeAsync(s * 1000 - 1)
      expect([i, ciclos]).toEqual([i, i + 1])
      await vi.advanceTimersByTimeAsync(1)
      await ate(() => ciclos === i + 2 && !sync.emAndamento)
    }
    tirar()
  })

  it('noBoot: só dados, sem pendentes nem retentativa; com ciclo rodando só registra', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    sim.controles.injetar({ caminho: `/general/pdv/${token}/download`, status: 500, corpo: { error: 'x' } })
    await expect(sync.noBoot(true)).rejects.toThrow('download: HTTP 500 — x')
    sim.controles.injetar({ caminho: `/general/pdv/${token}/download`, status: 500, corpo: { error: 'x' } })
    await expect(sync.noBoot(false)).resolves.toBeUndefined()
    expect(sync.status().dados.estado).toBe('erro')
    await vi.advanceTimersByTimeAsync(600000)
    expect(pedidos('download')).toBe(2)

    vi.useRealTimers()
    sim.controles.injetar({ caminho: `/general/pdv/${token}/download`, atrasoMs: 300 })
    const ciclo = sync.agora('dados')
    await ate(() => pedidos('download') === 3)
    await expect(sync.noBoot(true)).resolves.toBeUndefined()
    await ciclo
    expect(pedidos('download')).toBe(3)
    const log = join(host.base, 'logs', dataDoLog(new Date()), 'geral.log')
    await ate(() => readFileSync(log, 'utf8').includes('sync/dados | ciclo já em andamento — o boot não abre outro'))
    await sync.noBoot(true)
    expect(sync.status().dados).toMatchObject({ estado: 'ok', em: expect.any(Number) })
    expect(pedidos('download-img')).toBe(0)
  })

  it('limpar durante um ciclo: o ciclo termina sem mudar o estado, sem pendente nem retentativa', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    sim.controles.injetar({ caminho: `/general/pdv/${token}/download`, status: 500, corpo: { error: 'x' } })
    const avisos = vi.fn()
    const tirar = sync.observar(avisos)
    const ciclo = sync.agora('tudo')
    await ate(() => pedidos('download') === 1)
    await sync.agora('imagens')
    sync.limpar()
    await ciclo
    expect(sync.status()).toEqual({ dados: { estado: 'parado', em: null }, imagens: { estado: 'parado', em: null } })
    await vi.advanceTimersByTimeAsync(600000)
    expect(pedidos('download')).toBe(1)
    expect(pedidos('download-img')).toBeLessThanOrEqual(1)
    tirar()
  })
})
