// The one translation table of the web application. pt-BR is the source and the
// fallback; the active language comes only from `zelvor.lang` (the browser's own
// language is never consulted), and every switch is written back there, so the next
// start opens in the language of the last operator who signed in.

import i18next, { type i18n as InstanciaI18n } from 'i18next'
import { initReactI18next, useTranslation } from 'react-i18next'
import { en } from './en'
import { es } from './es'
import { juntarGrupos } from './grupos'
import { ptBR, type TabelaDeTextos } from './pt-BR'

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

export const tabelas: Record<Idioma, TabelaDeTextos> = juntarGrupos({ 'pt-BR': ptBR, es, en })

let iniciada = false

/** Loads the three tables and applies the stored language (pt-BR when none or unknown). */
export function iniciarTraducoes(): InstanciaI18n {
  const lido = idiomaGuardado()
  if (!iniciada) {
    iniciada = true
    const resources: Record<string, { translation: TabelaDeTextos }> = {}
    for (const idioma of idiomas) resources[idioma] = { translation: comPluraisCompletos(tabelas[idioma]) }
    void i18next.use(initReactI18next).init({
      resources,
      lng: lido,
      fallbackLng: idiomaPadrao,
      supportedLngs: [...idiomas],
      load: 'currentOnly',
      initAsync: false,
      returnNull: false,
      // screens render text, never markup
      interpolation: { escapeValue: false },
    })
    i18next.on('languageChanged', (lng) => {
      if (ehIdioma(lng)) guardarIdioma(lng)
    })
  } else if (i18next.language !== lido) {
    void i18next.changeLanguage(lido)
  }
  return i18next
}

export function idiomaAtivo(): Idioma {
  const l = i18next.language
  return ehIdioma(l) ? l : idiomaPadrao
}

/** Switches the interface language; the choice is stored at once. */
export async function trocarIdioma(idioma: Idioma): Promise<void> {
  if (!iniciada) iniciarTraducoes()
  guardarIdioma(idioma)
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
