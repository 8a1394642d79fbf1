// The company currency and the sale parameters' decimal places, held by moedaStore
// with safe defaults (R$, two places) until a row is read.
import { logger } from '../shell/logger'
import { definirFonteMoeda, formatoMoedaPadrao, type FormatoMoeda } from '../shell/fontesEmpresa'
import { Observaveis } from '../shell/observaveis'
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro } from './sql'

export type { FormatoMoeda }

export const MOEDA_PADRAO: Readonly<FormatoMoeda> = formatoMoedaPadrao

/** Unit prices: at least min(casasUnitario, 7), at most 7 places; quantities 0 to 4. */
export function limitesDeCasas(m: FormatoMoeda) {
  return {
    unitario: { minimo: Math.min(m.casasUnitario, 7), maximo: 7 },
    quantidade: { minimo: 0, maximo: 4 },
  }
}

function numeroOuNulo(v: unknown): number | null {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

export const parametrosHelper = {
  async moeda(): Promise<Partial<FormatoMoeda> | null> {
    try {
      const db = await obterBanco()
      const p = (await db.select('SELECT * FROM "parametros_venda" LIMIT 1'))[0]
      if (!p) return null
      const lido: Partial<FormatoMoeda> = {}
      const u = numeroOuNulo(p.casadecimal_unitario)
      const t = numeroOuNulo(p.casadecimal_totalizador)
      const q = numeroOuNulo(p.casadecimal_quantidade)
      if (u !== null) lido.casasUnitario = u
      if (t !== null) lido.casasTotalizador = t
      if (q !== null) lido.casasQuantidade = q
      try {
        const m = (
          await db.select<{ id: unknown; simbolo: unknown }>(
            'SELECT m."id" AS id, m."simbolo" AS simbolo FROM (SELECT * FROM "empresa" LIMIT 1) e ' +
              'JOIN "moeda" m ON m."id" = e."moeda_padrao_id"',
          )
        )[0]
        if (m) {
          const id = numeroOuNulo(m.id)
          if (id !== null) lido.moedaId = id
          const simbolo = m.simbolo === null || m.simbolo === undefined ? '' : String(m.simbolo).trim()
          if (simbolo) lido.simbolo = simbolo
        }
      } catch (e) {
        if (!ehSemTabela(e) && !ehSemColuna(e)) throw e
      }
      return lido
    } catch (e) {
      if (!ehSemTabela(e) && !ehSemColuna(e)) void logger.general('parametrosHelper.moeda', textoDoErro(e))
      return null
    }
  },
}

const observaveis = new Observaveis()
let atual: FormatoMoeda = { ...MOEDA_PADRAO }
let carregado = false

export const moedaStore = {
  atual: (): FormatoMoeda => atual,
  subscribe: (fn: () => void) => observaveis.subscribe(fn),

  async carregar(): Promise<void> {
    const lido = await parametrosHelper.moeda()
    atual = { ...MOEDA_PADRAO, ...(lido ?? {}) }
    if (lido) carregado = true
    observaveis.notificar()
  },

  async garantirCarregado(): Promise<void> {
    if (!carregado) await moedaStore.carregar()
  },
}

// The currency hook reads this store.
definirFonteMoeda(moedaStore)
