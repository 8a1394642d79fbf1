// The access poll's rhythm with fake timers, against the real host and simulator: the
// 5 s start, the phases, the 1.5 s result, the next round 5 s later, and nothing after
// the poll is switched off.
import { act, cleanup, render, renderHook } from '@testing-library/react'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { iniciarTraducoes } from '../../shell/i18n'
import { usarDom, ateComAct } from '../../testes/domDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { ddl } from '../ddl'
import { obterBanco } from '../sql'
import { FaixaAcesso } from './FaixaAcesso'
import { useDownloadAcesso, type EstadoFaixaAcesso } from './useDownloadAcesso'
import { inserir } from '../../testes/sementeDaVenda'


usarDom()

describe('useDownloadAcesso', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  let token = ''

  beforeAll(async () => {
    await ddl.sincronizarEstrutura()
    const pdv = sim.dados.linhas.pdv[0] as Record<string, unknown>
    token = String(pdv.token)
    await inserir('pdv', [pdv])
  })

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
  })
  afterEach(() => {
    cleanup()
    vi.useRealTimers()
  })

  const avancar = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms))

  it('espera 5 s, prepara, consulta, mostra o resultado 1,5 s e volta 5 s depois', async () => {
    const concluiu = vi.fn()
    const { result } = renderHook(() => useDownloadAcesso(true, concluiu))
    await avancar(4999)
    expect(result.current.visivel).toBe(false)
    await avancar(1)
    expect(result.current).toEqual({ visivel: true, fase: 'preparando', registros: 0 })
    await avancar(500)
    expect(result.current.fase).toBe('consultando')
    await ateComAct(() => result.current.fase === 'executou')
    expect(result.current.registros).toBeGreaterThan(0)
    await ateComAct(() => concluiu.mock.calls.length === 1)
    await avancar(1499)
    expect(result.current.visivel).toBe(true)
    await avancar(1)
    expect(result.current.visivel).toBe(false)

    sim.controles.injetar({ caminho: `/general/pdv/${token}/download-acesso`, status: 500, corpo: {} })
    await avancar(5000)
    expect(result.current.fase).toBe('preparando')
    await avancar(500)
    await ateComAct(() => result.current.fase === 'semConexao')
    await ateComAct(() => concluiu.mock.calls.length === 2)
    await avancar(1500)
    await avancar(5000)
    await avancar(500)
    await ateComAct(() => result.current.fase === 'semNovidade')
  })

  it('sem token mostra sem novidade; desligar esconde e descarta o que chega depois', async () => {
    const db = await obterBanco()
    await db.execute('UPDATE pdv SET token = NULL')
    const { result, rerender } = renderHook(({ ativo }) => useDownloadAcesso(ativo, undefined), { initialProps: { ativo: true } })
    await avancar(5500)
    await ateComAct(() => result.current.fase === 'semNovidade')
    await db.execute('UPDATE pdv SET token = $1', [token])

    sim.controles.injetar({ caminho: `/general/pdv/${token}/download-acesso`, atrasoMs: 300 })
    await avancar(1500 + 5000 + 500)
    expect(result.current.fase).toBe('consultando')
    const pedidos = () => sim.diario.de(`/general/pdv/${token}/download-acesso`)
    await ateComAct(() => pedidos().length === 1)
    rerender({ ativo: false })
    expect(result.current.visivel).toBe(false)
    await avancar(300) // the simulator runs in this process: its stall waits on the fake clock
    await ateComAct(() => pedidos()[0].status !== null)
    await act(() => new Promise<void>((ok) => setImmediate(ok)))
    expect(result.current.visivel).toBe(false)
    await avancar(60000)
    expect(result.current.visivel).toBe(false)
    expect(pedidos()).toHaveLength(1)
  })
})

describe('FaixaAcesso', () => {
  beforeAll(() => {
    iniciarTraducoes()
  })
  afterEach(cleanup)

  it.each([
    [{ visivel: false, fase: 'consultando', registros: 0 }, '', null],
    [{ visivel: true, fase: 'preparando', registros: 0 }, 'Preparando para checar o servidor…', 'animate-spin'],
    [{ visivel: true, fase: 'consultando', registros: 0 }, 'Consultando o servidor…', 'animate-spin'],
    [{ visivel: true, fase: 'executou', registros: 3 }, 'Atualização recebida (3 registros)', 'lucide-check'],
    [{ visivel: true, fase: 'semNovidade', registros: 0 }, 'Nenhuma atualização', 'lucide-check'],
    [{ visivel: true, fase: 'semConexao', registros: 0 }, 'Sem conexão — nova tentativa em 5s', 'lucide-triangle-alert'],
  ] as [EstadoFaixaAcesso, string, string | null][])('%o', (estado, texto, icone) => {
    const { getByTestId } = render(<FaixaAcesso estado={estado} />)
    const faixa = getByTestId('faixa-acesso')
    expect(faixa.textContent).toBe(texto)
    expect(faixa.className).toContain('h-8')
    expect(faixa.className.includes('invisible')).toBe(!estado.visivel)
    expect(faixa.className.includes('bg-warning')).toBe(estado.fase === 'semConexao' && estado.visivel)
    if (icone) expect(faixa.querySelector('svg')!.getAttribute('class')).toContain(icone)
    else expect(faixa.querySelector('svg')).toBeNull()
  })
})
