// The people operations the screens call: searches and the sale's customer data from the
// local tables (through `pessoaHelper`), and everything the back office owns — the full
// record, saving, inactivation, notes, the audit trail, the CEP look-up and the support
// lists of the person form — through `clienteErp`.
import { classificarBusca } from '../../shell/textos'
import { somenteDigitos } from '../../shell/documentos'
import { catalogoApi } from '../../dados/catalogoApi'
import { textoParaCabecalho } from '../../dados/caminhos'
import { clienteErp } from '../../dados/clienteErp'
import { listasCurtas } from '../../dados/listasCurtas'
import { dadosOuErro } from '../../dados/respostaApi'
import { textoDoErro } from '../../dados/sql'
import { pdvHelper } from '../../dados/pdv'
import { usuarioHelper, type Vendedor } from '../../seguranca/usuarioHelper'
import { normalizarCrediario, type Crediario } from './crediario'
import {
  pessoaHelper,
  type Endereco,
  type FiltrosPessoas,
  type ItemDeLista,
  type Participacao,
  type PessoaListada,
  type PrefixoTelefone,
} from './pessoaHelper'

const R = catalogoApi.RELATIONSHIP

export interface ArgsListar {
  termo?: string
  nome?: string
  documento?: string
  fantasia?: string
  ativo?: boolean
  tipoPessoa?: string | string[]
  limite?: number
  minimoParaBuscar?: boolean
}

export interface PessoaResumo {
  id: number
  nome: string | null
  fantasia: string | null
  cpf_cnpj: string | null
  fone: string | null
  emails: { email: string }[]
  status_cliente: null
}

export interface ResumoLocal {
  id: number
  nome: string | null
  fantasia: string | null
  cpf_cnpj: string | null
}

export interface ResultadoCep {
  encontrado: boolean
  endereco: string
  bairro: string
  cidade: string
  uf: string
  ibge: string
  pais: string
}

export interface Pais {
  id: number
  pais: string
  codigo_pais: string
  iso2: string
}

export type TipoOpcao = 'segmento' | 'regiao' | 'departamento' | 'redeSocial' | 'cargo'

/** The support lists the person form can extend: where an item is created and which short list is read again. */
export const rotasDeOpcao: Record<TipoOpcao, { criar: string; lista: string }> = {
  segmento: { criar: R.SEGMENT_CREATE, lista: 'pessoa_segmento' },
  regiao: { criar: R.REGION_CREATE, lista: 'pessoa_regiao' },
  departamento: { criar: R.DEPARTMENT_CREATE, lista: 'departamento' },
  redeSocial: { criar: R.SOCIAL_NETWORK_CREATE, lista: 'redes_sociais' },
  cargo: { criar: R.POSITION_CREATE, lista: 'cargo' },
}

export const listasDoCadastroNomes = [
  'pessoa_segmento',
  'cargo',
  'pessoa_regiao',
  'pessoa_carteira',
  'departamento',
  'regime_tributacao',
  'pessoa_atividade',
  'pessoa_finalidade',
  'contribuinte_tributacao',
  'redes_sociais',
  'vendedores',
  'tipo_arquivo',
]

type Registro = Record<string, unknown>

/** The id of a creation answer: `id`, else `data.id`, else `pessoa_id` (when allowed), else null. */
function idDaResposta(resposta: unknown, comPessoaId: boolean): number | string | null {
  const r = (resposta && typeof resposta === 'object' ? resposta : {}) as Registro
  const data = (r.data && typeof r.data === 'object' ? r.data : {}) as Registro
  for (const v of [r.id, data.id, comPessoaId ? r.pessoa_id : undefined]) if (v !== null && v !== undefined && v !== '') return v as number
  return null
}

const NAO_ENCONTRADO = /n[aã]o encontrad|not found|404/i

const texto = (v: unknown): string => (v === null || v === undefined ? '' : String(v))

function resultadoCep(d: unknown): ResultadoCep {
  const r = (d && typeof d === 'object' ? d : {}) as Registro
  return {
    encontrado: r.encontrado === true,
    endereco: texto(r.endereco),
    bairro: texto(r.bairro),
    cidade: texto(r.cidade),
    uf: texto(r.uf),
    ibge: texto(r.ibge),
    pais: texto(r.pais),
  }
}

const resumo = (p: PessoaListada): PessoaResumo => ({
  id: p.id,
  nome: p.nome,
  fantasia: p.fantasia,
  cpf_cnpj: p.cpf_cnpj,
  fone: p.fone,
  emails: p.emails,
  status_cliente: p.status_cliente,
})

export const pessoasService = {
  async listar(args: ArgsListar = {}): Promise<PessoaResumo[]> {
    const nome = (args.nome ?? '').trim()
    const documento = somenteDigitos(args.documento)
    const termo = (args.termo ?? '').trim()
    const nomeConta = args.minimoParaBuscar ? nome.length >= 2 : nome !== ''
    const documentoConta = args.minimoParaBuscar ? documento.length >= 3 : documento !== ''
    if (args.minimoParaBuscar && !nomeConta && !documentoConta && classificarBusca(termo).tipo === 'vazio') return []
    const tipo = args.tipoPessoa
    const filtros: FiltrosPessoas = {
      ...(termo ? { termo } : {}),
      ...(nomeConta ? { nome } : {}),
      ...(documentoConta ? { cpf_cnpj: documento } : {}),
      fantasia: args.fantasia,
      ativo: args.ativo ?? true,
      relacoes: tipo === undefined ? undefined : Array.isArray(tipo) ? tipo : [tipo],
      limite: args.limite ?? 10,
    }
    return (await pessoaHelper.listar(filtros)).map(resumo)
  },

  async resumoLocal(id: number): Promise<ResumoLocal | null> {
    const [p] = await pessoaHelper.listar({ id, limite: 1 })
    return p ? { id: p.id, nome: p.nome, fantasia: p.fantasia, cpf_cnpj: p.cpf_cnpj } : null
  },

  participacao: (id: number): Promise<Participacao> => pessoaHelper.participacao(id),
  enderecos: (id: number): Promise<Endereco[]> => pessoaHelper.enderecos(id),

  async crediario(id: number): Promise<Crediario | null> {
    return normalizarCrediario(await pessoaHelper.crediario(id))
  },

  async obter<T = Registro>(id: number | string): Promise<T> {
    return dadosOuErro(await clienteErp.get<T>(R.PERSON_BY_ID(id)))
  },

  async porDocumento<T = Registro>(documento: string): Promise<T | null> {
    const digitos = somenteDigitos(documento)
    if (!digitos) return null
    try {
      return dadosOuErro(await clienteErp.get<T>(R.PERSON_QUERY(digitos)))
    } catch (e) {
      if (NAO_ENCONTRADO.test(textoDoErro(e, String(e)))) return null
      throw e
    }
  },

  async criar(pessoa: Registro): Promise<number | string | null> {
    return idDaResposta(dadosOuErro(await clienteErp.post(R.PERSON_CREATE, pessoa)), true)
  },

  async atualizar(id: number | string, pessoa: Registro): Promise<void> {
    dadosOuErro(await clienteErp.put(R.PERSON_UPDATE(id), pessoa))
  },

  async inativar(id: number | string, motivo: string): Promise<void> {
    dadosOuErro(await clienteErp.delete(R.PERSON_BY_ID(id), { headers: { motivo: textoParaCabecalho(motivo) } }))
  },

  async adicionarObservacao(id: number | string, textoDaNota: string): Promise<number | string | null> {
    const mensagem = (textoDaNota ?? '').trim()
    if (!mensagem) return null
    return idDaResposta(dadosOuErro(await clienteErp.post(R.PERSON_NOTES(id), { mensagem })), false)
  },

  async auditoria(id: number | string): Promise<unknown[]> {
    const d = dadosOuErro(await clienteErp.get<unknown>(R.PERSON_LOG(id)))
    return Array.isArray(d) ? d : []
  },

  async buscarCep(cep: string): Promise<ResultadoCep> {
    return resultadoCep(dadosOuErro(await clienteErp.get(R.PERSON_CEP(somenteDigitos(cep)))))
  },

  async listasDeFiltro(): Promise<{ segmentos: ItemDeLista[]; carteiras: ItemDeLista[]; rfm: never[] }> {
    const [segmentos, carteiras] = await Promise.all([pessoaHelper.segmentos(), pessoaHelper.carteiras()])
    return { segmentos, carteiras, rfm: [] }
  },

  async listasDoCadastro(): Promise<Record<string, unknown[]>> {
    try {
      return await listasCurtas.obter(listasDoCadastroNomes)
    } catch {
      return {}
    }
  },

  async criarOpcao(tipo: TipoOpcao, descricao: string): Promise<{ id: number | string | null; lista: unknown[] }> {
    const rota = rotasDeOpcao[tipo]
    const id = idDaResposta(dadosOuErro(await clienteErp.post(rota.criar, { descricao })), false)
    let listas: Record<string, unknown[]> = {}
    try {
      listas = await listasCurtas.obter([rota.lista])
    } catch {
      // the item exists; the list is read again next time
    }
    return { id, lista: listas[rota.lista] ?? [] }
  },

  async listasDePais(): Promise<{ paises: Pais[]; ddi: PrefixoTelefone[] }> {
    const r = await clienteErp.post<Registro>(catalogoApi.LIBRARY.LIST, { listas: ['pais_ibge', 'codigo_pais_ddi'] })
    if (r.error) return { paises: [], ddi: [] }
    const d = (r.data && typeof r.data === 'object' ? r.data : {}) as Registro
    return {
      paises: Array.isArray(d.pais_ibge) ? (d.pais_ibge as Pais[]) : [],
      ddi: Array.isArray(d.codigo_pais_ddi) ? (d.codigo_pais_ddi as PrefixoTelefone[]) : [],
    }
  },

  async ddis(): Promise<PrefixoTelefone[]> {
    const locais = await pessoaHelper.ddis()
    return locais.length ? locais : (await pessoasService.listasDePais()).ddi
  },

  /** The list framework's data source for the people list. */
  crud: {
    listar(corpo: Registro = {}): Promise<PessoaListada[]> {
      const texto = (v: unknown) => (typeof v === 'string' && v.trim() !== '' ? v : undefined)
      const numero = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : undefined)
      const lista = (v: unknown) => (Array.isArray(v) ? (v as never[]) : undefined)
      return pessoaHelper.listar({
        id: numero(corpo.id),
        mes_aniversario: numero(corpo.mes_aniversario),
        ativo: corpo.ativo !== false,
        relacoes: lista(corpo.tipo_pessoa),
        segmentos: lista(corpo.segmentos),
        classificacoes: lista(corpo.classificacoes),
        nome: texto(corpo.nome),
        fantasia: texto(corpo.fantasia),
        cpf_cnpj: texto(corpo.cpf_cnpj),
        fone: texto(corpo.fone),
        endereco: texto(corpo.endereco),
        bairro: texto(corpo.bairro),
        cidade: texto(corpo.cidade),
      })
    },
    inativar: (id: number | string, motivo: string): Promise<void> => pessoasService.inativar(id, motivo),
    auditoria: (id: number | string): Promise<unknown[]> => pessoasService.auditoria(id),
  },
}

/** The sellers of the terminal's company; none when the terminal has no company. */
export async function vendedoresDaEmpresa(): Promise<Vendedor[]> {
  const pdv = await pdvHelper.obter()
  const empresaId = Number(pdv?.empresa_id)
  if (!pdv || !Number.isFinite(empresaId) || empresaId <= 0) return []
  return usuarioHelper.vendedores(empresaId)
}
