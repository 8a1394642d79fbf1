import { describe, expect, it } from 'vitest'
import {
  classificarBusca,
  juntarPartes,
  lerBooleano,
  normalizarTexto,
  novoUuid,
  padraoBusca,
  preencherCodigo,
  separadorPartes,
  separarPartes,
} from './textos'

describe('normalizarTexto', () => {
  it.each([
    ['São João', 'SAO JOAO'], ['açaí', 'ACAI'], ['Ñandú', 'NANDU'], ['ÁÉÍÓÚ àèìòù âêô ãõ ç', 'AEIOU AEIOU AEO AO C'],
    ['Jose\u0301', 'JOSE'], ['', ''], [null, ''], [undefined, ''],
  ])('%j → %j', (t, r) => expect(normalizarTexto(t)).toBe(r))
})

describe('classificarBusca and padraoBusca', () => {
  it.each([
    ['', { tipo: 'vazio' }],
    ['   ', { tipo: 'vazio' }],
    [null, { tipo: 'vazio' }],
    ['a', { tipo: 'vazio' }],
    [' ab ', { tipo: 'texto', texto: 'ab' }],
    ['Maria Silva', { tipo: 'texto', texto: 'Maria Silva' }],
    ['12a', { tipo: 'texto', texto: '12a' }],
    ['12', { tipo: 'vazio' }],
    ['123', { tipo: 'digitos', digitos: '123' }],
    ['529.982.247-25', { tipo: 'digitos', digitos: '52998224725' }],
    ['+55 (11) 91234-5678', { tipo: 'digitos', digitos: '5511912345678' }],
    ['1 / 2', { tipo: 'vazio' }],
    ['(-)', { tipo: 'vazio' }],
  ] as const)('%j → %j', (t, r) => expect(classificarBusca(t)).toEqual(r))

  it.each([
    ['maria  silva', '%maria%silva%'], ['  ana ', '%ana%'], ['', '%%'], ['a\tb c', '%a%b%c%'],
  ])('padraoBusca(%j) → %j', (t, r) => expect(padraoBusca(t)).toBe(r))
})

describe('juntarPartes and separarPartes', () => {
  it('joins trimmed non-empty parts with a middle dot', () => {
    expect(separadorPartes).toBe(' · ')
    expect(juntarPartes([' Camisa ', null, '', '  ', 'Azul', undefined, 'M'])).toBe('Camisa · Azul · M')
    expect(juntarPartes([])).toBe('')
  })

  it('splits back, dropping empty pieces', () => {
    expect(separarPartes('Camisa · Azul · M')).toEqual(['Camisa', 'Azul', 'M'])
    expect(separarPartes(' · Azul · ')).toEqual(['Azul'])
    expect(separarPartes('')).toEqual([])
    expect(separarPartes(null)).toEqual([])
    expect(separarPartes('a·b')).toEqual(['a·b'])
  })
})

describe('preencherCodigo', () => {
  it.each([
    [42, undefined, '000042'], ['7', 3, '007'], ['1234567', 6, '1234567'], [0, 2, '00'], [null, 6, ''], [undefined, 6, ''],
  ])('%j width %s → %j', (c, w, r) => expect(preencherCodigo(c, w)).toBe(r))
})

describe('lerBooleano', () => {
  it.each([
    [true, false, true], [false, true, false],
    [1, false, true], [0, true, false], [-2, false, true], [0.5, false, true], [NaN, true, true], [Infinity, false, false],
    ['1', false, true], ['0', true, false], [' TRUE ', false, true], ['False', true, false], ['t', false, true], ['F', true, false],
    ['yes', false, true], ['no', true, false], ['Y', false, true], ['n', true, false],
    ['sim', false, false], ['sim', true, true], ['', true, true], ['2', false, false],
    [null, true, true], [undefined, false, false], [{}, true, true], [[1], false, false],
  ])('%j (default %s) → %s', (v, padrao, r) => expect(lerBooleano(v, padrao)).toBe(r))
})

describe('novoUuid', () => {
  const forma = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/

  it('gives a version-4 UUID from the platform, different each time', () => {
    const vistos = new Set<string>()
    for (let i = 0; i < 100; i++) {
      const u = novoUuid()
      expect(u).toMatch(forma)
      vistos.add(u)
    }
    expect(vistos.size).toBe(100)
  })

  it('builds one from random bytes when the platform has no randomUUID', () => {
    const cheio = { getRandomValues: (b: Uint8Array) => b.fill(0xff) }
    expect(novoUuid(cheio)).toBe('ffffffff-ffff-4fff-bfff-ffffffffffff')
    const vazio = { getRandomValues: (b: Uint8Array) => b.fill(0) }
    expect(novoUuid(vazio)).toBe('00000000-0000-4000-8000-000000000000')
  })

  it('builds one without any platform randomness', () => {
    expect(novoUuid({})).toMatch(forma)
  })
})
