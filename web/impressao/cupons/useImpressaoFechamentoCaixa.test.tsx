// @vitest-environment jsdom
// The closing hook against the real host and a CUPS queue; a summary that cannot be read
// (no session here, so no back-office token) rejects or becomes an error toast.
import { cleanup, renderHook } from '@testing-library/react'
import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import { config } from '../../shell/config'
import { iniciarTraducoes } from '../../shell/i18n'
import { usarCupsDeTeste } from '../../testes/cupsDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { useImpressaoFechamentoCaixa } from './useImpressaoFechamentoCaixa'

const cups = usarCupsDeTeste()
usarHostDeTeste()
beforeAll(() => iniciarTraducoes())
afterEach(cleanup)

describe('useImpressaoFechamentoCaixa', () => {
  it('prints the closing receipt on the configured printer with this store', async () => {
    await config.save({ ...config.getSettings(), impressoraEscPos: cups.fila, impressoraColunas: 32 })
    const { result } = renderHook(() => useImpressaoFechamentoCaixa())
    expect(result.current.temImpressora).toBe(true)
    await result.current.imprimirFechamento({ caixa: { id: 55, status: 'A' }, dinheiro: { esperado: '1', informado: '1', tipo: 'ok' } })
    const job = (await cups.proximoTrabalho()).toString('latin1')
    expect(job).toContain('FECHAMENTO DE CAIXA')
    expect(job).toContain('Caixa n')
    expect(job).toContain('CONFERE')
  })

  it('a summary that cannot be read rejects documentoPorId; imprimirPorId prints nothing', async () => {
    const { result } = renderHook(() => useImpressaoFechamentoCaixa())
    await expect(result.current.documentoPorId(55)).rejects.toThrow('Sem sessão — faça login novamente.')
    await result.current.imprimirPorId(55)
    await result.current.imprimirPorId('  ')
    await new Promise((ok) => setTimeout(ok, 300))
    expect(cups.pendentes()).toBe(0)
  })
})
