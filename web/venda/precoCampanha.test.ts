import { describe, expect, it } from 'vitest'
import { precoNaCampanha, ratearDesconto, totalLevePague, totalProgressivo } from './precoCampanha'
import type { Regra } from './campanhas'

const l = (chave: string, cheio: string, quantidade = '1') => ({ chave, cheio, quantidade })

describe('take n pay m', () => {
  const regra = (cobra: 'maior_valor' | 'menor_valor'): Extract<Regra, { tipo: 'leve_pague' }> => ({ tipo: 'leve_pague', pares: [{ leve: 3, pague: 2 }], cobra })
  it.each([
    ['maior_valor', ['10', '8', '6'], '18'],
    ['menor_valor', ['10', '8', '6'], '14'],
    ['maior_valor', ['4', '10', '8', '6'], '22'],
    ['menor_valor', ['4', '10', '8', '6'], '18'],
    ['maior_valor', ['10', '8'], null],
  ] as const)('%s over %o → %s', (cobra, precos, esperado) => {
    const linhas = precos.map((p, i) => l(String(i), p))
    const total = precos.reduce((a, b) => a + Number(b), 0).toString()
    const novo = totalLevePague(regra(cobra), linhas, total)
    expect(novo === null ? null : Number(novo)).toBe(esperado === null ? null : Number(esperado))
  })

  it('leaves fractions at full price and weighs lines by whole units', () => {
    // units 10, 10, 10 pay 20; the 0.5 fraction weighs nothing
    const p = precoNaCampanha(regra('maior_valor'), [l('a', '10', '2'), l('b', '10', '1.5')])
    expect(p.get('a')).toBe('6.6650000')
    expect(p.get('b')).toBe('7.7800000')
  })
})

describe('progressive bands', () => {
  it('from the band: 5, 7 and 9 with 10% from the third unit give 20.10 split 0.21, 0.30, 0.39', () => {
    const regra: Extract<Regra, { tipo: 'progressivo' }> = { tipo: 'progressivo', faixas: [{ quantidade: '3', percentual: '10' }], aplica_em: 'a_partir_da_faixa' }
    const linhas = [l('5', '5'), l('7', '7'), l('9', '9')]
    expect(totalProgressivo(regra, linhas, '21')).toBe('20.10')
    const p = precoNaCampanha(regra, linhas)
    expect([p.get('5'), p.get('7'), p.get('9')]).toEqual(['4.7900000', '6.7000000', '8.6100000'])
  })
  it('all units: the band of the whole count, none below the first band', () => {
    const regra: Extract<Regra, { tipo: 'progressivo' }> = {
      tipo: 'progressivo', faixas: [{ quantidade: '2', percentual: '5' }, { quantidade: '4', percentual: '10' }], aplica_em: 'todas',
    }
    expect(precoNaCampanha(regra, [l('a', '10', '3.5')]).get('a')).toBe('9.5000000')
    expect(precoNaCampanha(regra, [l('a', '10', '4')]).get('a')).toBe('9.0000000')
    expect(precoNaCampanha(regra, [l('a', '10', '1.9')]).size).toBe(0)
  })
})

describe('apportioning', () => {
  it('gives the leftover cent to the first of equal lines', () => {
    const p = ratearDesconto([l('a', '1'), l('b', '1'), l('c', '1')], '2.90', false)
    expect([p.get('a'), p.get('b'), p.get('c')]).toEqual(['0.9600000', '0.9700000', '0.9700000'])
  })
  it('never leaves a line negative: a capped share moves to an earlier line', () => {
    // weights by whole units: the 0.40 fraction line weighs 0, the 1-unit line would take
    // the whole 1.50 discount though it is worth 1.00
    const p = ratearDesconto([l('a', '5', '0.4'), l('b', '1', '1'), l('c', '1', '0.5')], '1.00', true)
    expect([p.get('a'), p.get('b'), p.get('c')]).toEqual(['1.2500000', '0.0000000', '1.0000000'])
  })
  it('divides the share by the quantity to 7 places', () => {
    expect(ratearDesconto([l('a', '10', '3')], '29.00', false).get('a')).toBe('9.6666667')
  })
})

describe('group prices', () => {
  it.each([
    [{ tipo: 'percentual', percentual: '15' }, '10', '8.5000000'],
    [{ tipo: 'percentual', percentual: '33.3333333' }, '10', '6.6666700'],
    [{ tipo: 'preco_fixo', valor: '7.99' }, '10', '7.9900000'],
  ] as [Regra, string, string][])('%o on %s', (regra, cheio, esperado) => {
    expect(precoNaCampanha(regra, [l('a', cheio)]).get('a')).toBe(esperado)
  })
  it('a minimum of 100 over 99.99 gives no price', () => {
    expect(precoNaCampanha({ tipo: 'percentual', percentual: '10', valor_minimo: '100' }, [l('a', '33.33', '3')]).size).toBe(0)
    expect(precoNaCampanha({ tipo: 'percentual', percentual: '10', valor_minimo: '100' }, [l('a', '33.34', '3')]).size).toBe(1)
  })
})
