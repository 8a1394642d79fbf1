// The scale-label mask of the terminal, read from the sale parameters, and the store that
// keeps it between scans. A mask that could not be read leaves the store unloaded, so the
// next scan tries again instead of treating every label as a plain code.

import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro } from '../dados/sql'
import { logger } from '../shell/logger'
import { lerEtiqueta, type LeituraBalanca } from './etiquetaBalanca'

export const balancaHelper = {
  /** The mask text ("" for a null column), or null with no row, no table or a failure. */
  async mascara(): Promise<string | null> {
    try {
      const db = await obterBanco()
      const linhas = await db.select<{ codigo_balanca: unknown }>('SELECT codigo_balanca FROM parametros_venda LIMIT 1')
      if (linhas.length === 0) return null
      const v = linhas[0].codigo_balanca
      return v === null || v === undefined ? '' : String(v)
    } catch (erro) {
      if (!ehSemTabela(erro) && !ehSemColuna(erro)) void logger.general('balancaHelper.mascara', textoDoErro(erro))
      return null
    }
  },
}

let mascaraCarregada: string | null = null
let carregada = false
let carregando: Promise<void> | null = null

export const balancaStore = {
  async carregar(): Promise<void> {
    const m = await balancaHelper.mascara()
    mascaraCarregada = m
    carregada = m !== null
  },
  garantirCarregada(): Promise<void> {
    if (carregada) return Promise.resolve()
    carregando ??= balancaStore.carregar().finally(() => (carregando = null))
    return carregando
  },
  mascara: (): string | null => mascaraCarregada,
  limpar(): void {
    mascaraCarregada = null
    carregada = false
  },
  ler: (codigo: string): LeituraBalanca => lerEtiqueta(mascaraCarregada, codigo),
}
