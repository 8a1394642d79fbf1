// The local reader of this terminal's open cash register (`financeiro_caixa`).
// Status is compared trimmed: rows from the server may carry padded texts.
import { ehSemTabela, obterBanco, textoDoErro, type ExecutorSql } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { textoOuNulo } from '../../shell/textos'
import type { CaixaAberto } from './estadoCaixa'

interface LinhaCaixa {
  hibrido_id: number
  pdv_uuid: string | null
  id: number | null
  data_abertura: string | null
  operador_id: number | null
  apelido: string | null
  nome_completo: string | null
  usuario: string | null
  avatar: string | null
}

const SQL_ABERTO = `SELECT c.hibrido_id, c.pdv_uuid, c.id, c.data_abertura, c.operador_id,
    u.apelido, u.nome_completo, u.usuario, u.avatar
  FROM financeiro_caixa c LEFT JOIN usuarios u ON u.id = c.operador_id
  WHERE trim(c.status) = 'A' AND c.pdv_id = $1
  ORDER BY c.hibrido_id DESC LIMIT 1`

function numeroOuNulo(v: unknown): number | null {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

function comoCaixaAberto(l: LinhaCaixa): CaixaAberto {
  return {
    hibridoId: Number(l.hibrido_id),
    pdvUuid: textoOuNulo(l.pdv_uuid),
    id: numeroOuNulo(l.id),
    dataAbertura: l.data_abertura === null || l.data_abertura === undefined ? null : String(l.data_abertura),
    operadorId: numeroOuNulo(l.operador_id),
    operadorNome: textoOuNulo(l.apelido) ?? textoOuNulo(l.nome_completo) ?? textoOuNulo(l.usuario),
    operadorAvatar: l.avatar === null || l.avatar === undefined ? null : String(l.avatar),
  }
}

export const caixaHelper = {
  async aberto(pdvId: number, transacao?: ExecutorSql): Promise<CaixaAberto | null> {
    const db = transacao ?? (await obterBanco())
    let linhas: LinhaCaixa[]
    try {
      linhas = await db.select<LinhaCaixa>(SQL_ABERTO, [pdvId])
    } catch (erro) {
      if (!ehSemTabela(erro)) throw erro
      void logger.general('caixaHelper.aberto', 'tabela financeiro_caixa ausente — ' + textoDoErro(erro))
      return null
    }
    return linhas[0] ? comoCaixaAberto(linhas[0]) : null
  },
}
