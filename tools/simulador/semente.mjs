// The simulator's data: its own demo back office (demo.json) with whatever the files under
// semente/ add. A seed file holds any of `tabelas` (table definitions as the terminal
// receives them), `linhas` (table name → rows) and `contas` (the back office's view of
// companies and operator access); a bare array is a list of table definitions. A table
// defined in semente/ replaces the demo's table of the same name, rows included. Rows of
// one table may also sit in semente/dados/<tabela>.json (a bare array), added after the
// definitions so they fill the tables those define.
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'

const AQUI = fileURLToPath(new URL('.', import.meta.url))

function lerJson(caminho) {
  try {
    return JSON.parse(readFileSync(caminho, 'utf8'))
  } catch (e) {
    throw new Error(`semente ilegível: ${caminho}: ${e.message}`)
  }
}

function juntar(destino, fonte) {
  const partes = Array.isArray(fonte) ? { tabelas: fonte } : fonte ?? {}
  for (const t of partes.tabelas ?? []) {
    if (!t || typeof t.item !== 'string' || !Array.isArray(t.ddl)) continue
    const i = destino.tabelas.findIndex((x) => x.item === t.item)
    if (i >= 0) {
      destino.tabelas[i] = t
      delete destino.linhas[t.item]
    } else destino.tabelas.push(t)
  }
  for (const [tabela, linhas] of Object.entries(partes.linhas ?? {}))
    if (Array.isArray(linhas)) destino.linhas[tabela] = [...(destino.linhas[tabela] ?? []), ...linhas]
  for (const [tipo, lista] of Object.entries(partes.contas ?? {}))
    if (Array.isArray(lista)) destino.contas[tipo] = [...(destino.contas[tipo] ?? []), ...lista]
}

/** Loads demo.json, then every *.json of `pastaSemente` (default semente/) in name order. */
export function carregarSemente({ pastaSemente = join(AQUI, 'semente') } = {}) {
  const dados = { tabelas: [], linhas: {}, contas: { empresas: [], usuarios: [] } }
  juntar(dados, lerJson(join(AQUI, 'demo.json')))
  if (existsSync(pastaSemente)) {
    for (const nome of readdirSync(pastaSemente).filter((n) => n.endsWith('.json')).sort())
      juntar(dados, lerJson(join(pastaSemente, nome)))
    const pastaDados = join(pastaSemente, 'dados')
    if (existsSync(pastaDados))
      for (const nome of readdirSync(pastaDados).filter((n) => n.endsWith('.json')).sort())
        juntar(dados, { linhas: { [nome.slice(0, -'.json'.length)]: lerJson(join(pastaDados, nome)) } })
  }
  return dados
}
