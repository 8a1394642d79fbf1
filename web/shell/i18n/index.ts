// The one translation table of the web application. pt-BR is the source and the
// fallback; the active language comes only from `zelvor.lang` (the browser's own
// language is never consulted), and every switch is written back there, so the next
// start opens in the language of the last operator who signed in.

import i18next, { type i18n as InstanciaI18n } from 'i18next'
import { initReactI18next, useTranslation } from 'react-i18next'
import type { TabelaDeTextos } from './pt-BR'
import { carregarTabela, tabelaPronta } from './tabelas'

export const idiomas = ['pt-BR', 'es', 'en'] as const
export type Idioma = (typeof idiomas)[number]
export const idiomaPadrao: Idioma = 'pt-BR'
export const chaveIdioma = 'zelvor.lang'

function ehIdioma(v: unknown): v is Idioma {
  return typeof v === 'string' && (idiomas as readonly string[]).includes(v)
}

function armazenamento(): Storage | null {
  try {
    return (globalThis as { localStorage?: Storage }).localStorage ?? null
  } catch {
    return null
  }
}

export function idiomaGuardado(): Idioma {
  try {
    const v = armazenamento()?.getItem(chaveIdioma)
    return ehIdioma(v) ? v : idiomaPadrao
  } catch {
    return idiomaPadrao
  }
}

function guardarIdioma(idioma: string): void {
  try {
    armazenamento()?.setItem(chaveIdioma, idioma)
  } catch {
    // a full or blocked storage only costs the memory of the choice
  }
}

/**
 * The platform's plural rules give "many" for large round numbers in pt and es
 * (1000000 → many); our tables have only "_one" and "_other", and every count that is
 * not "one" must take "_other", so each "_other" text also answers for "_many".
 */
function comPluraisCompletos(tabela: TabelaDeTextos): TabelaDeTextos {
  const saida: TabelaDeTextos = {}
  for (const [chave, valor] of Object.entries(tabela)) {
    saida[chave] = typeof valor === 'string' ? valor : comPluraisCompletos(valor)
  }
  for (const [chave, valor] of Object.entries(tabela)) {
    if (typeof valor === 'string' && chave.endsWith('_other')) {
      const muitos = chave.slice(0, -'_other'.length) + '_many'
      if (!(muitos in saida)) saida[muitos] = valor
    }
  }
  return saida
}

let iniciada = false
const registradas = new Set<Idioma>()

function registrar(idioma: Idioma, tabela: TabelaDeTextos): void {
  if (registradas.has(idioma)) return
  registradas.add(idioma)
  i18next.addResourceBundle(idioma, 'translation', comPluraisCompletos(tabela), true, true)
}

/** Makes a language's table available to the translations, fetching it when it is not at hand. */
const aCaminho = new Map<Idioma, Promise<void>>()

async function garantirIdioma(idioma: Idioma): Promise<void> {
  if (registradas.has(idioma)) return
  const pronta = tabelaPronta(idioma)
  if (pronta) {
    if (!iniciada) iniciarTraducoes()
    registrar(idioma, pronta)
    return
  }
  let pedido = aCaminho.get(idioma)
  if (!pedido) {
    pedido = carregarTabela(idioma)
      .then((tabela) => {
        if (!iniciada) iniciarTraducoes()
        registrar(idioma, tabela)
      })
      .finally(() => aCaminho.delete(idioma))
    aCaminho.set(idioma, pedido)
  }
  return pedido
}

/**
 * Starts the translations with the tables at hand and applies the stored language
 * (pt-BR when none or unknown). Where the tables come one language at a time, the
 * program first waits for `carregarTraducoes`.
 */
export function iniciarTraducoes(): InstanciaI18n {
  const lido = idiomaGuardado()
  if (!iniciada) {
    iniciada = true
    void i18next.use(initReactI18next).init({
      resources: {},
      lng: lido,
      fallbackLng: idiomaPadrao,
      supportedLngs: [...idiomas],
      load: 'currentOnly',
      initAsync: false,
      returnNull: false,
      // screens render text, never markup
      interpolation: { escapeValue: false },
    })
    for (const idioma of idiomas) {
      const tabela = tabelaPronta(idioma)
      if (tabela) registrar(idioma, tabela)
    }
    i18next.on('languageChanged', (lng) => {
      if (ehIdioma(lng)) guardarIdioma(lng)
    })
  } else if (i18next.language !== lido) {
    void i18next.changeLanguage(lido)
  }
  return i18next
}

/**
 * The start of the program: fetches the stored language's table, and pt-BR's (every
 * other language falls back to it), then starts the translations. A table that cannot
 * be fetched leaves the keys showing rather than stopping the start.
 */
export async function carregarTraducoes(): Promise<InstanciaI18n> {
  const lido = idiomaGuardado()
  await Promise.allSettled([garantirIdioma(idiomaPadrao), garantirIdioma(lido)])
  return iniciarTraducoes()
}

export function idiomaAtivo(): Idioma {
  const l = i18next.language
  return ehIdioma(l) ? l : idiomaPadrao
}

/** Switches the interface language; the choice is stored at once. */
export async function trocarIdioma(idioma: Idioma): Promise<void> {
  if (!iniciada) iniciarTraducoes()
  guardarIdioma(idioma)
  await garantirIdioma(idioma)
  if (i18next.language !== idioma) await i18next.changeLanguage(idioma)
}

/**
 * An operator's language as the back office stores it ("pt_BR", "ES-py", "en"): two
 * letters decide; anything else leaves the interface as it is.
 */
export function idiomaDoOperador(idioma: string | null | undefined): Idioma | null {
  const duas = String(idioma ?? '').trim().toLowerCase().slice(0, 2)
  if (duas === 'pt') return 'pt-BR'
  if (duas === 'es') return 'es'
  if (duas === 'en') return 'en'
  return null
}

export async function aplicarIdioma(idioma: string | null | undefined): Promise<void> {
  const alvo = idiomaDoOperador(idioma)
  if (alvo && alvo !== idiomaAtivo()) await trocarIdioma(alvo)
}

/**
 * The text of `chave` in the active language, else in pt-BR; when missing everywhere,
 * the default text given as second argument, else the key itself.
 */
export function t(chave: string, valores?: string | Record<string, unknown>): string {
  if (!iniciada) iniciarTraducoes()
  if (typeof valores === 'string') return i18next.t(chave, { defaultValue: valores })
  return i18next.t(chave, valores ?? {}) as string
}

/** The component hook; screens take their texts through it so they re-render on a switch. */
export const useTraducao = useTranslation
