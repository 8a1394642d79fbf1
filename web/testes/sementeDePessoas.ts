// The simulator's people for tests: the hand-written seed (through `carregarSemente` of the
// sale seed, which creates every seeded table) plus, on demand, the generated population,
// sent as one compressed SQL batch so that 50,000 people load in seconds.
import { gzipSync } from 'node:zlib'
import { invocar } from '../shell/host'
import { gerarPessoas } from '../../tools/simulador/semente/gerarPessoas.mjs'

function literal(v: unknown): string {
  if (v === null || v === undefined) return 'NULL'
  if (typeof v === 'number') return String(v)
  if (typeof v === 'boolean') return v ? '1' : '0'
  const t = typeof v === 'string' ? v : JSON.stringify(v)
  return "'" + t.replaceAll("'", "''") + "'"
}

function inserts(tabela: string, linhas: Record<string, unknown>[]): string {
  if (!linhas.length) return ''
  const colunas = Object.keys(linhas[0])
  const partes: string[] = []
  for (let i = 0; i < linhas.length; i += 500) {
    const valores = linhas.slice(i, i + 500).map((l) => '(' + colunas.map((c) => literal(l[c])).join(', ') + ')')
    partes.push(`INSERT INTO "${tabela}" (${colunas.map((c) => `"${c}"`).join(', ')}) VALUES ${valores.join(', ')};`)
  }
  return partes.join('\n')
}

/** Adds `quantidade` generated people (tables already created by the seed) in one batch. */
export async function carregarPessoasGeradas(quantidade: number, opcoes?: { semente?: number; primeiroId?: number }) {
  const tabelas: Record<string, Record<string, unknown>[]> = { ...gerarPessoas(quantidade, opcoes) }
  const sql = 'BEGIN;\n' + Object.entries(tabelas).map(([t, l]) => inserts(t, l)).join('\n') + '\nCOMMIT;'
  await invocar('execute_sql_gz', { gz: Array.from(gzipSync(Buffer.from(sql, 'utf8'))) })
  return tabelas
}
