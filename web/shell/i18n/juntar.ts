// One language's table: its base table with every group file's part laid over it. A
// group named twice, by two files or by a file and the base table, is a fault and stops
// the start at once.
import type { TabelaDeTextos } from './pt-BR'

/** What a file under `grupos/` exports as its default: one table per language. */
export type GrupoDeTextos = { 'pt-BR': TabelaDeTextos; es: TabelaDeTextos; en: TabelaDeTextos }

export function juntarIdioma(
  idioma: keyof GrupoDeTextos,
  base: TabelaDeTextos,
  grupos: Record<string, { default: Partial<GrupoDeTextos> }>,
): TabelaDeTextos {
  const saida: TabelaDeTextos = { ...base }
  const dono = new Map<string, string>()
  for (const nome of Object.keys(base)) dono.set(nome, 'base')
  for (const [arquivo, modulo] of Object.entries(grupos).sort(([a], [b]) => a.localeCompare(b))) {
    for (const [nome, valor] of Object.entries(modulo.default[idioma] ?? {})) {
      const anterior = dono.get(nome)
      if (anterior) throw new Error(`grupo de textos "${nome}" em ${arquivo} e em ${anterior}`)
      dono.set(nome, arquivo)
      saida[nome] = valor
    }
  }
  return saida
}
