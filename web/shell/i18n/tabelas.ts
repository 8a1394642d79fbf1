// Where the translation tables come from. Here all three are in memory from the start,
// as tests and test pages want them; the program's own build puts each language in a
// script of its own instead (`tabelasPorIdioma.ts`, swapped in by the build), so a start
// reads only the tables it shows.
import { en } from './en'
import { es } from './es'
import { juntarGrupos, type GrupoDeTextos } from './grupos'
import { ptBR, type TabelaDeTextos } from './pt-BR'

export type IdiomaDaTabela = keyof GrupoDeTextos

export const tabelas: Record<IdiomaDaTabela, TabelaDeTextos> = juntarGrupos({ 'pt-BR': ptBR, es, en })

/** The table when it is already at hand, else null. */
export function tabelaPronta(idioma: IdiomaDaTabela): TabelaDeTextos | null {
  return tabelas[idioma]
}

export async function carregarTabela(idioma: IdiomaDaTabela): Promise<TabelaDeTextos> {
  return tabelas[idioma]
}
