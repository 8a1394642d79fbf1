// The company the terminal sells for (`empresa` and its time zone): read through
// empresaHelper, held by empresaStore. Readers answer null while the tables do not exist.
import { logger } from '../shell/logger'
import { textoOuNulo } from '../shell/textos'
import { definirFonteEmpresa } from '../shell/fontesEmpresa'
import { Observaveis } from '../shell/observaveis'
import { ehSemColuna, ehSemTabela, obterBanco, textoDoErro } from './sql'

export interface DadosEmpresa {
  id: number | null
  cnpj: string
  unidade: string
  nome: string | null
  endereco: string | null
  telefone: string | null
  grupo: string
  schemaInfoId: number | null
  pais: string
}

export interface FusoHorario {
  nome: string
  deslocamento: string
}

export interface OpcaoEmpresa {
  id: number
  descricao: string
}

function aparado(v: unknown): string {
  return v === null || v === undefined ? '' : String(v).trim()
}


/** The one-line address receipts print: street, ", " number, " - " city, "/" state. */
export function enderecoEmUmaLinha(e: Record<string, unknown>): string | null {
  let linha = aparado(e.endereco)
  if (aparado(e.numero)) linha += ', ' + aparado(e.numero)
  if (aparado(e.cidade)) linha += ' - ' + aparado(e.cidade)
  if (aparado(e.uf)) linha += '/' + aparado(e.uf)
  return linha.trim() || null
}

function registrar(contexto: string, erro: unknown, tambemSemColuna = false): void {
  if (ehSemTabela(erro) || (!tambemSemColuna && ehSemColuna(erro))) return
  void logger.general(contexto, textoDoErro(erro))
}

async function primeiraEmpresa(): Promise<Record<string, unknown> | null> {
  const db = await obterBanco()
  const r = await db.select('SELECT * FROM "empresa" LIMIT 1')
  return r[0] ?? null
}

export const empresaHelper = {
  async logoArquivoId(empresaId: number): Promise<number | null> {
    try {
      const db = await obterBanco()
      const r = await db.select<{ logo_arquivo_id: unknown }>(
        'SELECT "logo_arquivo_id" FROM "empresa" WHERE "id" = $1',
        [empresaId],
      )
      const v = r[0]?.logo_arquivo_id
      return typeof v === 'number' && v > 0 ? v : null
    } catch (e) {
      registrar('empresaHelper.logoArquivoId', e)
      return null
    }
  },

  async nomeUnidade(): Promise<string | null> {
    try {
      const e = await primeiraEmpresa()
      return e ? textoOuNulo(e.nomeresumido) ?? textoOuNulo(e.fantasia) : null
    } catch (e) {
      registrar('empresaHelper.nomeUnidade', e, true)
      return null
    }
  },

  async obter(): Promise<DadosEmpresa | null> {
    try {
      const e = await primeiraEmpresa()
      if (!e) return null
      return {
        id: (e.id as number | null) ?? null,
        cnpj: aparado(e.cnpj),
        unidade: aparado(textoOuNulo(e.nomeresumido) ?? e.fantasia),
        nome: textoOuNulo(e.empresa),
        endereco: enderecoEmUmaLinha(e),
        telefone: textoOuNulo(e.telefone),
        grupo: aparado(e.grupo),
        schemaInfoId: (e.schema_info_id as number | null) ?? null,
        pais: aparado(e.pais),
      }
    } catch (e) {
      registrar('empresaHelper.obter', e, true)
      return null
    }
  },

  async fusoHorario(): Promise<FusoHorario | null> {
    try {
      const db = await obterBanco()
      const r = await db.select<{ descricao: unknown; utc: unknown }>(
        'SELECT t."descricao" AS descricao, t."utc" AS utc FROM (SELECT * FROM "empresa" LIMIT 1) e ' +
          'JOIN "time_zone" t ON t."id" = e."time_zone_id"',
      )
      const nome = aparado(r[0]?.descricao)
      if (!nome) return null
      return { nome, deslocamento: aparado(r[0]?.utc) }
    } catch (e) {
      registrar('empresaHelper.fusoHorario', e)
      return null
    }
  },

  async todas(): Promise<OpcaoEmpresa[]> {
    try {
      const db = await obterBanco()
      const r = await db.select<{ id: number; descricao: string }>(
        'SELECT "id" AS id, trim(COALESCE("nomeresumido", "fantasia", "empresa", \'Empresa \' || "id")) AS descricao ' +
          'FROM "empresa" ORDER BY descricao',
      )
      return r.map((l) => ({ id: l.id, descricao: l.descricao }))
    } catch (e) {
      if (ehSemTabela(e) || ehSemColuna(e)) {
        void logger.general('empresaHelper.todas', textoDoErro(e))
        return []
      }
      throw e
    }
  },
}

/** The signed-in operator's company id, given by the session once it opens. */
let empresaDaSessao: () => number | null | undefined = () => null

export function definirEmpresaDaSessao(fonte: () => number | null | undefined): void {
  empresaDaSessao = fonte
}

const observaveis = new Observaveis()
let atual: DadosEmpresa | null = null
let fusoAtual: FusoHorario | null = null

export const empresaStore = {
  atual: (): DadosEmpresa | null => atual,
  idDaEmpresa: (): number | null => atual?.id ?? null,
  fuso: (): FusoHorario | null => fusoAtual,
  empresasDoGrupo(): number[] {
    const id = empresaDaSessao()
    return id === null || id === undefined ? [] : [id]
  },
  opcoesDeEmpresa: () => empresaHelper.todas(),
  subscribe: (fn: () => void) => observaveis.subscribe(fn),

  async carregar(): Promise<void> {
    const [empresa, fuso] = await Promise.all([empresaHelper.obter(), empresaHelper.fusoHorario()])
    atual = empresa
    if (fuso) fusoAtual = fuso
    observaveis.notificar()
  },

  limpar(): void {
    atual = null
    fusoAtual = null
    observaveis.notificar()
  },
}

// The company-date hook reads the time zone from this store.
definirFonteEmpresa(empresaStore)
