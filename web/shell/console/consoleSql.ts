// The SQL console's logic: what a typed text is (a query, a change that needs a
// confirmation, a whole-table UPDATE/DELETE) and running it on the shell's ordinary
// connection, never the native transaction. The reading skips comments, string
// literals and quoted names, so a "where" inside them does not count, and it looks
// past a leading WITH to the statement that really runs: "WITH x AS (…) DELETE …" is a
// change, not a query. Each statement of a text is read; the host runs one per call.
import { dentroDoApp, obterBanco, textoDoErro, type Linha } from '../../dados/sql'
import { t } from '../i18n'

export type ResultadoConsole =
  | { tipo: 'rows'; rows: Linha[] }
  | { tipo: 'exec'; rowsAffected: number; lastInsertId: number | null }
  | { tipo: 'erro'; msg: string }

interface Palavra {
  texto: string // lower case
  nivel: number // parenthesis depth
}

/** The statements of the text, each as its words outside comments, strings and quoted names. */
function sentencas(sql: string): Palavra[][] {
  const saida: Palavra[][] = []
  let atual: Palavra[] = []
  let nivel = 0
  let i = 0
  const n = sql.length
  const fecharAte = (fim: string, de: number) => {
    const j = sql.indexOf(fim, de)
    return j < 0 ? n : j + fim.length
  }
  while (i < n) {
    const c = sql[i]
    if (c === '-' && sql[i + 1] === '-') {
      i = fecharAte('\n', i + 2)
    } else if (c === '/' && sql[i + 1] === '*') {
      i = fecharAte('*/', i + 2)
    } else if (c === "'" || c === '"' || c === '`') {
      // a doubled quote inside is the quote itself: the scan simply restarts after it
      i = fecharAte(c, i + 1)
      atual.push({ texto: '', nivel })
    } else if (c === '[') {
      i = fecharAte(']', i + 1)
      atual.push({ texto: '', nivel })
    } else if (c === '(') {
      nivel++
      i++
    } else if (c === ')') {
      nivel = Math.max(0, nivel - 1)
      i++
    } else if (c === ';' && nivel === 0) {
      if (atual.length) saida.push(atual)
      atual = []
      i++
    } else if (/[A-Za-z_]/.test(c)) {
      let j = i + 1
      while (j < n && /[A-Za-z0-9_$]/.test(sql[j])) j++
      atual.push({ texto: sql.slice(i, j).toLowerCase(), nivel })
      i = j
    } else {
      i++
    }
  }
  if (atual.length) saida.push(atual)
  return saida
}

const verbosDoWith = new Set(['select', 'values', 'insert', 'update', 'delete', 'replace'])

/** The word that decides what a statement does: its first, or the one after its WITH list. */
function verbo(palavras: Palavra[]): { verbo: string; resto: Palavra[] } {
  const primeira = palavras[0]?.texto ?? ''
  if (primeira !== 'with') return { verbo: primeira, resto: palavras.slice(1) }
  const k = palavras.findIndex((p, i) => i > 0 && p.nivel === 0 && verbosDoWith.has(p.texto))
  // a WITH that never reaches its statement is incomplete: SQLite will say so
  if (k < 0) return { verbo: 'with', resto: [] }
  return { verbo: palavras[k].texto, resto: palavras.slice(k + 1) }
}

const consultas = new Set(['select', 'pragma', 'explain', 'values', 'with'])
const destrutivos = new Set(['update', 'delete', 'drop', 'truncate', 'alter', 'replace'])

function cada(sql: string, teste: (v: string, resto: Palavra[], comWith: boolean) => boolean): Palavra[][] {
  return sentencas(sql).filter((s) => teste(verbo(s).verbo, verbo(s).resto, s[0]?.texto === 'with'))
}

/** Every statement only reads (a WITH counts when the statement it leads to is a SELECT). */
export function ehConsulta(sql: string): boolean {
  const lista = sentencas(sql)
  return lista.length > 0 && lista.every((s) => consultas.has(verbo(s).verbo))
}

/** Some statement changes or removes data or tables; a change behind a WITH always counts. */
export function ehDestrutivo(sql: string): boolean {
  return cada(sql, (v, _r, comWith) => destrutivos.has(v) || (comWith && v === 'insert')).length > 0
}

/** Some UPDATE or DELETE has no WHERE of its own (one inside a subquery filters nothing). */
export function updateDeleteSemWhere(sql: string): boolean {
  return cada(sql, (v, resto) => (v === 'update' || v === 'delete') && !resto.some((p) => p.nivel === 0 && p.texto === 'where')).length > 0
}

/** Runs the text as one command; each change commits at once. */
export async function executar(texto: string): Promise<ResultadoConsole> {
  const sql = String(texto ?? '').trim()
  if (!sql) return { tipo: 'erro', msg: t('console.vazio') }
  if (!dentroDoApp()) return { tipo: 'erro', msg: t('console.foraDoApp') }
  try {
    const db = await obterBanco()
    if (ehConsulta(sql)) return { tipo: 'rows', rows: await db.select(sql) }
    const r = await db.execute(sql)
    return { tipo: 'exec', rowsAffected: r.rowsAffected, lastInsertId: r.lastInsertId }
  } catch (e) {
    return { tipo: 'erro', msg: textoDoErro(e, String(e)) }
  }
}

export const consoleSql = { executar, ehConsulta, ehDestrutivo, updateDeleteSemWhere }

/** A cell's text: "∅" for nothing, JSON for objects and arrays (a BLOB's bytes), else its text. */
export function textoDaCelula(valor: unknown): string {
  if (valor === null || valor === undefined) return '∅'
  if (typeof valor === 'object') return JSON.stringify(valor)
  return String(valor)
}

/** In the row dialog a text holding JSON is shown re-indented; anything else as in a cell. */
export function textoNoDialogo(valor: unknown): string {
  if (typeof valor === 'string') {
    const aparado = valor.trim()
    if (aparado.startsWith('{') || aparado.startsWith('[')) {
      try {
        return JSON.stringify(JSON.parse(aparado), null, 2)
      } catch {
        // not JSON after all
      }
    }
  }
  return textoDaCelula(valor)
}
