// The program's translation tables, one script per language (the build makes each from
// the base table and that language's part of every group file). Only the languages asked
// for are fetched; a failed fetch is asked again next time.
import type { TabelaDeTextos } from './pt-BR'
import type { IdiomaDaTabela } from './tabelas'

const importar: Record<IdiomaDaTabela, () => Promise<{ default: TabelaDeTextos }>> = {
  'pt-BR': () => import('virtual:textos/pt-BR'),
  es: () => import('virtual:textos/es'),
  en: () => import('virtual:textos/en'),
}

const prontas: Partial<Record<IdiomaDaTabela, TabelaDeTextos>> = {}
const pedidas: Partial<Record<IdiomaDaTabela, Promise<TabelaDeTextos>>> = {}

export function tabelaPronta(idioma: IdiomaDaTabela): TabelaDeTextos | null {
  return prontas[idioma] ?? null
}

export function carregarTabela(idioma: IdiomaDaTabela): Promise<TabelaDeTextos> {
  const pedida = pedidas[idioma]
  if (pedida) return pedida
  const promessa = importar[idioma]().then(
    (m) => (prontas[idioma] = m.default),
    (e: unknown) => {
      delete pedidas[idioma]
      throw e
    },
  )
  pedidas[idioma] = promessa
  return promessa
}
