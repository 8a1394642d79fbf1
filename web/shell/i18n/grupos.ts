// Texts grouped by the screens that show them. Each file under `grupos/` exports, as its
// default, one table per language holding whole top-level groups (for example
// `{ 'pt-BR': { login: {...} }, es: { login: {...} }, en: { login: {...} } }`); the
// groups are laid over the base tables at start-up. A group named twice, by two files
// or by a file and a base table, is a fault and stops the start at once.

import { juntarIdioma, type GrupoDeTextos } from './juntar'
import type { TabelaDeTextos } from './pt-BR'

export type { GrupoDeTextos }

// The build lists the group files; a plain Node run of a module (the benchmarks) has no
// such listing and gets the base tables alone.
function listarGrupos(): Record<string, { default: GrupoDeTextos }> {
  try {
    return import.meta.glob<{ default: GrupoDeTextos }>('./grupos/*.ts', { eager: true })
  } catch {
    return {}
  }
}
const arquivos = listarGrupos()

export function juntarGrupos(
  base: Record<keyof GrupoDeTextos, TabelaDeTextos>,
  grupos: Record<string, { default: GrupoDeTextos }> = arquivos,
): Record<keyof GrupoDeTextos, TabelaDeTextos> {
  return {
    'pt-BR': juntarIdioma('pt-BR', base['pt-BR'], grupos),
    es: juntarIdioma('es', base.es, grupos),
    en: juntarIdioma('en', base.en, grupos),
  }
}
