// The first-download watcher against the real host and simulator: it downloads while the
// terminal has never confirmed a download, retries 15 s after a failure, and stops when
// switched off.
import { act, cleanup, renderHook } from '@testing-library/react'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { usarDom, ateComAct } from '../../testes/domDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { ddl } from '../ddl'
import { diarioSync } from '../diarioSync'
import { pdvStore } from '../pdv'
import { estadoDdl } from './estadoDdl'
import { reiniciarSync } from './sync'
import { usePrimeiroSync } from './usePrimeiroSync'
import { inserir } from '../../testes/sementeDaVenda'


usarDom()

describe('usePrimeiroSync', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  let token = ''
  const downloads = () => sim.diario.de(`/general/pdv/${token}/download`, 'GET').length

  beforeAll(async () => {
    await ddl.sincronizarEstrutura()
    estadoDdl.marcarDdl(true)
    const pdv = sim.dados.linhas.pdv[0] as Record<string, unknown>
    token = String(pdv.token)
    await inserir('pdv', [pdv])
  })

  beforeEach(async () => {
    reiniciarSync()
    diarioSync.reset()
    await pdvStore.marcarFirstSinc(true)
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
  })
  afterEach(() => {
    cleanup()
    vi.useRealTimers()
  })

  it('baixa enquanto pendente e para quando o primeiro download foi confirmado', async () => {
    const { result } = renderHook(() => usePrimeiroSync(true))
    await ateComAct(() => result.current.baixando)
    expect(result.current).toEqual({ pendente: true, baixando: true })
    await ateComAct(() => !result.current.baixando)
    expect(result.current).toEqual({ pendente: false, baixando: false })
    expect(await pdvStore.precisaPrimeiroSync()).toBe(false)
    await act(() => vi.advanceTimersByTimeAsync(60000))
    expect(downloads()).toBe(1)
  })

  it('pendente desde o primeiro desenho até o download confirmado: o formulário de entrada nunca aparece antes', async () => {
    const vistos: boolean[] = []
    const { result } = renderHook(() => {
      const e = usePrimeiroSync(true)
      vistos.push(e.pendente)
      return e
    })
    await ateComAct(() => result.current.baixando)
    await ateComAct(() => !result.current.baixando)
    expect(result.current.pendente).toBe(false)
    expect(vistos.slice(0, vistos.indexOf(false))).not.toContain(false)
    expect(vistos[0]).toBe(true)
  })

  it('terminal já sincronizado: nada a fazer', async () => {
    await pdvStore.marcarFirstSinc(false)
    const pergunta = vi.spyOn(pdvStore, 'precisaPrimeiroSync')
    const { result } = renderHook(() => usePrimeiroSync(true))
    await ateComAct(() => pergunta.mock.results.length === 1)
    await act(async () => {
      await pergunta.mock.results[0].value
    })
    expect(result.current).toEqual({ pendente: false, baixando: false })
    await act(() => vi.advanceTimersByTimeAsync(60000))
    expect(pergunta).toHaveBeenCalledTimes(1)
    expect(downloads()).toBe(0)
    pergunta.mockRestore()
  })

  it('falha: anota nova tentativa, tenta de novo em 15 s; desligar cancela', async () => {
    sim.controles.injetar({ caminho: `/general/pdv/${token}/confirm-download`, status: 500, corpo: {} })
    const { result, rerender } = renderHook(({ ativo }) => usePrimeiroSync(ativo), { initialProps: { ativo: true } })
    await ateComAct(() => downloads() === 1 && !result.current.baixando)
    expect(result.current).toEqual({ pendente: true, baixando: false })
    expect(diarioSync.snapshot().at(-1)).toEqual({ chave: 'db.novaTentativa', tipo: 'passo' })
    await act(() => vi.advanceTimersByTimeAsync(14999))
    expect(downloads()).toBe(1)
    sim.controles.injetar({ caminho: `/general/pdv/${token}/confirm-download`, status: 500, corpo: {} })
    await act(() => vi.advanceTimersByTimeAsync(1))
    await ateComAct(() => downloads() === 2 && !result.current.baixando)
    rerender({ ativo: false })
    await act(() => vi.advanceTimersByTimeAsync(60000))
    expect(downloads()).toBe(2)
    expect(await pdvStore.precisaPrimeiroSync()).toBe(true)
  })
})
