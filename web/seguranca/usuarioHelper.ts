// Reads of the local copies of the back office's user tables: the sign-in lookup, the
// sellers of a company, the collaborator behind an operator and the profit permission.
// The schema comes from the server, so a table that has not arrived yet is an ordinary
// answer (nobody found), not a failure.
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro } from '../dados/sql'
import { logger } from '../shell/logger'
import { lerBooleano } from '../shell/textos'

/** One row of the sign-in lookup: the flags the checks read and the operator's fields. */
export interface LinhaDeUsuario {
  usuario_id: number
  usuario: string | null
  senha: unknown
  apelido: string | null
  nome_completo: string | null
  idioma: string | null
  avatar: string | null
  nivel_id: number | null
  nivel_nome: string | null
  schema_info_id: number | null
  empresa_id: number | null
  ativo: unknown
  acesso: unknown
}

export interface Vendedor {
  id: number
  nome: string
}

// Only access rows of the terminal's own company count (the join on pdv); among several
// schema rows of one login the active one with access wins.
const CONSULTA = `SELECT u.id AS usuario_id, u.usuario AS usuario, u.senha AS senha, u.apelido AS apelido,
       u.nome_completo AS nome_completo, u.idioma AS idioma, u.avatar AS avatar,
       us.nivel_id AS nivel_id, n.descricao AS nivel_nome, us.schema_info_id AS schema_info_id,
       p.empresa_id AS empresa_id, us.ativo AS ativo, uea.acesso AS acesso
  FROM usuarios u
  JOIN usuario_schema us ON us.usuario_id = u.id
  JOIN usuarios_empresas_acesso uea ON uea.usuario_schema_id = us.id
  JOIN pdv p ON p.empresa_id = uea.empresa_id
  LEFT JOIN nivel n ON n.id = us.nivel_id`

async function validarPor(condicao: string, valor: string): Promise<LinhaDeUsuario | null> {
  try {
    const db = await obterBanco()
    const linhas = await db.select<LinhaDeUsuario>(
      `${CONSULTA} WHERE ${condicao} ORDER BY us.ativo DESC, uea.acesso DESC, u.id DESC LIMIT 1`,
      [valor],
    )
    return linhas[0] ?? null
  } catch (e) {
    if (!ehSemTabela(e)) void logger.general('usuarioHelper.validar', textoDoErro(e))
    return null
  }
}

const numeroOuNulo = (v: unknown): number | null => {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

export const usuarioHelper = {
  /** The user row of that login (already trimmed and lower-cased) for the terminal's company. */
  validar(login: string): Promise<LinhaDeUsuario | null> {
    return validarPor('lower(u.usuario) = $1', login)
  },

  /** The user row whose card key (base64 of the card's text) is `chave`. */
  validarPorCartao(chave: string): Promise<LinhaDeUsuario | null> {
    return validarPor('trim(u.chavecartao) = $1', chave)
  },

  async vendedores(empresaId: number): Promise<Vendedor[]> {
    try {
      const db = await obterBanco()
      const linhas = await db.select<{ id: number; nome: string }>(
        `SELECT p.id AS id, CASE WHEN trim(ifnull(p.nome, '')) = '' THEN '#' || p.id ELSE trim(p.nome) END AS nome
           FROM pessoas_rh r
           JOIN pessoas p ON p.id = r.pessoa_id
          WHERE r.empresa_id = $1 AND ifnull(r.listar_vendas, 0) <> 0 AND ifnull(r.ativo, 1) <> 0
          ORDER BY nome`,
        [empresaId],
      )
      // SQLite orders bytes, which would put "Ângela" after "Zeca"
      return linhas
        .map((l) => ({ id: Number(l.id), nome: String(l.nome) }))
        .sort((a, b) => a.nome.localeCompare(b.nome, 'pt-BR'))
    } catch (e) {
      if (ehSemTabela(e)) return []
      void logger.general('usuarioHelper.vendedores', textoDoErro(e))
      throw e
    }
  },

  /** The collaborator (person) id of an operator, preferring that company's HR row. */
  async colaboradorDoUsuario(usuarioId: number, empresaId: number | null): Promise<number | null> {
    try {
      const db = await obterBanco()
      const linhas = await db.select<{ pessoa_id: unknown }>(
        `SELECT r.pessoa_id AS pessoa_id
           FROM usuario_schema us
           JOIN pessoas_rh r ON r.pessoa_id = us.colaborador_id
          WHERE us.usuario_id = $1 AND ifnull(us.ativo, 1) <> 0 AND ifnull(r.ativo, 1) <> 0
          ORDER BY CASE WHEN r.empresa_id = $2 THEN 0 ELSE 1 END, r.id DESC
          LIMIT 1`,
        [usuarioId, empresaId],
      )
      return numeroOuNulo(linhas[0]?.pessoa_id)
    } catch (e) {
      if (!ehSemTabela(e)) void logger.general('usuarioHelper.colaboradorDoUsuario', textoDoErro(e))
      return null
    }
  },

  async permiteVerLucro(nivelId: number | null | undefined): Promise<boolean> {
    if (nivelId === null || nivelId === undefined) return false
    if (Number(nivelId) === 1) return true
    try {
      const db = await obterBanco()
      const linhas = await db.select<{ v: unknown }>('SELECT permitir_visualizar_lucro AS v FROM nivel WHERE id = $1', [nivelId])
      return lerBooleano(linhas[0]?.v, false)
    } catch (e) {
      if (ehSemTabela(e) || ehSemColuna(e)) {
        void logger.general('usuarioHelper.permiteVerLucro', textoDoErro(e))
        return false
      }
      throw e
    }
  },
}
