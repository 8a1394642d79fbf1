// Where the currency and date hooks read the company's currency and time zone.
//
// The stores themselves (`moedaStore`, `empresaStore`) live in the data layer, which
// imports this shell; so the shell does not import them back. Instead the store module
// hands its store in once, when it loads:
//
//   import { definirFonteMoeda, definirFonteEmpresa } from '../shell/fontesEmpresa'
//   definirFonteMoeda(moedaStore)        // atual(), subscribe(fn), garantirCarregado()
//   definirFonteEmpresa(empresaStore)    // fuso(), subscribe(fn)
//
// Until then the hooks see the defaults (R$, two places everywhere, no time zone: local
// time). A store handed in later, or replaced, reaches hooks already on screen: they are
// told to read again, and the new currency store is asked to load.

/** The company currency and the sale parameters' decimal places. */
export interface FormatoMoeda {
  moedaId: number | string | null
  simbolo: string
  casasUnitario: number
  casasTotalizador: number
  casasQuantidade: number
}

export const formatoMoedaPadrao: Readonly<FormatoMoeda> = Object.freeze({
  moedaId: null,
  simbolo: 'R$',
  casasUnitario: 2,
  casasTotalizador: 2,
  casasQuantidade: 2,
})

/** The company time zone: an IANA zone name and its UTC offset text, for display only. */
export interface FusoEmpresa {
  nome: string
  deslocamento: string | null
}

type Observar = (fn: () => void) => () => void

export interface FonteMoeda {
  atual(): FormatoMoeda
  subscribe: Observar
  /** Loads once; later calls do nothing. May answer a promise. */
  garantirCarregado(): unknown
}

export interface FonteEmpresa {
  fuso(): FusoEmpresa | null
  subscribe: Observar
}

/**
 * Passes a store's notifications on to the hooks, whichever store is current. The
 * version changes on every notification, so a hook re-renders even when a store answers
 * the same object after changing it in place.
 */
class Retransmissor<F extends { subscribe: Observar }> {
  private fonte: F | null = null
  private desligar: (() => void) | null = null
  private readonly observadores = new Set<() => void>()
  versao = 0

  atual(): F | null {
    return this.fonte
  }

  temObservadores(): boolean {
    return this.observadores.size > 0
  }

  trocar(fonte: F | null): void {
    this.desligar?.()
    this.desligar = null
    this.fonte = fonte
    if (this.observadores.size > 0) this.ligar()
    this.avisar()
  }

  observar = (fn: () => void): (() => void) => {
    this.observadores.add(fn)
    if (this.observadores.size === 1) this.ligar()
    return () => {
      this.observadores.delete(fn)
      if (this.observadores.size === 0) {
        this.desligar?.()
        this.desligar = null
      }
    }
  }

  private ligar(): void {
    if (this.fonte && !this.desligar) this.desligar = this.fonte.subscribe(() => this.avisar())
  }

  private avisar(): void {
    this.versao++
    for (const fn of [...this.observadores]) fn()
  }
}

const moeda = new Retransmissor<FonteMoeda>()
const empresa = new Retransmissor<FonteEmpresa>()

export function definirFonteMoeda(fonte: FonteMoeda | null): void {
  moeda.trocar(fonte)
  if (fonte && moeda.temObservadores()) garantirMoedaCarregada()
}

export function definirFonteEmpresa(fonte: FonteEmpresa | null): void {
  empresa.trocar(fonte)
}

export function moedaAtual(): FormatoMoeda {
  return moeda.atual()?.atual() ?? formatoMoedaPadrao
}

export const observarMoeda = moeda.observar
export const versaoMoeda = (): number => moeda.versao

/** Asks the currency store to load if it has not yet. A failed load keeps the defaults; the store reports it. */
export function garantirMoedaCarregada(): void {
  const fonte = moeda.atual()
  if (!fonte) return
  try {
    Promise.resolve(fonte.garantirCarregado()).catch(() => {})
  } catch {
    // Same as a rejected load: the hook keeps showing what the store holds.
  }
}

export function fusoAtual(): FusoEmpresa | null {
  return empresa.atual()?.fuso() ?? null
}

export const observarEmpresa = empresa.observar
export const versaoEmpresa = (): number => empresa.versao
