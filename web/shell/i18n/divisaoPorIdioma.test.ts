import { readdirSync, readFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import ts from 'typescript'
import { describe, expect, it } from 'vitest'
import { soUmIdioma } from './divisaoPorIdioma'
import type { GrupoDeTextos } from './grupos'

const pasta = join(dirname(fileURLToPath(import.meta.url)), 'grupos')
const arquivos = readdirSync(pasta).filter((f) => f.endsWith('.ts'))
const idiomas = ['pt-BR', 'es', 'en'] as const

function avaliar(codigo: string): unknown {
  const js = ts.transpileModule(codigo, {
    compilerOptions: { module: ts.ModuleKind.CommonJS, target: ts.ScriptTarget.ES2022 },
  }).outputText
  const modulo = { exports: {} as { default?: unknown } }
  new Function('exports', 'module', 'require', js)(modulo.exports, modulo, () => ({}))
  return modulo.exports.default
}

describe('soUmIdioma', () => {
  it.each(arquivos)('%s keeps exactly one language, whole, in each language', async (arquivo) => {
    const codigo = readFileSync(join(pasta, arquivo), 'utf8')
    const original = ((await import(/* @vite-ignore */ join(pasta, arquivo))) as { default: GrupoDeTextos }).default
    for (const idioma of idiomas) expect(avaliar(soUmIdioma(codigo, idioma, arquivo))).toEqual({ [idioma]: original[idioma] })
  })

  it('leaves the rest of the file alone', () => {
    const codigo = `const comum = { a: 'A' }\nexport default { 'pt-BR': { g: comum }, es: { g: { a: 'Á' } }, en: { g: { a: 'E' } } } satisfies X\n`
    expect(avaliar(soUmIdioma(codigo, 'pt-BR'))).toEqual({ 'pt-BR': { g: { a: 'A' } } })
    expect(avaliar(soUmIdioma(codigo, 'en'))).toEqual({ en: { g: { a: 'E' } } })
  })

  it.each([
    ['no default export', `export const x = { 'pt-BR': {} }`, /sem export default/],
    ['a default that is not an object literal', `const g = { 'pt-BR': {} }\nexport default g`, /não é um objeto literal/],
    ['a member that is not a language', `export default { 'pt-BR': {}, fr: {} }`, /membro inesperado/],
    ['a spread member', `const o = {}\nexport default { ...o, es: {} }`, /membro inesperado/],
  ])('refuses %s', (_caso, codigo, erro) => {
    expect(() => soUmIdioma(codigo, 'es')).toThrow(erro)
  })
})
