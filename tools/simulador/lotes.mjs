// The SQL batches a terminal downloads: what changed in the seeded tables since the batch
// that terminal last acknowledged, as one gzip-compressed script. Every table the seed
// defines is served, whoever added it: the access batch carries the tables the sign-in
// reads (and the terminal's own row), the data batch everything else.
//
// A batch is one transaction and idempotent: rows are upserted on their key (the local row
// keeps its own columns the server does not send, such as a sale's local key) and removed
// by key, so a batch that failed halfway on the terminal (and was rolled back there)
// applies cleanly when it is served again.
import { gunzipSync, gzipSync } from 'node:zlib'

/** Tables of the access batch: marked `"lote": "acesso"` in their definition, or named for users, levels and permissions. */
const NOMES_DE_ACESSO = /^(pdv|usuarios?|usuario_.+|nive(l|is)(_.+)?|permiss(ao|oes)(_.+)?|perfil(_.+)?)$/

export function loteDaTabela(definicao) {
  if (definicao.lote === 'acesso' || definicao.lote === 'dados') return definicao.lote
  return NOMES_DE_ACESSO.test(definicao.item) ? 'acesso' : 'dados'
}

function colunasDe(definicao) {
  return definicao.ddl.map((c) => c.column_name)
}

/** The columns a row is known by: the server's key, else id, else the whole row. */
export function chaveDe(definicao) {
  const pk = definicao.chaves?.pk?.colunas
  if (Array.isArray(pk) && pk.length) return pk
  if (definicao.ddl.some((c) => c.column_name === 'id')) return ['id']
  return colunasDe(definicao)
}

/**
 * The unique columns the terminal's table has for an upsert, or null: a table with a local
 * key of its own (hibrido_id) is unique on id only; others on the key above.
 */
function alvoDoUpsert(definicao) {
  const tem = (c) => definicao.ddl.some((x) => x.column_name === c)
  if (tem('hibrido_id')) return tem('id') ? ['id'] : null
  const chave = chaveDe(definicao)
  return chave.length === colunasDe(definicao).length ? null : chave
}

const q = (nome) => '"' + String(nome).replaceAll('"', '""') + '"'

export function valorSql(v) {
  if (v === null || v === undefined) return 'NULL'
  if (typeof v === 'boolean') return v ? '1' : '0'
  if (typeof v === 'number') return Number.isFinite(v) ? String(v) : 'NULL'
  if (typeof v === 'bigint') return String(v)
  const texto = typeof v === 'string' ? v : JSON.stringify(v)
  return "'" + texto.replaceAll("'", "''") + "'"
}

function condicao(colunas, linha) {
  return colunas.map((c) => (linha[c] === null || linha[c] === undefined ? `${q(c)} IS NULL` : `${q(c)} = ${valorSql(linha[c])}`)).join(' AND ')
}

/**
 * The rows of each table of one batch kind as this terminal sees them: the terminal
 * table only with its own row. Answers Map<tabela, {definicao, linhas: Map<chave, linha>}>.
 */
export function vistaDoTerminal(dados, lote, token) {
  const vista = new Map()
  for (const definicao of dados.tabelas) {
    if (!definicao?.item || !Array.isArray(definicao.ddl) || !definicao.ddl.length) continue
    if (loteDaTabela(definicao) !== lote) continue
    const chave = chaveDe(definicao)
    let linhas = dados.linhas[definicao.item] ?? []
    if (definicao.item === 'pdv') linhas = linhas.filter((l) => String(l.token ?? '') === token)
    // The cash registers are the back office's own state: each terminal gets its own.
    if (definicao.item === 'financeiro_caixa' && dados.caixas) {
      const pdv = (dados.linhas.pdv ?? []).find((l) => String(l.token ?? '') === token)
      linhas = pdv ? dados.caixas.linhasDoPdv(pdv.id) : []
    }
    const porChave = new Map()
    for (const l of linhas) porChave.set(JSON.stringify(chave.map((c) => l[c] ?? null)), l)
    vista.set(definicao.item, { definicao, linhas: porChave })
  }
  return vista
}

/** A table's rows as texts, to tell a changed row from one already sent. */
function fotografar(vista) {
  const foto = new Map()
  for (const [tabela, { definicao, linhas }] of vista) {
    const colunas = colunasDe(definicao)
    const m = new Map()
    for (const [k, l] of linhas) m.set(k, JSON.stringify(colunas.map((c) => l[c] ?? null)))
    foto.set(tabela, m)
  }
  return foto
}

// The text of a batch is compressed a part at a time, each part a gzip member of its own
// (one stream, as zcat reads it): a large shop's batch is gigabytes of text, more than
// one JS string can hold.
const TEXTO_POR_MEMBRO = 16 * 1024 * 1024

/**
 * The batch that brings a terminal from `confirmada` (the photo of what it acknowledged,
 * or null) to `vista`. Answers null when nothing changed, else {gz, registros, foto}.
 */
export function montarLote(vista, confirmada) {
  const foto = fotografar(vista)
  const membros = []
  let texto = 'BEGIN;\n'
  const escrever = (sentenca) => {
    texto += sentenca + '\n'
    if (texto.length >= TEXTO_POR_MEMBRO) {
      membros.push(gzipSync(Buffer.from(texto, 'utf8')))
      texto = ''
    }
  }
  let registros = 0
  for (const [tabela, { definicao, linhas }] of vista) {
    const colunas = colunasDe(definicao)
    const chave = chaveDe(definicao)
    const antes = confirmada?.get(tabela) ?? new Map()
    const agora = foto.get(tabela)
    const alvo = alvoDoUpsert(definicao)
    for (const [k, valor] of agora) {
      if (antes.get(k) === valor) continue
      const linha = linhas.get(k)
      // Only the columns the row carries: a local key (hibrido_id) is the terminal's own.
      const proprias = colunas.filter((c) => c in linha)
      if (proprias.length === 0) continue
      const resto = alvo ? proprias.filter((c) => !alvo.includes(c)) : []
      const atualizar = (cols) => (cols.length ? 'UPDATE SET ' + cols.map((c) => `${q(c)} = excluded.${q(c)}`).join(', ') : 'NOTHING')
      // A row that names the terminal's own local key may meet it there instead: that row
      // takes the server's id and columns.
      const pe = !alvo
        ? ';'
        : ` ON CONFLICT (${alvo.map(q).join(', ')}) DO ${atualizar(resto)}` +
          (proprias.includes('hibrido_id') ? ` ON CONFLICT DO ${atualizar(proprias.filter((c) => c !== 'hibrido_id'))}` : '') +
          ';'
      // Without a unique target a repeat would add the row twice: remove its twin first.
      if (!alvo) escrever(`DELETE FROM ${q(tabela)} WHERE ${condicao(chave.length === colunas.length ? colunas : chave, linha)};`)
      escrever(
        `INSERT INTO ${q(tabela)} (${proprias.map(q).join(', ')}) VALUES (` + proprias.map((c) => valorSql(linha[c])).join(', ') + ')' + pe,
      )
      registros += 1
    }
    for (const k of antes.keys()) {
      if (agora.has(k)) continue
      const valores = JSON.parse(k)
      const linha = Object.fromEntries(chave.map((c, i) => [c, valores[i]]))
      escrever(`DELETE FROM ${q(tabela)} WHERE ${condicao(chave, linha)};`)
      registros += 1
    }
  }
  if (registros === 0) return null
  membros.push(gzipSync(Buffer.from(texto + 'COMMIT;\n', 'utf8')))
  return { gz: Buffer.concat(membros), registros, foto }
}

/** The same batch with a failing statement in its middle: a fault control. */
export function loteQuebrado(lote) {
  const linhas = gunzipSync(lote.gz).toString('utf8').split('\n')
  linhas.splice(Math.max(1, Math.floor(linhas.length / 2)), 0, 'INSERT INTO "tabela_que_nao_existe" VALUES (1);')
  return gzipSync(Buffer.from(linhas.join('\n'), 'utf8'))
}
