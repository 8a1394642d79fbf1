// The local queries of the sale lifecycle: series and their models, the label's parts,
// the channels and price tables a terminal may use, and the stored open sales. Tables
// arrive from the server at different times, so a missing one answers nothing.
import { ehSemColuna, ehSemTabela, obterBanco, type ExecutorSql, type Linha } from '../../dados/sql'
import { statusAberta, type CabecalhoVenda } from '../modeloVenda'

export interface SerieFiscal {
  id: number
  serie: string | null
  documento: number
}

export interface DadosDoRotulo {
  documento: number
  abreviacao: string | null
  abreviacaoConversao: string | null
  nomeCliente: string | null
}

export interface Opcao {
  id: number
  descricao: string
}

/** The header columns an open sale is rebuilt from. */
export const COLUNAS_DO_CABECALHO = [
  'hibrido_id', 'pdv_uuid', 'status', 'empresa_id', 'pdv_id', 'caixa_id', 'operador_id', 'vendedor_id', 'cliente_id',
  'coi_id', 'serie_id', 'documento', 'modelo_conversao_id', 'serie_conversao_id', 'cpf', 'data_emissao',
  'tabela_preco_id', 'tabela_id', 'armazenamento_id', 'canal_venda_id', 'cliente_endereco_id',
  'cliente_endereco_entrega_id', 'orcamento_validade', 'prazo_id', 'modalidade_id', 'imp_condicional',
  'entrada_saida', 'tipo_emissao', 'entrega',
] as const

const numero = (v: unknown): number | null => {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

const texto = (v: unknown): string | null => (v === null || v === undefined ? null : String(v))

async function semTabela<T>(vazio: T, fn: () => Promise<T>): Promise<T> {
  try {
    return await fn()
  } catch (erro) {
    if (ehSemTabela(erro)) return vazio
    throw erro
  }
}

const banco = async (tx?: ExecutorSql): Promise<ExecutorSql> => tx ?? (await obterBanco())

export const vendaLocalHelper = {
  /** The terminal's latest active series of a model (a null `ativo` counts as active). */
  serieDoModelo(pdvId: number, modelo: number, tx?: ExecutorSql): Promise<SerieFiscal | null> {
    return semTabela(null, async () => {
      const r = await (await banco(tx)).select<Linha>(
        `SELECT id, serie, documento FROM serie_fiscal
          WHERE pdv_id = $1 AND modelo_documento_id = $2 AND ifnull(ativo, 1) <> 0
          ORDER BY id DESC LIMIT 1`,
        [pdvId, modelo],
      )
      const l = r[0]
      return l ? { id: Number(l.id), serie: texto(l.serie), documento: numero(l.documento) ?? 0 } : null
    })
  },

  modeloDaSerie(serieId: number | null | undefined, tx?: ExecutorSql): Promise<number | null> {
    if (serieId === null || serieId === undefined) return Promise.resolve(null)
    return semTabela(null, async () => {
      const r = await (await banco(tx)).select<Linha>('SELECT modelo_documento_id FROM serie_fiscal WHERE id = $1', [serieId])
      return numero(r[0]?.modelo_documento_id)
    })
  },

  async prazoValidadeOrcamento(): Promise<number | null> {
    try {
      const r = await (await obterBanco()).select<Linha>('SELECT prazo_validade_orcamento FROM parametros_venda ORDER BY id LIMIT 1')
      return numero(r[0]?.prazo_validade_orcamento)
    } catch (erro) {
      if (ehSemTabela(erro) || ehSemColuna(erro)) return null
      throw erro
    }
  },

  /** Document number, the models of the series and of the conversion series, and the customer's name. */
  async dadosDoRotulo(hibridoId: number, tx?: ExecutorSql): Promise<DadosDoRotulo | null> {
    const db = await banco(tx)
    const consulta = (comPessoas: boolean) =>
      db.select<Linha>(
        `SELECT v.documento, m.abreviacao, mc.abreviacao AS abreviacao_conversao,
                ${comPessoas ? 'p.nome' : 'NULL'} AS nome_cliente
           FROM vendas v
           LEFT JOIN serie_fiscal s ON s.id = v.serie_id
           LEFT JOIN modelo_documento m ON m.id = s.modelo_documento_id
           LEFT JOIN serie_fiscal sc ON sc.id = v.serie_conversao_id
           LEFT JOIN modelo_documento mc ON mc.id = sc.modelo_documento_id
           ${comPessoas ? 'LEFT JOIN pessoas p ON p.id = v.cliente_id' : ''}
          WHERE v.hibrido_id = $1`,
        [hibridoId],
      )
    return semTabela(null, async () => {
      let r: Linha[]
      try {
        r = await consulta(true)
      } catch (erro) {
        // The people come with their own download; the label goes without the name until then.
        if (!ehSemTabela(erro) || !String((erro as Error)?.message ?? erro).includes('pessoas')) throw erro
        r = await consulta(false)
      }
      const l = r[0]
      if (!l) return null
      return {
        documento: numero(l.documento) ?? 0,
        abreviacao: texto(l.abreviacao),
        abreviacaoConversao: texto(l.abreviacao_conversao),
        nomeCliente: texto(l.nome_cliente),
      }
    })
  },

  canaisDeVenda(): Promise<Opcao[]> {
    return semTabela([], async () => {
      const r = await (await obterBanco()).select<Linha>(
        'SELECT id, descricao FROM canais_vendas WHERE ifnull(ativo, 1) <> 0 ORDER BY descricao, id',
      )
      return r.map((l) => ({ id: Number(l.id), descricao: String(l.descricao ?? '') }))
    })
  },

  /** The terminal's own table first, then the tables granted to it, by description. */
  tabelasDoTerminal(pdvId: number, tabelaDoTerminal: number | null): Promise<Opcao[]> {
    return semTabela([], async () => {
      const db = await obterBanco()
      const consulta = (comConcessoes: boolean) =>
        db.select<Linha>(
          `SELECT t.id, t.descricao FROM tabela_preco t
            WHERE ifnull(t.ativo, 1) <> 0
              AND (t.id = $2 ${
                comConcessoes
                  ? `OR EXISTS (SELECT 1 FROM pdv_tabelas_preco x
                                 WHERE x.pdv_id = $1 AND x.tabela_id = t.id AND x.permissao <> 0)`
                  : ''
              })
            ORDER BY (t.id = $2) DESC, t.descricao, t.id`,
          [pdvId, tabelaDoTerminal],
        )
      let r: Linha[]
      try {
        r = await consulta(true)
      } catch (erro) {
        if (!ehSemTabela(erro) || !String((erro as Error)?.message ?? erro).includes('pdv_tabelas_preco')) throw erro
        r = await consulta(false)
      }
      return r.map((l) => ({ id: Number(l.id), descricao: String(l.descricao ?? '') }))
    })
  },

  /** The header of an open sale; a missing header column fails, so a half-synchronised table is noticed. */
  async cabecalho(hibridoId: number, tx?: ExecutorSql): Promise<(CabecalhoVenda & { hibrido_id: number }) | null> {
    const r = await (await banco(tx)).select<Linha>(
      `SELECT ${COLUNAS_DO_CABECALHO.join(', ')} FROM vendas WHERE hibrido_id = $1`,
      [hibridoId],
    )
    return (r[0] as unknown as (CabecalhoVenda & { hibrido_id: number }) | undefined) ?? null
  },

  /** The stored sale with its series' model and every line, as the cancel document carries them. */
  async documentoCompleto(hibridoId: number, tx?: ExecutorSql): Promise<{ venda: Linha; itens: Linha[] } | null> {
    const db = await banco(tx)
    const vendas = await db.select<Linha>(
      `SELECT v.*, s.modelo_documento_id AS modelo_documento_id
         FROM vendas v LEFT JOIN serie_fiscal s ON s.id = v.serie_id
        WHERE v.hibrido_id = $1`,
      [hibridoId],
    )
    if (!vendas[0]) return null
    const itens = await semTabela([] as Linha[], () =>
      db.select<Linha>('SELECT * FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY sequencia, hibrido_id', [hibridoId]),
    )
    return { venda: vendas[0], itens }
  },

  emAndamento(pdvId: number): Promise<{ hibridoId: number }[]> {
    return semTabela([], async () => {
      const r = await (await obterBanco()).select<Linha>(
        'SELECT hibrido_id FROM vendas WHERE pdv_id = $1 AND status = $2 ORDER BY hibrido_id',
        [pdvId, statusAberta],
      )
      return r.map((l) => ({ hibridoId: Number(l.hibrido_id) }))
    })
  },

  async vendaDoOrcamento(orcamentoId: number): Promise<{ hibridoId: number; documento: number } | null> {
    try {
      const r = await (await obterBanco()).select<Linha>(
        `SELECT hibrido_id, documento FROM vendas
          WHERE orcamento_id = $1 AND ifnull(status, '') NOT IN ('inutilizada', 'cancelada')
          ORDER BY hibrido_id LIMIT 1`,
        [orcamentoId],
      )
      return r[0] ? { hibridoId: Number(r[0].hibrido_id), documento: numero(r[0].documento) ?? 0 } : null
    } catch (erro) {
      if (ehSemTabela(erro) || ehSemColuna(erro)) return null
      throw erro
    }
  },
}
