// @vitest-environment jsdom
// The program's start, where each language's table is fetched on its own: only what is
// shown is fetched, and nothing is shown in a language whose table has not arrived.
import { beforeEach, describe, expect, it, vi } from 'vitest'

const pedidos: string[] = []
const textos = {
  'pt-BR': { common: { yes: 'Sim', so: 'Só em português' } },
  es: { common: { yes: 'Sí' } },
  en: { common: { yes: 'Yes' } },
}
vi.mock('./tabelas', () => ({
  tabelaPronta: () => null,
  carregarTabela: async (idioma: keyof typeof textos) => {
    pedidos.push(idioma)
    await new Promise((r) => setTimeout(r, 5))
    return textos[idioma]
  },
}))

beforeEach(() => {
  pedidos.length = 0
  localStorage.clear()
  vi.resetModules()
})

describe('per-language tables', () => {
  it.each([
    [null, ['pt-BR'], 'Sim'],
    ['es', ['pt-BR', 'es'], 'Sí'],
    ['en', ['pt-BR', 'en'], 'Yes'],
  ])('stored %s fetches %j and opens in it', async (guardado, esperados, sim) => {
    if (guardado) localStorage.setItem('zelvor.lang', guardado)
    const i18n = await import('./index')
    await i18n.carregarTraducoes()
    expect([...pedidos].sort()).toEqual([...esperados].sort())
    expect(i18n.t('common.yes')).toBe(sim)
    // a key the language lacks falls back to pt-BR
    expect(i18n.t('common.so')).toBe('Só em português')
  })

  it('a switch fetches the new language before showing it, once', async () => {
    const i18n = await import('./index')
    await i18n.carregarTraducoes()
    await i18n.trocarIdioma('en')
    expect(i18n.idiomaAtivo()).toBe('en')
    expect(i18n.t('common.yes')).toBe('Yes')
    await i18n.trocarIdioma('pt-BR')
    await i18n.trocarIdioma('en')
    expect(pedidos).toEqual(['pt-BR', 'en'])
    expect(localStorage.getItem('zelvor.lang')).toBe('en')
  })
})
