// The terminal's own search index over the local people tables: two trigram full-text
// tables kept by triggers, so that a name, document or phone search with a LIKE pattern
// such as %joao%silva% finds its candidates without reading every person. The people
// tables belong to the server's definitions; these tables and triggers are ours and are
// (re)built from the rows whenever one of them is missing. A search never depends on the
// index alone: the candidates are checked again with the plain LIKE on the real table.
import { logger } from '../../shell/logger'
import { executarEmTransacao, obterBanco, textoDoErro } from '../../dados/sql'

export const TABELA_BUSCA_PESSOAS = 'pessoas_busca'
export const TABELA_BUSCA_FONES = 'pessoas_fone_busca'

const gatilhosPessoas = ['pessoas_busca_ai', 'pessoas_busca_au', 'pessoas_busca_ad']
const gatilhosFones = ['pessoas_fone_busca_ai', 'pessoas_fone_busca_au', 'pessoas_fone_busca_ad']

export interface IndicesDeBusca {
  pessoas: boolean
  fones: boolean
}

const SEM_INDICE: IndicesDeBusca = { pessoas: false, fones: false }

// A row inserted over an existing id (INSERT OR REPLACE) fires no delete trigger, so the
// insert trigger clears the id first.
const ddlPessoas = [
  `CREATE VIRTUAL TABLE IF NOT EXISTS ${TABELA_BUSCA_PESSOAS} USING fts5(nome, fantasia, cpf_cnpj, tokenize = 'trigram')`,
  `DROP TRIGGER IF EXISTS pessoas_busca_ai`,
  `DROP TRIGGER IF EXISTS pessoas_busca_au`,
  `DROP TRIGGER IF EXISTS pessoas_busca_ad`,
  `CREATE TRIGGER pessoas_busca_ai AFTER INSERT ON pessoas BEGIN
     DELETE FROM ${TABELA_BUSCA_PESSOAS} WHERE rowid = new.id;
     INSERT INTO ${TABELA_BUSCA_PESSOAS} (rowid, nome, fantasia, cpf_cnpj) VALUES (new.id, new.nome, new.fantasia, new.cpf_cnpj);
   END`,
  `CREATE TRIGGER pessoas_busca_au AFTER UPDATE ON pessoas BEGIN
     DELETE FROM ${TABELA_BUSCA_PESSOAS} WHERE rowid = old.id;
     DELETE FROM ${TABELA_BUSCA_PESSOAS} WHERE rowid = new.id;
     INSERT INTO ${TABELA_BUSCA_PESSOAS} (rowid, nome, fantasia, cpf_cnpj) VALUES (new.id, new.nome, new.fantasia, new.cpf_cnpj);
   END`,
  `CREATE TRIGGER pessoas_busca_ad AFTER DELETE ON pessoas BEGIN
     DELETE FROM ${TABELA_BUSCA_PESSOAS} WHERE rowid = old.id;
   END`,
  `DELETE FROM ${TABELA_BUSCA_PESSOAS}`,
  `INSERT INTO ${TABELA_BUSCA_PESSOAS} (rowid, nome, fantasia, cpf_cnpj) SELECT id, nome, fantasia, cpf_cnpj FROM pessoas WHERE id IS NOT NULL`,
]

const ddlFones = [
  `CREATE VIRTUAL TABLE IF NOT EXISTS ${TABELA_BUSCA_FONES} USING fts5(fone, pessoa_id UNINDEXED, tokenize = 'trigram')`,
  `DROP TRIGGER IF EXISTS pessoas_fone_busca_ai`,
  `DROP TRIGGER IF EXISTS pessoas_fone_busca_au`,
  `DROP TRIGGER IF EXISTS pessoas_fone_busca_ad`,
  `CREATE TRIGGER pessoas_fone_busca_ai AFTER INSERT ON pessoas_fone BEGIN
     DELETE FROM ${TABELA_BUSCA_FONES} WHERE rowid = new.id;
     INSERT INTO ${TABELA_BUSCA_FONES} (rowid, fone, pessoa_id) VALUES (new.id, new.fone, new.pessoa_id);
   END`,
  `CREATE TRIGGER pessoas_fone_busca_au AFTER UPDATE ON pessoas_fone BEGIN
     DELETE FROM ${TABELA_BUSCA_FONES} WHERE rowid = old.id;
     DELETE FROM ${TABELA_BUSCA_FONES} WHERE rowid = new.id;
     INSERT INTO ${TABELA_BUSCA_FONES} (rowid, fone, pessoa_id) VALUES (new.id, new.fone, new.pessoa_id);
   END`,
  `CREATE TRIGGER pessoas_fone_busca_ad AFTER DELETE ON pessoas_fone BEGIN
     DELETE FROM ${TABELA_BUSCA_FONES} WHERE rowid = old.id;
   END`,
  `DELETE FROM ${TABELA_BUSCA_FONES}`,
  `INSERT INTO ${TABELA_BUSCA_FONES} (rowid, fone, pessoa_id) SELECT id, fone, pessoa_id FROM pessoas_fone WHERE id IS NOT NULL`,
]

async function presentes(): Promise<{ tabelas: Set<string>; gatilhos: Set<string> }> {
  const db = await obterBanco()
  const nomes = ['pessoas', 'pessoas_fone', TABELA_BUSCA_PESSOAS, TABELA_BUSCA_FONES, ...gatilhosPessoas, ...gatilhosFones]
  const linhas = await db.select<{ type: string; name: string }>(
    `SELECT type, name FROM sqlite_master WHERE type IN ('table', 'trigger') AND name IN (${nomes.map((_, i) => '$' + (i + 1)).join(', ')})`,
    nomes,
  )
  const tabelas = new Set<string>()
  const gatilhos = new Set<string>()
  for (const l of linhas) (l.type === 'table' ? tabelas : gatilhos).add(l.name)
  return { tabelas, gatilhos }
}

async function montar(): Promise<IndicesDeBusca> {
  const { tabelas, gatilhos } = await presentes()
  const precisa = (tabela: string, busca: string, nomes: string[]) =>
    tabelas.has(tabela) && (!tabelas.has(busca) || nomes.some((n) => !gatilhos.has(n)))
  const refazerPessoas = precisa('pessoas', TABELA_BUSCA_PESSOAS, gatilhosPessoas)
  const refazerFones = precisa('pessoas_fone', TABELA_BUSCA_FONES, gatilhosFones)
  if (refazerPessoas || refazerFones) {
    await executarEmTransacao(async (tx) => {
      for (const sql of [...(refazerPessoas ? ddlPessoas : []), ...(refazerFones ? ddlFones : [])]) await tx.execute(sql)
    })
  }
  return { pessoas: tabelas.has('pessoas'), fones: tabelas.has('pessoas_fone') }
}

let pronto: Promise<IndicesDeBusca> | null = null

/**
 * Which search indices can be used, building what is missing once per process. Without
 * the people tables (they arrive with the server's definitions) or when the build fails
 * (logged), the searches run on the plain tables and the next call tries again.
 */
export function indicesDeBusca(): Promise<IndicesDeBusca> {
  if (pronto) return pronto
  const promessa = montar().then(
    (r) => {
      if (!r.pessoas || !r.fones) pronto = null
      return r
    },
    (e) => {
      pronto = null
      void logger.general('pessoaHelper.indiceBusca', textoDoErro(e))
      return SEM_INDICE
    },
  )
  pronto = promessa
  return promessa
}

/** For tests and after the people tables are recreated: check the index again on the next search. */
export function esquecerIndicesDeBusca(): void {
  pronto = null
}

/** Whether a LIKE pattern holds a run of three characters that the trigram index can look up. */
export function padraoIndexavel(padrao: string): boolean {
  return padrao.split(/[%_]/).some((parte) => [...parte].length >= 3)
}
