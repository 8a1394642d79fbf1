// What a permission level may release by itself, read from the local copy of the back
// office's levels, and the shop's two authorisation parameters. A level or a table that
// has not arrived yet releases nothing, so the supervisor is asked.
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro } from '../../dados/sql'
import { logger } from '../../shell/logger'
import { lerBooleano } from '../../shell/textos'

export interface LimiteDesconto {
  tabela_id: number
  autonomia: number
}

export interface PermissoesNivel {
  nivelId: number
  raiz: boolean
  vendaSemSaldo: boolean
  limiteExcedido: boolean
  vendaInadimplente: boolean
  limiteDesconto: LimiteDesconto[]
  acoes: string[]
}

/** The action texts the back office grants for the two kinds released by action. */
export const acoesLiberaveis = {
  removerItem: 'delete /sales/pdv/order/{p}/item/{p}',
  inutilizarVenda: 'delete /sales/pdv',
} as const

const liberaveis = new Set<string>(Object.values(acoesLiberaveis))

function padroes(nivelId: number | null | undefined): PermissoesNivel {
  const id = nivelId === null || nivelId === undefined ? 0 : Number(nivelId)
  return { nivelId: id, raiz: id === 1, vendaSemSaldo: false, limiteExcedido: false, vendaInadimplente: false, limiteDesconto: [], acoes: [] }
}

export function lerLimiteDesconto(dados: unknown): LimiteDesconto[] {
  let objeto: unknown = dados
  if (typeof dados === 'string') {
    try {
      objeto = JSON.parse(dados)
    } catch {
      return []
    }
  }
  const lista = (objeto as { limiteDesconto?: unknown } | null)?.limiteDesconto
  if (!Array.isArray(lista)) return []
  const saida: LimiteDesconto[] = []
  for (const e of lista) {
    const v = (e ?? {}) as Record<string, unknown>
    const num = (x: unknown) => (x === null || x === undefined || x === '' ? NaN : Number(x))
    const tabela = num(v.tabela_id)
    const autonomia = num(v.autonomia)
    if (Number.isFinite(tabela) && Number.isFinite(autonomia)) saida.push({ tabela_id: tabela, autonomia })
  }
  return saida
}

export const liberacaoHelper = {
  async permissoes(nivelId: number | null | undefined): Promise<PermissoesNivel> {
    const base = padroes(nivelId)
    if (nivelId === null || nivelId === undefined) return base
    try {
      const db = await obterBanco()
      const [nivel] = await db.select<Record<string, unknown>>(
        'SELECT permitir_venda_sem_saldo, permitir_limite_excedido, permitir_venda_inadimplente, dados FROM nivel WHERE id = $1',
        [nivelId],
      )
      if (!nivel) return base
      const acoes = await db.select<{ acao: string }>(
        `SELECT lower(ra.metodo) || ' ' || ra.url AS acao
           FROM nivel_itens ni
           JOIN recurso_acao ra ON ra.id = ni.brantix_recurso_acao_id
          WHERE ni.nivel_id = $1 AND lower(trim(CAST(ifnull(ni.permissao, 0) AS TEXT))) IN ('1', 'true')`,
        [nivelId],
      )
      return {
        ...base,
        vendaSemSaldo: lerBooleano(nivel.permitir_venda_sem_saldo, false),
        limiteExcedido: lerBooleano(nivel.permitir_limite_excedido, false),
        vendaInadimplente: lerBooleano(nivel.permitir_venda_inadimplente, false),
        limiteDesconto: lerLimiteDesconto(nivel.dados),
        acoes: [...new Set(acoes.map((a) => String(a.acao)).filter((a) => liberaveis.has(a)))],
      }
    } catch (e) {
      if (ehSemTabela(e) || ehSemColuna(e)) {
        void logger.general('liberacaoHelper.permissoes', textoDoErro(e))
        return base
      }
      throw e
    }
  },

  async parametros(): Promise<{ exigirSenha: boolean; vendaSemEstoque: boolean }> {
    const padrao = { exigirSenha: false, vendaSemEstoque: true }
    try {
      const db = await obterBanco()
      const [linha] = await db.select<Record<string, unknown>>(
        'SELECT exigir_liberacao_senha, venda_sem_estoque FROM parametros_venda LIMIT 1',
      )
      if (!linha) return padrao
      return {
        exigirSenha: lerBooleano(linha.exigir_liberacao_senha, false),
        vendaSemEstoque: lerBooleano(linha.venda_sem_estoque, true),
      }
    } catch (e) {
      if (ehSemTabela(e) || ehSemColuna(e)) return padrao
      throw e
    }
  },
}
