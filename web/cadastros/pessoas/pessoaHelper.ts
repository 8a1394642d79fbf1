// Reads of the local copies of the people tables, so that lists, look-ups and the sale's
// customer data work without the network. The tables come with the server's definitions:
// a missing table or column reads as empty, never as a failure of the screen.
import { logger } from '../../shell/logger'
import { lerBooleano, classificarBusca, padraoBusca } from '../../shell/textos'
import { somenteDigitos } from '../../shell/documentos'
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro, type Linha } from '../../dados/sql'
import { indicesDeBusca, padraoIndexavel, TABELA_BUSCA_FONES, TABELA_BUSCA_PESSOAS, type IndicesDeBusca } from './indiceBusca'

export interface FiltrosPessoas {
  id?: number
  termo?: string
  nome?: string
  fantasia?: string
  cpf_cnpj?: string
  ativo?: boolean
  mes_aniversario?: number
  relacoes?: string[]
  fone?: string
  endereco?: string
  bairro?: string
  cidade?: string
  segmentos?: number[]
  classificacoes?: number[]
  limite?: number
}

export interface PessoaListada {
  id: number
  nome: string | null
  fantasia: string | null
  cpf_cnpj: string | null
  cliente: boolean | null
  fornecedor: boolean | null
  colaborador: boolean | null
  ativo: boolean
  tipo_pessoa: string | null
  nascimento_fundacao: string | null
  ultima_compra: string | null
  score_condicional: number | null
  n_segmentos: string | null
  n_classificacoes: string | null
  fone: string | null
  email: string | null
  emails: { email: string }[]
  cidade: string | null
  bairro: string | null
  endereco: string | null
  status_cliente: null
  rfm_segmentacao: null
  classificacao_cliente: null
}

export interface Endereco {
  id: number
  cep: string | null
  endereco: string | null
  numero: string | null
  complemento: string | null
  bairro: string | null
  cidade: string | null
  uf: string | null
  principal: boolean
}

export interface Participacao {
  clube: boolean
  cashback: boolean
}

export interface LinhaCrediario {
  status: string | null
  limite_bruto: unknown
  limite_disponivel: unknown
  dia_vencimento: unknown
  dados: unknown
}

export interface ItemDeLista {
  id: number
  descricao: string
}

export interface PrefixoTelefone {
  id: number
  codigo: string
  pais: string
  iso2: string
}

const semEsquema = (e: unknown) => ehSemTabela(e) || ehSemColuna(e)

// A `segmentos`/`classificacoes` value that is not a JSON array reads as none, instead of
// failing the whole list on one bad row.
const arrayJson = (coluna: string) => `CASE WHEN json_valid(${coluna}) THEN ${coluna} ELSE '[]' END`

const primeiro = (tabela: string, coluna: string) =>
  `(SELECT x.${coluna} FROM ${tabela} x WHERE x.pessoa_id = p.id ORDER BY x.principal DESC, x.id LIMIT 1)`

// in the order of the person's array; an id without a row is skipped
const nomesDaLista = (tabela: string, coluna: string) =>
  `(SELECT group_concat(d, ', ') FROM (SELECT s.descricao AS d FROM json_each(${arrayJson('p.' + coluna)}) j JOIN ${tabela} s ON s.id = j.value ORDER BY j.key))`

/** The listed person's columns, over `pessoas p`. */
export const consultaPessoasSql = `SELECT p.id, p.nome, p.fantasia, p.cpf_cnpj, p.cliente, p.fornecedor, p.colaborador, p.ativo,
  p.tipo_pessoa, p.nascimento_fundacao, p.ultima_compra, p.score_condicional,
  ${nomesDaLista('pessoas_segmentos', 'segmentos')} AS n_segmentos,
  ${nomesDaLista('pessoas_carteira', 'classificacoes')} AS n_classificacoes,
  ${primeiro('pessoas_fone', 'fone')} AS fone,
  ${primeiro('pessoas_email', 'email')} AS email,
  ${primeiro('pessoas_endereco', 'cidade')} AS cidade,
  ${primeiro('pessoas_endereco', 'bairro')} AS bairro,
  ${primeiro('pessoas_endereco', 'endereco')} AS endereco
FROM pessoas p`

interface Consulta {
  sql: string
  params: unknown[]
}

/**
 * The WHERE conditions of a search, in the order they are collected, each value bound as
 * the next numbered parameter. Name, document and phone patterns go through the search
 * index when it exists and the pattern has something it can look up; the plain LIKE on
 * the real table always decides.
 */
export function condicoesDaBusca(filtros: FiltrosPessoas, indices: IndicesDeBusca): Consulta {
  const condicoes: string[] = []
  const params: unknown[] = []
  const param = (valor: unknown) => {
    params.push(valor)
    return '$' + params.length
  }
  // `p` names the bound pattern `padrao`
  const naColuna = (coluna: 'nome' | 'fantasia' | 'cpf_cnpj', p: string, padrao: string) =>
    indices.pessoas && padraoIndexavel(padrao)
      ? `(p.id IN (SELECT rowid FROM ${TABELA_BUSCA_PESSOAS} WHERE ${coluna} LIKE ${p}) AND p.${coluna} LIKE ${p})`
      : `p.${coluna} LIKE ${p}`
  const noFone = (p: string, padrao: string) =>
    indices.fones && padraoIndexavel(padrao)
      ? `p.id IN (SELECT f.pessoa_id FROM pessoas_fone f WHERE f.id IN (SELECT rowid FROM ${TABELA_BUSCA_FONES} WHERE fone LIKE ${p}) AND f.fone LIKE ${p})`
      : `EXISTS (SELECT 1 FROM pessoas_fone f WHERE f.pessoa_id = p.id AND f.fone LIKE ${p})`
  const texto = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null)

  if (filtros.id !== undefined && filtros.id !== null) condicoes.push(`p.id = ${param(filtros.id)}`)

  const busca = classificarBusca(filtros.termo)
  if (busca.tipo === 'texto') {
    const padrao = padraoBusca(busca.texto)
    const p = param(padrao)
    condicoes.push(`(${naColuna('nome', p, padrao)} OR ${naColuna('fantasia', p, padrao)})`)
  } else if (busca.tipo === 'digitos') {
    const padrao = '%' + busca.digitos + '%'
    const p = param(padrao)
    condicoes.push(`(${naColuna('cpf_cnpj', p, padrao)} OR ${noFone(p, padrao)})`)
  }

  const porColuna = (coluna: 'nome' | 'fantasia' | 'cpf_cnpj', padrao: string) =>
    condicoes.push(naColuna(coluna, param(padrao), padrao))
  const nome = texto(filtros.nome)
  if (nome !== null) porColuna('nome', padraoBusca(nome))
  const fantasia = texto(filtros.fantasia)
  if (fantasia !== null) porColuna('fantasia', padraoBusca(fantasia))
  if (typeof filtros.cpf_cnpj === 'string' && filtros.cpf_cnpj !== '')
    porColuna('cpf_cnpj', '%' + somenteDigitos(filtros.cpf_cnpj) + '%')

  if (typeof filtros.ativo === 'boolean') condicoes.push(`p.ativo = ${param(filtros.ativo ? 1 : 0)}`)

  if (filtros.mes_aniversario !== undefined && filtros.mes_aniversario !== null)
    condicoes.push(`strftime('%m', p.nascimento_fundacao) = ${param(String(filtros.mes_aniversario).padStart(2, '0'))}`)

  const relacoes = (filtros.relacoes ?? []).filter((r) => r === 'cliente' || r === 'fornecedor')
  if (relacoes.length) condicoes.push('(' + [...new Set(relacoes)].map((r) => `p.${r} = 1`).join(' OR ') + ')')

  const fone = texto(filtros.fone)
  if (fone !== null) {
    const padrao = '%' + somenteDigitos(fone) + '%'
    condicoes.push(noFone(param(padrao), padrao))
  }
  for (const coluna of ['endereco', 'bairro', 'cidade'] as const) {
    const v = texto(filtros[coluna])
    if (v !== null)
      condicoes.push(
        `EXISTS (SELECT 1 FROM pessoas_endereco e WHERE e.pessoa_id = p.id AND e.${coluna} LIKE ${param(padraoBusca(v))})`,
      )
  }

  for (const [chave, coluna] of [
    ['segmentos', 'segmentos'],
    ['classificacoes', 'classificacoes'],
  ] as const) {
    const ids = filtros[chave]
    if (Array.isArray(ids) && ids.length)
      condicoes.push(
        `EXISTS (SELECT 1 FROM json_each(${arrayJson('p.' + coluna)}) j WHERE j.value IN (${ids.map((id) => param(id)).join(', ')}))`,
      )
  }

  return { sql: condicoes.length ? ' WHERE ' + condicoes.join(' AND ') : '', params }
}

/** The whole query of `listar`. With a limit, the page is chosen first and only its rows get the joined columns. */
export function consultaDaLista(filtros: FiltrosPessoas, indices: IndicesDeBusca): Consulta {
  const { sql: onde, params } = condicoesDaBusca(filtros, indices)
  const ordem = ' ORDER BY p.nome, p.id'
  if (filtros.limite === undefined || filtros.limite === null || !Number.isFinite(filtros.limite))
    return { sql: consultaPessoasSql + onde + ordem, params }
  const limite = Math.max(1, Math.trunc(filtros.limite))
  return {
    sql: `${consultaPessoasSql} WHERE p.id IN (SELECT p.id FROM pessoas p${onde}${ordem} LIMIT ${limite})${ordem}`,
    params,
  }
}

const flag = (v: unknown): boolean | null => (v === null || v === undefined ? null : v === 1 || v === true)
const textoOuNuloBruto = (v: unknown): string | null => (v === null || v === undefined ? null : String(v))

function pessoaListada(l: Linha): PessoaListada {
  const email = textoOuNuloBruto(l.email)
  return {
    id: Number(l.id),
    nome: textoOuNuloBruto(l.nome),
    fantasia: textoOuNuloBruto(l.fantasia),
    cpf_cnpj: textoOuNuloBruto(l.cpf_cnpj),
    cliente: flag(l.cliente),
    fornecedor: flag(l.fornecedor),
    colaborador: flag(l.colaborador),
    ativo: flag(l.ativo) ?? false,
    tipo_pessoa: textoOuNuloBruto(l.tipo_pessoa),
    nascimento_fundacao: textoOuNuloBruto(l.nascimento_fundacao),
    ultima_compra: textoOuNuloBruto(l.ultima_compra),
    score_condicional: l.score_condicional === null || l.score_condicional === undefined ? null : Number(l.score_condicional),
    n_segmentos: textoOuNuloBruto(l.n_segmentos),
    n_classificacoes: textoOuNuloBruto(l.n_classificacoes),
    fone: textoOuNuloBruto(l.fone),
    email,
    emails: email === null ? [] : [{ email }],
    cidade: textoOuNuloBruto(l.cidade),
    bairro: textoOuNuloBruto(l.bairro),
    endereco: textoOuNuloBruto(l.endereco),
    status_cliente: null,
    rfm_segmentacao: null,
    classificacao_cliente: null,
  }
}

async function listaSimples<T>(contexto: string, sql: string, mapa: (l: Linha) => T): Promise<T[]> {
  try {
    const db = await obterBanco()
    return (await db.select(sql)).map(mapa)
  } catch (e) {
    if (!semEsquema(e)) void logger.general(contexto, textoDoErro(e))
    return []
  }
}

export const pessoaHelper = {
  async nomeDe(id: number): Promise<string | null> {
    try {
      const db = await obterBanco()
      const [l] = await db.select<{ nome: unknown }>('SELECT nome FROM pessoas WHERE id = $1', [id])
      const nome = typeof l?.nome === 'string' ? l.nome.trim() : ''
      return nome || null
    } catch (e) {
      if (!ehSemTabela(e)) void logger.general('pessoaHelper.nomeDe', textoDoErro(e))
      return null
    }
  },

  async listar(filtros: FiltrosPessoas = {}): Promise<PessoaListada[]> {
    try {
      const db = await obterBanco()
      const { sql, params } = consultaDaLista(filtros, await indicesDeBusca())
      return (await db.select(sql, params)).map(pessoaListada)
    } catch (e) {
      if (!semEsquema(e)) void logger.general('pessoaHelper.listar', textoDoErro(e))
      return []
    }
  },

  async participacao(id: number): Promise<Participacao> {
    try {
      const db = await obterBanco()
      const [l] = await db.select<Linha>('SELECT clube_ativacao, programa_cashback FROM pessoas WHERE id = $1', [id])
      return { clube: lerBooleano(l?.clube_ativacao, false), cashback: lerBooleano(l?.programa_cashback, false) }
    } catch (e) {
      if (semEsquema(e)) return { clube: false, cashback: false }
      throw e
    }
  },

  async participaDoClube(id: number): Promise<boolean> {
    return (await pessoaHelper.participacao(id)).clube
  },

  async cashbackAtivoNaEmpresa(): Promise<boolean> {
    try {
      const db = await obterBanco()
      const [l] = await db.select<Linha>('SELECT cashback_ativo FROM parametros_venda LIMIT 1')
      return lerBooleano(l?.cashback_ativo, false)
    } catch (e) {
      if (semEsquema(e)) return false
      throw e
    }
  },

  async enderecos(pessoaId: number): Promise<Endereco[]> {
    try {
      const db = await obterBanco()
      const linhas = await db.select<Linha>(
        `SELECT id, cep, endereco, numero, complemento, bairro, cidade, uf, principal FROM pessoas_endereco
         WHERE pessoa_id = $1 AND (ativo IS NULL OR ativo <> 0) AND trim(coalesce(cep, '')) <> ''
         ORDER BY principal DESC, id`,
        [pessoaId],
      )
      return linhas.map((l) => ({
        id: Number(l.id),
        cep: textoOuNuloBruto(l.cep),
        endereco: textoOuNuloBruto(l.endereco),
        numero: textoOuNuloBruto(l.numero),
        complemento: textoOuNuloBruto(l.complemento),
        bairro: textoOuNuloBruto(l.bairro),
        cidade: textoOuNuloBruto(l.cidade),
        uf: textoOuNuloBruto(l.uf),
        principal: lerBooleano(l.principal, false),
      }))
    } catch (e) {
      if (semEsquema(e)) return []
      throw e
    }
  },

  async crediario(pessoaId: number): Promise<LinhaCrediario | null> {
    try {
      const db = await obterBanco()
      const [l] = await db.select<LinhaCrediario>(
        `SELECT status, limite_bruto, limite_disponivel, dia_vencimento, dados FROM crediario_cliente
         WHERE pessoa_id = $1 AND (ativo IS NULL OR ativo <> 0) ORDER BY id DESC LIMIT 1`,
        [pessoaId],
      )
      return l ?? null
    } catch (e) {
      if (semEsquema(e)) return null
      throw e
    }
  },

  segmentos: (): Promise<ItemDeLista[]> =>
    listaSimples(
      'pessoaHelper.pessoas_segmentos',
      'SELECT id, descricao FROM pessoas_segmentos WHERE ativo IS NULL OR ativo = 1 ORDER BY descricao',
      (l) => ({ id: Number(l.id), descricao: String(l.descricao ?? '') }),
    ),

  carteiras: (): Promise<ItemDeLista[]> =>
    listaSimples(
      'pessoaHelper.pessoas_carteira',
      'SELECT id, descricao FROM pessoas_carteira WHERE ativo IS NULL OR ativo = 1 ORDER BY descricao',
      (l) => ({ id: Number(l.id), descricao: String(l.descricao ?? '') }),
    ),

  ddis: (): Promise<PrefixoTelefone[]> =>
    listaSimples(
      'pessoaHelper.ddis',
      `SELECT id, trim(codigo) AS codigo, pais, trim(iso2) AS iso2 FROM codigo_fone_pais
       WHERE trim(coalesce(codigo, '')) <> '' ORDER BY pais`,
      (l) => ({ id: Number(l.id), codigo: String(l.codigo), pais: String(l.pais ?? ''), iso2: String(l.iso2 ?? '') }),
    ),
}
