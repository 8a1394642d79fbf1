// Build step: makes one script per language out of the group files, each holding three
// languages. A group file asked for with `?idioma=xx` keeps only that language's part of
// its default export; `virtual:textos/xx` is the whole table of that language (the base
// table and every group's part, laid together as at any start). The program's entry then
// fetches only the languages it shows.
import { readdirSync } from 'node:fs'
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import ts from 'typescript'
import type { Plugin } from 'vite'

const IDIOMAS = ['pt-BR', 'es', 'en'] as const
type IdiomaDaDivisao = (typeof IDIOMAS)[number]
const BASE: Record<IdiomaDaDivisao, { arquivo: string; nome: string }> = {
  'pt-BR': { arquivo: 'pt-BR.ts', nome: 'ptBR' },
  es: { arquivo: 'es.ts', nome: 'es' },
  en: { arquivo: 'en.ts', nome: 'en' },
}
const VIRTUAL = 'virtual:textos/'
const aqui = dirname(fileURLToPath(import.meta.url))

function nomeDaPropriedade(p: ts.ObjectLiteralElementLike): string | null {
  if (!ts.isPropertyAssignment(p)) return null
  const n = p.name
  if (ts.isStringLiteral(n) || ts.isIdentifier(n)) return n.text
  return null
}

/**
 * The group file's source with its default export reduced to `idioma`'s part. The
 * default export must be an object literal (optionally under `satisfies`/`as`) whose
 * members are the three languages; anything else is refused, so a file of another
 * shape stops the build instead of shipping the wrong texts.
 */
export function soUmIdioma(codigo: string, idioma: string, arquivo = 'grupo.ts'): string {
  const fonte = ts.createSourceFile(arquivo, codigo, ts.ScriptTarget.Latest, true, ts.ScriptKind.TS)
  const exportacao = fonte.statements.find((s): s is ts.ExportAssignment => ts.isExportAssignment(s) && !s.isExportEquals)
  if (!exportacao) throw new Error(`${arquivo}: sem export default`)
  let e: ts.Expression = exportacao.expression
  while (ts.isSatisfiesExpression(e) || ts.isAsExpression(e) || ts.isParenthesizedExpression(e)) e = e.expression
  if (!ts.isObjectLiteralExpression(e)) throw new Error(`${arquivo}: o export default não é um objeto literal`)
  const membros = e.properties.map((p) => ({ p, nome: nomeDaPropriedade(p) }))
  const estranho = membros.find((m) => !m.nome || !(IDIOMAS as readonly string[]).includes(m.nome))
  if (estranho) throw new Error(`${arquivo}: membro inesperado no export default: ${estranho.p.getText(fonte)}`)
  const mantido = membros.find((m) => m.nome === idioma)
  const objeto = mantido ? `{ ${JSON.stringify(idioma)}: ${(mantido.p as ts.PropertyAssignment).initializer.getText(fonte)} }` : '{}'
  return codigo.slice(0, e.getStart(fonte)) + objeto + codigo.slice(e.getEnd())
}

function codigoDaTabela(idioma: IdiomaDaDivisao, pasta: string): string {
  const grupos = readdirSync(join(pasta, 'grupos'))
    .filter((f) => f.endsWith('.ts'))
    .sort()
  const caminho = (f: string) => JSON.stringify(join(pasta, f).replaceAll('\\', '/'))
  return [
    `import { juntarIdioma } from ${caminho('juntar.ts')}`,
    `import { ${BASE[idioma].nome} as base } from ${caminho(BASE[idioma].arquivo)}`,
    ...grupos.map((f, i) => `import g${i} from ${caminho('grupos/' + f + '?idioma=' + idioma)}`),
    `export default juntarIdioma(${JSON.stringify(idioma)}, base, {`,
    ...grupos.map((f, i) => `  ${JSON.stringify('./grupos/' + f)}: { default: g${i} },`),
    '})',
  ].join('\n')
}

export function divisaoPorIdioma(pasta: string = aqui): Plugin {
  const indice = resolve(pasta, 'index.ts')
  const grupoPedido = /[\\/]i18n[\\/]grupos[\\/][^\\/]+\.ts\?idioma=([^&]+)$/
  return {
    name: 'lumeno-textos-por-idioma',
    enforce: 'pre',
    resolveId(fonte, importador) {
      if (fonte === './tabelas' && importador && resolve(importador) === indice) return resolve(pasta, 'tabelasPorIdioma.ts')
      if (fonte.startsWith(VIRTUAL)) return '\0' + fonte
      return null
    },
    load(id) {
      if (!id.startsWith('\0' + VIRTUAL)) return null
      const idioma = id.slice(1 + VIRTUAL.length) as IdiomaDaDivisao
      if (!IDIOMAS.includes(idioma)) throw new Error('idioma sem tabela: ' + idioma)
      return codigoDaTabela(idioma, pasta)
    },
    transform(codigo, id) {
      const m = grupoPedido.exec(id)
      if (!m) return null
      return { code: soUmIdioma(codigo, m[1], id), map: null }
    },
  }
}
