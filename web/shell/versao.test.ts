import { describe, expect, it } from 'vitest'
import { versaoApp, versaoDeExibicao } from './versao'

describe('versaoDeExibicao', () => {
  it.each([
    ['1.26.818-beta.1', 'v1.26.08.18-beta.1'],
    ['2.0.5', 'v2.0.00.05'],
    ['1.2.1234', 'v1.2.12.34'],
    ['1.26.800', 'v1.26.08.00'],
    ['10.3.99-rc-2', 'v10.3.00.99-rc-2'],
    ['1', 'v1.0.00.00'],
    ['1.2', 'v1.2.00.00'],
    ['1.2.x-alfa', 'v1.2.00.00-alfa'],
    ['01.02.7', 'v01.02.00.07'],
  ])('%s → %s', (build, exibida) => {
    expect(versaoDeExibicao(build)).toBe(exibida)
  })

  it('a versão do programa vem do build', () => {
    expect(versaoApp).toBe('v1.26.08.18-beta.1')
  })
})
