// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest'
import { aplicarIdioma, chaveIdioma, idiomaAtivo, iniciarTraducoes, t, trocarIdioma } from './index'
import { tabelas } from './tabelas'

function chaves(tabela: object, prefixo = ''): string[] {
  return Object.entries(tabela).flatMap(([k, v]) =>
    typeof v === 'string' ? [prefixo + k] : chaves(v as object, prefixo + k + '.'),
  )
}

const soPortugues = ['common.send', 'common.pending', 'common.pendingCashier', 'common.invoiceTotal', 'common.shipping', 'common.companyName']

beforeEach(async () => {
  localStorage.clear()
  iniciarTraducoes()
  await trocarIdioma('pt-BR')
  localStorage.clear()
})

describe('start-up language', () => {
  it.each([
    [null, 'pt-BR'],
    ['es', 'es'],
    ['en', 'en'],
    ['fr', 'pt-BR'],
    ['ES', 'pt-BR'],
  ])('stored %s opens in %s', (guardado, esperado) => {
    if (guardado !== null) localStorage.setItem(chaveIdioma, guardado)
    iniciarTraducoes()
    expect(idiomaAtivo()).toBe(esperado)
  })

  it('ignores the browser language', () => {
    Object.defineProperty(navigator, 'language', { value: 'en-US', configurable: true })
    iniciarTraducoes()
    expect(idiomaAtivo()).toBe('pt-BR')
  })
})

describe('aplicarIdioma', () => {
  it.each([
    ['ES-py', 'es'],
    ['  es_ES ', 'es'],
    ['pt', 'pt-BR'],
    ['EN-us', 'en'],
    ['fr', 'en'],
    ['', 'en'],
    [null, 'en'],
    ['e', 'en'],
  ])('from English, %s leaves %s active', async (dado, esperado) => {
    await trocarIdioma('en')
    await aplicarIdioma(dado)
    expect(idiomaAtivo()).toBe(esperado)
    expect(localStorage.getItem(chaveIdioma)).toBe(esperado)
  })

  it('stores every switch at once', async () => {
    await aplicarIdioma('es')
    expect(localStorage.getItem(chaveIdioma)).toBe('es')
    await aplicarIdioma('pt-br')
    expect(localStorage.getItem(chaveIdioma)).toBe('pt-BR')
  })
})

describe('t', () => {
  it('falls back to pt-BR, then the given default, then the key', async () => {
    await trocarIdioma('en')
    expect(t('common.yes')).toBe('Yes')
    const comum = tabelas['pt-BR'].common as Record<string, string>
    for (const k of soPortugues) expect(t(k), k).toBe(comum[k.slice('common.'.length)])
    expect(t('common.shipping')).toBe('Frete')
    expect(t('nada.existe', 'Padrão')).toBe('Padrão')
    expect(t('nada.existe')).toBe('nada.existe')
  })

  it('replaces placeholders without escaping', () => {
    expect(t('common.searchableShowingFirst', { shown: 100, total: '<b>250</b>' })).toBe(
      'Mostrando 100 de <b>250</b>. Role para ver mais.',
    )
  })
})

describe('plurals of campoData.idade', () => {
  it.each([
    ['pt-BR', 0, '0 ano'],
    ['pt-BR', 1, '1 ano'],
    ['pt-BR', 1.5, '1.5 ano'],
    ['pt-BR', 2, '2 anos'],
    ['pt-BR', 1000000, '1000000 anos'],
    ['es', 0, '0 años'],
    ['es', 1, '1 año'],
    ['es', 2, '2 años'],
    ['es', 1000000, '1000000 años'],
    ['es', 1.5, '1.5 años'],
    ['en', 0, '0 years'],
    ['en', 1, '1 year'],
    ['en', 2, '2 years'],
    ['en', 1.5, '1.5 years'],
  ] as const)('%s with %s', async (idioma, count, esperado) => {
    await trocarIdioma(idioma)
    expect(t('campoData.idade', { count })).toBe(esperado)
  })
})

describe('tables', () => {
  it('es and en hold exactly the pt-BR keys less the six Portuguese-only ones', () => {
    const pt = chaves(tabelas['pt-BR']).sort()
    const esperadas = pt.filter((k) => !soPortugues.includes(k))
    expect(chaves(tabelas.es).sort()).toEqual(esperadas)
    expect(chaves(tabelas.en).sort()).toEqual(esperadas)
  })

  it('every translation keeps the placeholders of its pt-BR text', () => {
    const marcas = (s: string) => (s.match(/\{\{\w+\}\}/g) ?? []).sort().join()
    const pt = tabelas['pt-BR']
    const ler = (tab: object, k: string) => k.split('.').reduce<unknown>((o, p) => (o as Record<string, unknown>)[p], tab) as string
    for (const k of chaves(tabelas.es)) {
      expect(marcas(ler(tabelas.es, k)), k).toBe(marcas(ler(pt, k)))
      expect(marcas(ler(tabelas.en, k)), k).toBe(marcas(ler(pt, k)))
    }
  })
})
